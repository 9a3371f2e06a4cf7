#include "activities/bath/bath_play.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/director.h"

using namespace eng;

namespace {

// Where things are, as a child sees them (layer coordinates).
constexpr Vec2 kSlot1{1036, 382}, kSlot2{1036, 252}, kSlot3{1036, 123};
// The done badge sits at the lower right of a finished tool's button.
constexpr Vec2 kBadgeOffset{43, -27};
constexpr Vec2 kHeadAt{526, 570};
constexpr Vec2 kSplashAt{536, 381};
constexpr Vec2 kPuppyAt{537, 300};

// A rectangle the finger rubs over, row by row.
struct Area {
  float x0, y0, x1, y1, rowGap;
};

std::optional<Vec2> seen(const PlayContext& ctx, const std::string& picture) {
  return ctx.whereIs(picture);
}

bool badgeOn(const PlayContext& ctx, Vec2 slot) {
  return ctx.whereIsNear("BV_DoneSign.png", slot + kBadgeOffset, 12).has_value();
}

// Waits for the tool's picture to settle in its slot, then presses the button until it shows
// as pressed (a button that is not ready yet does nothing). The finger stays down on success.
bool pressTool(PlayContext& ctx, Vec2 slot, const std::string& icon) {
  if (!ctx.waitFor([&] { return ctx.whereIsNear(icon, slot, 2).has_value(); }, 15)) return false;
  for (int tries = 0; tries < 40; ++tries) {
    ctx.down(slot);
    ctx.frame();
    if (ctx.whereIsNear("BV_PanelBtn2.png", slot, 2)) return true;
    ctx.up(slot);
    ctx.frame();
    ctx.wait(0.25);
  }
  return false;
}

// Rubs the finger over the area, row by row, until done holds; the finger starts at from and
// stays down. Returns whether done held within timeout seconds.
bool rubUntil(PlayContext& ctx, Vec2& finger, const Area& a, const std::function<bool()>& done,
              double timeout) {
  ctx.moveTo(finger, {a.x0, a.y1}, 0.3);
  finger = {a.x0, a.y1};
  double until = Director::get().time() + timeout;
  bool rightwards = true;
  float y = a.y1;
  while (Director::get().time() < until) {
    for (float step = 0; step <= 1.0f; step += 1.0f / 30) {
      float x = rightwards ? a.x0 + (a.x1 - a.x0) * step : a.x1 - (a.x1 - a.x0) * step;
      finger = {x, y};
      ctx.move(finger);
      ctx.frame();
      if (done()) return true;
    }
    rightwards = !rightwards;
    y -= a.rowGap;
    if (y < a.y0) y = a.y1;
  }
  return done();
}

// Taps at p until cond holds (a few tries, waiting a little between them).
bool tapUntil(PlayContext& ctx, Vec2 p, const std::function<bool()>& cond, int tries = 30) {
  for (int i = 0; i < tries; ++i) {
    if (cond()) return true;
    ctx.tap(p);
    if (ctx.waitFor(cond, 0.5)) return true;
  }
  return cond();
}

// A tool that is dragged and rubbed: press it, rub over the area until its badge shows, let go.
bool rubStep(PlayContext& ctx, const std::string& name, Vec2 slot, const std::string& icon,
             const Area& area) {
  ctx.note("bath: " + name);
  if (!pressTool(ctx, slot, icon)) return false;
  Vec2 finger = slot;
  bool ok = rubUntil(
      ctx, finger, area, [&] { return badgeOn(ctx, slot); }, 60);
  ctx.up(finger);
  ctx.frame();
  return ok;
}

// A shower: press its button, let go, wait for the head to come down, hold it and rinse.
bool showerStep(PlayContext& ctx, const std::string& name, const Area& area) {
  ctx.note("bath: " + name);
  if (!pressTool(ctx, kSlot3, "BV_ToolImg3.png")) return false;
  ctx.up(kSlot3);
  ctx.frame();
  std::optional<Vec2> head;
  if (!ctx.waitFor(
          [&] { return (head = ctx.whereIsNear("BV_UseTool3.png", kHeadAt, 1)).has_value(); }, 5))
    return false;
  ctx.wait(0.1);
  Vec2 finger = *head;
  ctx.down(finger);
  ctx.frame();
  bool ok = rubUntil(
      ctx, finger, area, [&] { return badgeOn(ctx, kSlot3); }, 60);
  ctx.up(finger);
  ctx.frame();
  return ok;
}

// 4. Germs: tap the splash on the puppy, then each germ.
bool germsStep(PlayContext& ctx) {
  ctx.note("bath: germs");
  if (!tapUntil(ctx, kSplashAt, [&] { return seen(ctx, "BV_GermsPopup.png").has_value(); }))
    return false;
  ctx.wait(0.6);
  for (int g = 1; g <= 3; ++g) {
    auto germ = seen(ctx, "BV_Germs" + std::to_string(g) + ".png");
    if (!germ) return false;
    ctx.tap(*germ);
    ctx.wait(0.2);
  }
  return ctx.waitFor([&] { return !seen(ctx, "BV_GermsPopup.png"); }, 3);
}

// 5. Toys: open the panel, pick the second toy, press the panel's done button.
bool toysStep(PlayContext& ctx) {
  ctx.note("bath: toys");
  if (!pressTool(ctx, kSlot1, "BV_ToolImg4.png")) return false;
  ctx.up(kSlot1);
  ctx.frame();
  if (!ctx.waitFor([&] { return seen(ctx, "BV_Panel.png").has_value(); }, 2)) return false;
  ctx.wait(0.5);
  auto toy = seen(ctx, "BV_Toy2.png");
  if (!toy) return false;
  ctx.tap(*toy);
  std::optional<Vec2> panelDone;
  if (!ctx.waitFor([&] { return (panelDone = seen(ctx, "SV_PanelDone.png")).has_value(); }, 2))
    return false;
  return tapUntil(
      ctx, *panelDone, [&] { return !seen(ctx, "BV_Panel.png"); }, 5);
}

// 6. Shampoo: carry the bottle over the puppy, then rub the poured shampoo in.
bool shampooStep(PlayContext& ctx) {
  ctx.note("bath: shampoo");
  if (!pressTool(ctx, kSlot2, "BV_ToolImg5.png")) return false;
  ctx.moveTo(kSlot2, {600, 350}, 1.0);
  ctx.up({600, 350});
  ctx.frame();
  std::optional<Vec2> blob;
  if (!ctx.waitFor(
          [&] {
            return !seen(ctx, "BV_UseTool5_1.png") &&
                   (blob = seen(ctx, "BV_Shampoo.png")).has_value();
          },
          5))
    return false;
  ctx.wait(0.1);
  Vec2 finger = *blob;
  ctx.down(finger);
  ctx.frame();
  bool rubbed = rubUntil(
      ctx, finger, {440, 320, 650, 400, 15}, [&] { return badgeOn(ctx, kSlot2); }, 60);
  ctx.up(finger);
  ctx.frame();
  return rubbed;
}

// The bath is over once the HUD reveals its done button; pressing it is left to the caller.
bool doneStep(PlayContext& ctx) {
  ctx.note("bath: done button");
  return ctx.waitFor([&] { return seen(ctx, "NextBtn.png").has_value(); }, 5);
}

}  // namespace

bool playBath(PlayContext& ctx) {
  ctx.note("bath: enter");
  if (!ctx.waitForScene("BathView", 15)) return false;
  return playBathSteps(ctx, 1, kBathDoneStep);
}

bool playBathSteps(PlayContext& ctx, int first, int last) {
  return playStepsInOrder(ctx, first, last, &playBathStep);
}

bool playBathStep(PlayContext& ctx, int step) {
  switch (step) {
    // 1-2. Soap, then sponge, rubbed over the puppy.
    case 1:
      return rubStep(ctx, "soap", kSlot1, "BV_ToolImg1.png", {430, 240, 650, 400, 20});
    case 2:
      return rubStep(ctx, "sponge", kSlot2, "BV_ToolImg2.png", {400, 210, 660, 390, 20});
    // 3. First rinse: the water lands 120 points below the finger.
    case 3:
      return showerStep(ctx, "first rinse", {400, 330, 660, 505, 20});
    case 4:
      return germsStep(ctx);
    case 5:
      return toysStep(ctx);
    case 6:
      return shampooStep(ctx);
    // 7. Second rinse: the water lands 140 points below the finger.
    case 7:
      return showerStep(ctx, "second rinse", {440, 460, 650, 545, 15});
    case 8:
      // Out of the tub: tap the puppy once it is ready.
      ctx.note("bath: out of the tub");
      return tapUntil(
          ctx, kPuppyAt, [&] { return seen(ctx, "Dressup_CharBody.png").has_value(); }, 40);
    // 9-10. Towel, then dryer.
    case 9:
      return rubStep(ctx, "towel", kSlot1, "BV_ToolImg6.png", {480, 160, 640, 420, 25});
    case 10:
      return rubStep(ctx, "dryer", kSlot2, "BV_ToolImg7.png", {300, 150, 560, 350, 25});
    case kBathDoneStep:
      return doneStep(ctx);
    default:
      return false;
  }
}
