#include "activities/surgery/surgery_play.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/director.h"

using namespace eng;

namespace {

// Where things are, as a child sees them (layer coordinates).
constexpr Vec2 kSlot1{1035, 382}, kSlot2{1035, 253}, kSlot3{1035, 125};
// The done badge sits at the lower right of a finished tool's button.
constexpr Vec2 kBadgeOffset{37, -33};
// The arrow at a tool button points at it from 70 points to its left.
constexpr float kArrowGap = 70;
// Where the tools settle once they have done their work.
constexpr Vec2 kMaskOnMouth{596, 232};
constexpr Vec2 kSyringeAtChest{629, 183};
constexpr Vec2 kScannerAtChest{604, 119};
constexpr Vec2 kBottleOverEye[2] = {{520, 381}, {634, 381}};

// The point the arrow marks (its tip), while it shows.
std::optional<Vec2> arrowTip(const PlayContext& ctx) {
  for (const Node* n : ctx.shown("arrow.png"))
    if (n->parent()) return PlayContext::worldToLayer(n->parent()->toWorld(n->position()));
  return std::nullopt;
}

bool arrowNear(const PlayContext& ctx, Vec2 p, float radius) {
  auto tip = arrowTip(ctx);
  return tip && tip->distance(p) <= radius;
}

bool badgeOn(const PlayContext& ctx, Vec2 slot) {
  return ctx.whereIsNear("BV_DoneSign.png", slot + kBadgeOffset, 12).has_value();
}

// Waits for the arrow to point at the tool in slot, then presses the button until the arrow
// moves on to the tool's target (a button that is not ready yet does nothing). The finger
// stays down on success.
bool pressTool(PlayContext& ctx, Vec2 slot, const std::function<bool()>& taken) {
  if (!ctx.waitFor([&] { return arrowNear(ctx, {slot.x - kArrowGap, slot.y}, 12); }, 20))
    return false;
  for (int tries = 0; tries < 40; ++tries) {
    ctx.waitForDelivery();
    ctx.down(slot);
    ctx.frame();
    if (taken()) return true;
    ctx.up(slot);
    ctx.frame();
    ctx.wait(0.25);
  }
  return false;
}

// Carries the held tool to target, coming down onto it from above, then searches around it in
// widening circles, as a child wiggles a tool that has not caught yet, until done holds. The
// finger stays down.
bool bringTo(PlayContext& ctx, Vec2& finger, Vec2 target, const std::function<bool()>& done) {
  Vec2 above{target.x, target.y + 120};
  ctx.moveTo(finger, above, 0.6);
  finger = above;
  if (done()) return true;
  ctx.moveTo(finger, target, 0.3);
  finger = target;
  if (done()) return true;
  for (float r = 10; r <= 100; r += 10) {
    for (int a = 0; a < 24; ++a) {
      float angle = float(a) * 6.2831853f / 24;
      finger = {target.x + r * std::cos(angle), target.y + r * std::sin(angle)};
      ctx.move(finger);
      ctx.frame();
      if (done()) return true;
    }
  }
  return done();
}

// Rubs the finger back and forth over the area around centre until done holds.
bool rubAround(PlayContext& ctx, Vec2& finger, Vec2 centre, float reach,
               const std::function<bool()>& done, double timeout) {
  ctx.moveTo(finger, centre, 0.5);
  finger = centre;
  double until = Director::get().time() + timeout;
  int i = 0;
  while (Director::get().time() < until) {
    float a = float(i++) * 0.35f;
    finger = {centre.x + reach * std::cos(a), centre.y + reach * 0.8f * std::sin(a * 1.7f)};
    ctx.move(finger);
    ctx.frame();
    if (done()) return true;
  }
  return done();
}

// Lets go of the finger where it is.
void release(PlayContext& ctx, Vec2 finger) {
  ctx.up(finger);
  ctx.frame();
}

// A tool carried from its button to the arrow on the puppy: press, carry, let go.
bool carryStep(PlayContext& ctx, const std::string& name, Vec2 slot,
               const std::function<bool()>& arrived) {
  ctx.note("surgery: " + name);
  std::optional<Vec2> target;
  auto taken = [&] {
    auto tip = arrowTip(ctx);
    if (!tip || tip->distance({slot.x - kArrowGap, slot.y}) < 12) return false;
    target = tip;
    return true;
  };
  if (!pressTool(ctx, slot, taken)) return false;
  Vec2 finger = slot;
  bool ok = bringTo(ctx, finger, *target, arrived);
  release(ctx, finger);
  return ok;
}

// 1. Medicine: open the panel, take a medicine and carry it to the arrow at the mouth.
bool medicineStep(PlayContext& ctx) {
  ctx.note("surgery: medicine");
  auto panelOpen = [&] { return ctx.whereIs("CV_Medicen2.png").has_value(); };
  // A panel opened before stays open (the arrow is gone once a medicine has been let go).
  if (!panelOpen()) {
    if (!pressTool(ctx, kSlot1, panelOpen)) return false;
    release(ctx, kSlot1);
  }
  ctx.wait(0.4);  // the panel opens
  auto medicine = ctx.whereIs("CV_Medicen2.png");
  if (!medicine) return false;
  Vec2 finger = *medicine;
  ctx.down(finger);
  ctx.frame();
  std::optional<Vec2> mouth;
  if (!ctx.waitFor([&] { return (mouth = arrowTip(ctx)).has_value(); }, 1)) return false;
  bool ok = bringTo(ctx, finger, *mouth, [&] { return badgeOn(ctx, kSlot1) || !arrowTip(ctx); });
  release(ctx, finger);
  return ok && ctx.waitFor([&] { return badgeOn(ctx, kSlot1); }, 3);
}

// 4. Towel: take it to the arrow at the eye and rub until the dirt is gone.
bool towelStep(PlayContext& ctx) {
  ctx.note("surgery: towel");
  std::optional<Vec2> eye;
  // After the tool set change the arrow points at the eye, not at the towel's button.
  if (!ctx.waitFor(
          [&] {
            eye = arrowTip(ctx);
            return eye && eye->x < 800 &&
                   ctx.whereIsNear("Surgery_ToolThumb4.png", kSlot1, 2).has_value();
          },
          20))
    return false;
  bool pressed = false;
  for (int tries = 0; tries < 40 && !pressed; ++tries) {
    ctx.down(kSlot1);
    ctx.frame();
    pressed = ctx.whereIsNear("Surgery_Btn2.png", kSlot1, 2).has_value();
    if (!pressed) {
      release(ctx, kSlot1);
      ctx.wait(0.25);
    }
  }
  if (!pressed) return false;
  Vec2 finger = kSlot1;
  bool ok = rubAround(
      ctx, finger, *eye, 30, [&] { return badgeOn(ctx, kSlot1); }, 60);
  release(ctx, finger);
  return ok;
}

// 5-6. Eye drops: take the bottle to the arrow over an eye; the drops fall and the bottle comes
// back into its button.
bool dropsStep(PlayContext& ctx, int eye) {
  std::string name = "eye drops " + std::to_string(eye);
  // The bottle settles over whichever eye it met first.
  auto squeezing = [&] {
    for (const char* f :
         {"CV_UseTool3.png", "CV_UseTool3_1.png", "CV_UseTool3_2.png", "CV_UseTool3_3.png"})
      for (Vec2 over : kBottleOverEye)
        if (ctx.whereIsNear(f, over, 2)) return true;
    return false;
  };
  if (eye == 1) {
    if (!carryStep(ctx, name, kSlot2, squeezing)) return false;
  } else {
    // The arrow does not come back to the button after the first eye: take the bottle again
    // once it is back in its button.
    ctx.note("surgery: " + name);
    if (!ctx.waitFor(
            [&] {
              return ctx.whereIsNear("Surgery_ToolThumb5.png", kSlot2, 2).has_value() &&
                     Director::get().events().isEnabled();
            },
            10))
      return false;
    std::optional<Vec2> target;
    bool pressed = false;
    for (int tries = 0; tries < 40 && !pressed; ++tries) {
      ctx.down(kSlot2);
      ctx.frame();
      target = arrowTip(ctx);
      pressed = target.has_value();
      if (!pressed) {
        release(ctx, kSlot2);
        ctx.wait(0.25);
      }
    }
    if (!pressed) return false;
    Vec2 finger = kSlot2;
    bool ok = bringTo(ctx, finger, *target, squeezing);
    release(ctx, finger);
    if (!ok) return false;
  }
  return eye == 1 || ctx.waitFor([&] { return badgeOn(ctx, kSlot2); }, 6);
}

// 8. The bone puzzle: take each piece; its place flashes on the skeleton; carry it there.
bool bonesStep(PlayContext& ctx) {
  ctx.note("surgery: bone puzzle");
  if (!ctx.waitFor([&] { return ctx.whereIs("Surgery_BonePopup.png").has_value(); }, 6))
    return false;
  ctx.wait(2.2);  // the panel slides out and the pieces grow
  for (int i = 1; i <= 5; ++i) {
    std::string thumb = "Surgery_BoneThumb" + std::to_string(i) + ".png";
    std::string place = "Surgery_BoneUse" + std::to_string(i) + ".png";
    auto piece = ctx.whereIs(thumb);
    if (!piece) return false;
    Vec2 finger = *piece;
    ctx.down(finger);
    ctx.frame();
    std::optional<Vec2> spot;
    if (!ctx.waitFor([&] { return (spot = ctx.whereIs(place)).has_value(); }, 1)) return false;
    auto placed = [&] { return !ctx.whereIs(thumb); };
    bool ok = bringTo(ctx, finger, *spot, placed);
    release(ctx, finger);
    if (!ok) return false;
    ctx.wait(0.2);
  }
  return true;
}

// The surgery is over once the HUD reveals its done button; pressing it is left to the caller.
bool doneStep(PlayContext& ctx) { return ctx.waitForDoneButton("surgery: done button", 8); }

}  // namespace

bool playSurgery(PlayContext& ctx) {
  ctx.note("surgery: enter");
  if (!ctx.waitForScene("SurgeryView", 15)) return false;
  return playSurgerySteps(ctx, 1, kSurgeryDoneStep);
}

bool playSurgerySteps(PlayContext& ctx, int first, int last) {
  return playStepsInOrder(ctx, first, last, &playSurgeryStep);
}

bool playSurgeryStep(PlayContext& ctx, int step) {
  switch (step) {
    case 1:
      return medicineStep(ctx);
    case 2:
      // The mask rests on the mouth for 6 s, then its badge pops.
      return carryStep(
                 ctx, "breathing mask", kSlot2,
                 [&] { return ctx.whereIsNear("CV_UseTool7.png", kMaskOnMouth, 2).has_value(); }) &&
             ctx.waitFor([&] { return badgeOn(ctx, kSlot2); }, 8);
    case 3:
      return carryStep(ctx, "injection", kSlot3, [&] {
        return ctx.whereIsNear("CV_UseTool10.png", kSyringeAtChest, 2).has_value();
      });
    case 4:
      return towelStep(ctx);
    case 5:
    case 6:
      return dropsStep(ctx, step - 4);
    case 7:
      return carryStep(ctx, "x-ray scan", kSlot3, [&] {
        return ctx.whereIsNear("Surgery_UseTool7.png", kScannerAtChest, 2).has_value();
      });
    case 8:
      return bonesStep(ctx);
    case kSurgeryDoneStep:
      return doneStep(ctx);
    default:
      return false;
  }
}
