#include "activities/vet/vet_play.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activities/vet/vet_tables.h"

using namespace eng;
using namespace vet;

namespace {

// The done badge sits at the lower right of a finished tool's button.
constexpr Vec2 kBadgeOffset{44, -8};

std::string numbered(const char* prefix, int n, const char* suffix = ".png") {
  return prefix + std::to_string(n) + suffix;
}

// The centre of a node drawing the picture within radius of near, if one shows.
std::optional<Vec2> seenNear(const PlayContext& ctx, const std::string& picture, Vec2 near,
                             float radius) {
  for (const Node* n : ctx.shown(picture)) {
    Vec2 c = PlayContext::centreOf(n);
    if (c.distance(near) <= radius) return c;
  }
  return std::nullopt;
}

// The first shown node of the picture whose centre passes the test.
std::optional<Vec2> seenWhere(const PlayContext& ctx, const std::string& picture,
                              const std::function<bool(Vec2)>& where) {
  for (const Node* n : ctx.shown(picture)) {
    Vec2 c = PlayContext::centreOf(n);
    if (where(c)) return c;
  }
  return std::nullopt;
}

bool badgeOn(const PlayContext& ctx, int tool) {
  return seenNear(ctx, "BV_DoneSign.png", toolSlot(tool) + kBadgeOffset, 12).has_value();
}

// Waits for the tool's icon to settle in its slot and for the stage to listen, then presses
// the button until the tool shows as taken (taken() decides). The finger stays down on success.
bool pressTool(PlayContext& ctx, int tool, const std::function<bool()>& taken) {
  Vec2 slot = toolSlot(tool);
  // The icon may still show pressed from the last time the tool was used.
  std::string icon = iconOf(tool), pressed = kPressedIconFiles[size_t(tool)];
  if (!ctx.waitFor([&] { return seenNear(ctx, icon, slot, 2) || seenNear(ctx, pressed, slot, 2); },
                   15))
    return false;
  for (int tries = 0; tries < 40; ++tries) {
    if (!ctx.waitForDelivery(6)) return false;
    ctx.down(slot);
    ctx.frame();
    if (taken()) return true;
    ctx.up(slot);
    ctx.frame();
    ctx.wait(0.25);
  }
  return false;
}

// Pressed: the button shows its pressed picture.
bool pressButton(PlayContext& ctx, int tool) {
  return pressTool(ctx, tool,
                   [&] { return seenNear(ctx, kButtonDown, toolSlot(tool), 2).has_value(); });
}

// Taken into the hand: one small move shows the tool's picture under the finger.
bool takeTool(PlayContext& ctx, int tool, const std::string& picture) {
  Vec2 slot = toolSlot(tool);
  return pressTool(ctx, tool, [&] {
    ctx.move(slot + Vec2{-2, 0});
    ctx.frame();
    return !ctx.shown(picture).empty();
  });
}

void lift(PlayContext& ctx, Vec2 finger) {
  ctx.up(finger);
  ctx.frame();
}

// 1. Tweezers: carry each thorn, then each bit of dirt, to the tray.
bool tweezersStep(PlayContext& ctx) {
  ctx.note("vet: tweezers");
  // The puppy slides in first.
  auto onPuppy = [](Vec2 c) { return c.x > 300; };
  if (!ctx.waitFor([&] { return seenWhere(ctx, "CV_Thron.png", onPuppy).has_value(); }, 5))
    return false;
  ctx.wait(0.2);
  if (!takeTool(ctx, kTweezers, "CV_UseTool1.png")) return false;
  Vec2 finger = toolSlot(kTweezers) + Vec2{-2, 0};
  // The tweezers' tip is below and left of the finger.
  Vec2 tip = -kProbeOffset[kTweezers];
  for (int tries = 0; tries < 40 && !badgeOn(ctx, kTweezers); ++tries) {
    std::optional<Vec2> item = seenWhere(ctx, "CV_Thron.png", onPuppy);
    for (int k = 1; k <= 4 && !item; ++k)
      item = seenWhere(ctx, numbered("CV_PluckerDirt", k), onPuppy);
    if (!item) break;
    ctx.moveTo(finger, *item + tip, 0.4);
    finger = *item + tip;
    auto holding = [&] {
      return !ctx.shown("CV_UseTool1_1.png").empty() || !ctx.shown("CV_UseTool1_2.png").empty();
    };
    // The dirt can only be taken once the tray has carried the thorns away: wiggle on it.
    if (!ctx.waitFor(holding, 0.3)) {
      Vec2 wiggle = *item + tip + Vec2{tries % 2 ? 4.0f : -4.0f, 0};
      ctx.moveTo(finger, wiggle, 0.1);
      finger = wiggle;
      ctx.wait(0.4);
      continue;
    }
    std::optional<Vec2> trayAt;
    if (!ctx.waitFor(
            [&] {
              trayAt = ctx.whereIs("CV_ThronPlate.png");
              return trayAt && trayAt->x > 100;
            },
            2))
      return false;
    ctx.wait(0.3);
    trayAt = ctx.whereIs("CV_ThronPlate.png");
    ctx.moveTo(finger, *trayAt + tip, 0.5);
    finger = *trayAt + tip;
    if (!ctx.waitFor([&] { return !holding(); }, 1)) return false;
  }
  lift(ctx, finger);
  return ctx.waitFor([&] { return badgeOn(ctx, kTweezers); }, 2);
}

// 2. Towel: call the towel, take it and rub both dirt patches away.
bool towelStep(PlayContext& ctx) {
  ctx.note("vet: towel");
  if (!pressButton(ctx, kTowel)) return false;
  lift(ctx, toolSlot(kTowel));
  std::optional<Vec2> thumb;
  if (!ctx.waitFor(
          [&] {
            return (thumb = seenNear(ctx, "CV_TowelThumb.png", kTowelThumbIn, 3)).has_value();
          },
          3))
    return false;
  ctx.down(*thumb);
  ctx.frame();
  Vec2 finger = *thumb;
  for (int k = 1; k <= 2; ++k) {
    std::string dirt = numbered("CV_TowelDirt", k);
    std::optional<Vec2> at = ctx.whereIs(dirt);
    if (!at) continue;
    ctx.moveTo(finger, *at, 0.4);
    for (int rubs = 0; rubs < 100 && !ctx.shown(dirt).empty(); ++rubs) ctx.scrub(*at, 12, 0.2);
    if (!ctx.shown(dirt).empty()) return false;
    finger = *at;
  }
  lift(ctx, finger);
  return ctx.waitFor([&] { return badgeOn(ctx, kTowel); }, 2);
}

// 3. Eye dropper: once into each red eye, taking the dropper again for the second.
bool dropperStep(PlayContext& ctx) {
  ctx.note("vet: eye dropper");
  Vec2 tip = -kProbeOffset[kDropper];
  for (int eye = 1; eye <= 2; ++eye) {
    std::optional<Vec2> red = ctx.whereIs("CV_RedEye.png");
    if (!red) break;
    if (!takeTool(ctx, kDropper, "CV_UseTool3.png")) return false;
    Vec2 from = toolSlot(kDropper) + Vec2{-2, 0};
    // The drops fall from the dropper's tip onto the eye: come down on it from above.
    Vec2 to = Vec2{red->x, 300} + tip;
    Vec2 up{from.x, to.y + 120}, above = to + Vec2{0, 120};
    ctx.moveTo(from, up, 0.3);
    ctx.moveTo(up, above, 0.4);
    ctx.moveTo(above, to, 0.3);
    if (!ctx.waitFor([&] { return !seenNear(ctx, "CV_RedEye.png", *red, 4); }, 4)) return false;
    lift(ctx, to);
    if (!ctx.waitForDelivery(4)) return false;
  }
  return ctx.waitFor([&] { return badgeOn(ctx, kDropper); }, 4);
}

// 4. Paw scanner: over the paw until the nail popup opens and the cutter comes in.
bool scannerStep(PlayContext& ctx) {
  ctx.note("vet: paw scanner");
  if (!takeTool(ctx, kScanner, "CV_UseTool4.png")) return false;
  Vec2 from = toolSlot(kScanner) + Vec2{-2, 0};
  ctx.moveTo(from, kPawTarget, 0.8);
  lift(ctx, kPawTarget);
  if (!ctx.waitFor([&] { return ctx.whereIs("CV_NailPopup.png").has_value(); }, 4)) return false;
  return ctx.waitFor(
      [&] { return seenNear(ctx, "CV_NailCutter1.png", kCutterParked, 3).has_value(); }, 4);
}

// 5. Nails: take the cutter to each long nail in turn.
bool nailsStep(PlayContext& ctx) {
  ctx.note("vet: nails");
  // The blades close a little right of and below the finger.
  Vec2 grip = -kCutterProbeOffset;
  for (int tries = 0; tries < 12; ++tries) {
    if (!ctx.waitForDelivery(4)) return false;
    std::optional<Vec2> nail;
    for (int k = 1; k <= 4 && !nail; ++k) nail = ctx.whereIs(numbered("CV_Nail", k, "_1.png"));
    if (!nail) break;
    std::optional<Vec2> cutter;
    if (!ctx.waitFor(
            [&] {
              return (cutter = ctx.whereIs("CV_NailCutter1.png")) ||
                     (cutter = ctx.whereIs("CV_NailCutter2.png"));
            },
            1))
      return false;
    ctx.down(*cutter);
    ctx.frame();
    Vec2 to = *nail + grip;
    ctx.moveTo(*cutter, to, 0.5);
    // The blades close on a nail they met.
    ctx.waitFor([&] { return !ctx.shown("CV_NailCutter2.png").empty(); }, 1);
    lift(ctx, to);
  }
  // The popup closes and the spray is ready.
  return ctx.waitFor([&] { return !ctx.whereIs("CV_NailPopup.png"); }, 6);
}

// 6. Spray: over each wound the thorns left.
bool sprayStep(PlayContext& ctx) {
  ctx.note("vet: spray");
  if (!takeTool(ctx, kSpray, "CV_UseTool5.png")) return false;
  Vec2 finger = toolSlot(kSpray) + Vec2{-2, 0};
  Vec2 nozzle = -kProbeOffset[kSpray];
  std::vector<Vec2> wounds;
  for (const Node* n : ctx.shown("CV_RedDot.png")) wounds.push_back(PlayContext::centreOf(n));
  for (Vec2 w : wounds) {
    if (badgeOn(ctx, kSpray)) break;
    ctx.moveTo(finger, w + nozzle, 0.5);
    finger = w + nozzle;
    // Each spraying takes a moment; the spray listens again after it.
    ctx.wait(0.1);
    if (!ctx.waitForDelivery(3)) return false;
  }
  lift(ctx, finger);
  return ctx.waitFor([&] { return badgeOn(ctx, kSpray); }, 4);
}

// 7. Bandages: open the panel and stick one bandage on each sprayed wound.
bool bandagesStep(PlayContext& ctx) {
  ctx.note("vet: bandages");
  if (!pressButton(ctx, kBandages)) return false;
  lift(ctx, toolSlot(kBandages));
  ctx.wait(0.5);
  auto inPanel = [](Vec2 c) { return c.x > 800; };
  for (int tries = 0; tries < 12 && !badgeOn(ctx, kBandages); ++tries) {
    std::optional<Vec2> wound = ctx.whereIs("CV_RedDot.png");
    if (!wound) break;
    int k = tries % kBandageCount + 1;
    std::optional<Vec2> thumb = seenWhere(ctx, numbered("CV_BandageThumb", k), inPanel);
    if (!thumb) return false;
    ctx.down(*thumb);
    ctx.frame();
    ctx.moveTo(*thumb, *wound, 0.6);
    lift(ctx, *wound);
    ctx.wait(0.3);
  }
  return ctx.waitFor([&] { return badgeOn(ctx, kBandages); }, 3);
}

// A tool carried to a point inside the puppy, held there until its badge spins.
bool carryStep(PlayContext& ctx, const char* name, int tool, Vec2 target, double timeout) {
  ctx.note(std::string("vet: ") + name);
  if (!takeTool(ctx, tool, heldOf(tool))) return false;
  Vec2 from = toolSlot(tool) + Vec2{-2, 0};
  Vec2 to = target - kProbeOffset[size_t(tool)];
  ctx.moveTo(from, to, 0.8);
  lift(ctx, to);
  return ctx.waitFor([&] { return badgeOn(ctx, tool); }, timeout);
}

// 10. Medicine: open the panel and feed the first one.
bool medicineStep(PlayContext& ctx) {
  ctx.note("vet: medicine");
  if (!pressButton(ctx, kMedicine)) return false;
  lift(ctx, toolSlot(kMedicine));
  ctx.wait(0.5);
  std::optional<Vec2> med = seenWhere(ctx, "CV_Medicen1.png", [](Vec2 c) { return c.x > 800; });
  if (!med) return false;
  ctx.down(*med);
  ctx.frame();
  ctx.moveTo(*med, kMouthTarget, 0.8);
  lift(ctx, kMouthTarget);
  return ctx.waitFor([&] { return badgeOn(ctx, kMedicine); }, 3);
}

bool doneStep(PlayContext& ctx) { return ctx.waitForDoneButton("vet: done button", 5); }

}  // namespace

bool playCare(PlayContext& ctx) {
  ctx.note("vet: enter");
  if (!ctx.waitForScene("CareView", 15)) return false;
  return playVetSteps(ctx, 1, kVetDoneStep);
}

bool playVetSteps(PlayContext& ctx, int first, int last) {
  return playStepsInOrder(ctx, first, last, &playVetStep);
}

bool playVetStep(PlayContext& ctx, int step) {
  switch (step) {
    case 1:
      return tweezersStep(ctx);
    case 2:
      return towelStep(ctx);
    case 3:
      return dropperStep(ctx);
    case 4:
      return scannerStep(ctx);
    case 5:
      return nailsStep(ctx);
    case 6:
      return sprayStep(ctx);
    case 7:
      return bandagesStep(ctx);
    case 8:
      return carryStep(ctx, "thermometer", kThermometer, kMouthTarget, 9);
    case 9:
      return carryStep(ctx, "stethoscope", kStethoscope, kChestTarget, 7);
    case 10:
      return medicineStep(ctx);
    case 11:
      return carryStep(ctx, "syringe", kSyringe, kChestTarget, 8);
    case kVetDoneStep:
      return doneStep(ctx);
    default:
      return false;
  }
}
