#include "activities/doghouse/doghouse_play.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/ui/scroll_view.h"

using namespace eng;

namespace {

// Where things are, as a child sees them (layer coordinates).
constexpr Vec2 kSlots[] = {{0, 0}, {1036, 382}, {1036, 252}, {1036, 123}};
constexpr int kSlotOfStep[] = {0, 1, 2, 3, 1, 2, 3, 1, 2};
// The tick shows at the lower right of a finished tool's button.
constexpr Vec2 kTickOffset{42, -30};
constexpr Vec2 kBinAt{153, 141};
// Rubbish lying anywhere right of this is still to be thrown.
constexpr float kBinRightEdge = 240;
// Where the water lands from the pipe's nozzle under the finger, and where the repair tool's tip
// works, relative to the finger.
constexpr Vec2 kWaterReach{180, -10};
constexpr Vec2 kRepairTip{-60, 110};

std::string numbered(const std::string& prefix, int n) {
  return prefix + std::to_string(n) + ".png";
}

bool tickOn(const PlayContext& ctx, int step) {
  return ctx.whereIsNear("BV_DoneSign.png", kSlots[kSlotOfStep[step]] + kTickOffset, 12)
      .has_value();
}

// The point the arrow marks (its tip at the bottom of its picture), when it shows.
std::optional<Vec2> arrowMark(const PlayContext& ctx) {
  for (const Node* n : ctx.shown("arrow.png")) {
    Size s = n->contentSize();
    return PlayContext::worldToLayer(n->toWorld({s.width / 2, 0}));
  }
  return std::nullopt;
}

// Waits until a node of the picture stays in place for a few frames (it may pulse); returns
// its centre.
std::optional<Vec2> waitSettled(PlayContext& ctx, const std::string& picture, double timeout) {
  std::optional<Vec2> last;
  int still = 0;
  bool ok = ctx.waitFor(
      [&] {
        auto now = ctx.whereIs(picture);
        still = now && last && now->distance(*last) < 0.01f ? still + 1 : 0;
        last = now;
        return still >= 6;
      },
      timeout);
  return ok ? last : std::nullopt;
}

// Waits for the tool's icon to settle in its slot, then taps the button until it shows as
// selected (a button that is not usable yet does nothing).
bool pressTool(PlayContext& ctx, int step) {
  Vec2 slot = kSlots[kSlotOfStep[step]];
  std::string icon = numbered("DH_MainIcon", step);
  if (!ctx.waitFor([&] { return ctx.whereIsNear(icon, slot, 2).has_value(); }, 15)) return false;
  ctx.wait(0.1);
  std::string selected = step == 7 ? "DH_MainIcon7_1.png" : "DH_Btn2.png";
  for (int tries = 0; tries < 40; ++tries) {
    ctx.tap(slot);
    if (ctx.whereIsNear(selected, slot, 2)) return true;
    ctx.wait(0.25);
  }
  return false;
}

// 1. Each piece of rubbish still lying around is carried to the bin.
bool rubbishStep(PlayContext& ctx) {
  ctx.note("dog house: rubbish");
  if (!pressTool(ctx, 1)) return false;
  if (!ctx.waitFor([&] { return ctx.whereIsNear("DH_DustbinBack.png", kBinAt, 1).has_value(); }, 3))
    return false;
  ctx.wait(0.3);
  for (int tries = 0; tries < 20 && !tickOn(ctx, 1); ++tries) {
    std::optional<Vec2> piece;
    for (int t = 1; t <= 5 && !piece; ++t)
      for (const Node* n : ctx.shown(numbered("DH_DustbinItem", t)))
        if (Vec2 c = PlayContext::centreOf(n); c.x > kBinRightEdge) piece = c;
    if (!piece) {
      ctx.wait(0.2);
      continue;
    }
    ctx.dragTo(*piece, kBinAt, 0.6);
    ctx.up(kBinAt);
    ctx.wait(0.2);
  }
  return ctx.waitFor([&] { return tickOn(ctx, 1); }, 2);
}

// Keeps the finger down and circles it where the arrow points (set off by reach), gliding over
// when the arrow moves on, until the step's tick shows.
bool followArrow(PlayContext& ctx, Vec2& finger, Vec2 reach, int step, double timeout) {
  constexpr float kGlidePerFrame = 12, kCircle = 24;
  double until = Director::get().time() + timeout;
  float angle = 0;
  while (Director::get().time() < until) {
    if (tickOn(ctx, step)) return true;
    if (auto mark = arrowMark(ctx)) {
      Vec2 centre = *mark - reach;
      angle += 0.35f;
      Vec2 target = centre + Vec2(std::cos(angle), std::sin(angle * 1.7f) * 0.6f) * kCircle;
      Vec2 way = target - finger;
      float length = way.distance({0, 0});
      finger = length > kGlidePerFrame ? finger + way * (kGlidePerFrame / length) : target;
      ctx.move(finger);
    }
    ctx.frame();
  }
  return tickOn(ctx, step);
}

// 2. The pipe: hold its nozzle and spray where the arrow points.
bool washStep(PlayContext& ctx) {
  ctx.note("dog house: wash");
  if (!pressTool(ctx, 2)) return false;
  if (!waitSettled(ctx, "DH_Tool1.png", 3)) return false;
  const Node* hose = ctx.shown("DH_Tool1.png").front();
  Size s = hose->contentSize();
  // The nozzle is the right end of the hose, on screen at the left edge.
  Vec2 finger = PlayContext::worldToLayer(hose->toWorld({s.width - 60, s.height / 2 + 50}));
  ctx.down(finger);
  ctx.frame();
  bool ok = followArrow(ctx, finger, kWaterReach, 2, 60);
  ctx.up(finger);
  ctx.frame();
  return ok;
}

// 3. The towel: rub it over each stain the arrow points at.
bool wipeStep(PlayContext& ctx) {
  ctx.note("dog house: wipe");
  if (!pressTool(ctx, 3)) return false;
  auto cloth = waitSettled(ctx, "DH_Tool2.png", 3);
  if (!cloth) return false;
  Vec2 finger = *cloth;
  ctx.down(finger);
  ctx.frame();
  bool ok = followArrow(ctx, finger, {0, 0}, 3, 60);
  ctx.up(finger);
  ctx.frame();
  return ok;
}

// 4. The repair tool: onto the first marked spot, then, once the arrow shows the second one,
// picked up again and onto that.
bool repairStep(PlayContext& ctx) {
  ctx.note("dog house: repair");
  if (!pressTool(ctx, 4)) return false;
  auto tool = waitSettled(ctx, "DH_Tool3.png", 3);
  if (!tool) return false;
  ctx.down(*tool);
  ctx.frame();
  auto first = arrowMark(ctx);
  if (!first) return false;
  Vec2 finger = *first - kRepairTip;
  ctx.moveTo(*tool, finger, 0.5);
  ctx.up(finger);
  ctx.frame();
  // The arrow moves on to the second spot; the tool stays where it worked.
  std::optional<Vec2> second;
  if (!ctx.waitFor(
          [&] {
            second = arrowMark(ctx);
            return second && second->distance(*first) > 20;
          },
          2))
    return false;
  ctx.wait(1.2);
  std::optional<Vec2> at = ctx.whereIs("DH_Tool3.png");
  if (!at) at = ctx.whereIs("DH_Tool3_1.png");
  if (!at) return false;
  ctx.down(*at);
  ctx.frame();
  finger = *second - kRepairTip;
  ctx.moveTo(*at, finger, 0.5);
  ctx.up(finger);
  ctx.frame();
  return ctx.waitFor([&] { return tickOn(ctx, 4); }, 2);
}

// The first thumbnail of the list a finger can reach, counting from `from`.
std::optional<Vec2> reachableThumb(const PlayContext& ctx, int list, int from) {
  for (int k = 0; k < 5; ++k) {
    int j = (from - 1 + k) % 5 + 1;
    for (const Node* n :
         ctx.shown("DH_DecorateThumb" + std::to_string(list) + "_" + std::to_string(j) + ".png")) {
      Size s = n->contentSize();
      if (visibleThroughScrollViews(n, n->toWorld({s.width / 2, s.height / 2})))
        return PlayContext::centreOf(n);
    }
  }
  return std::nullopt;
}

// 5-8. A decoration list: open it, pick a decoration once the list has come to rest, confirm.
bool decorateStep(PlayContext& ctx, int step) {
  int list = step - 4;
  ctx.note("dog house: decoration list " + std::to_string(list));
  if (!pressTool(ctx, step)) return false;
  std::string first = "DH_DecorateThumb" + std::to_string(list) + "_1.png";
  if (!waitSettled(ctx, first, 4)) return false;
  auto thumb = reachableThumb(ctx, list, 1 + list % 3);
  if (!thumb) return false;
  ctx.tap(*thumb);
  // The decoration flies for 0.3 s with touches off; it has landed once they are back.
  if (!ctx.waitForDelivery(2)) return false;
  ctx.wait(0.3);
  auto done = ctx.whereIs("SV_PanelDone.png");
  if (!done) return false;
  ctx.tap(*done);
  return ctx.waitFor([&] { return tickOn(ctx, step); }, 2);
}

bool doneStep(PlayContext& ctx) { return ctx.waitForDoneButton("dog house: done button", 5); }

bool playStep(PlayContext& ctx, int step) {
  switch (step) {
    case 1:
      return rubbishStep(ctx);
    case 2:
      return washStep(ctx);
    case 3:
      return wipeStep(ctx);
    case 4:
      return repairStep(ctx);
    case 5:
    case 6:
    case 7:
    case 8:
      return decorateStep(ctx, step);
    case kDogHouseDoneStep:
      return doneStep(ctx);
    default:
      return false;
  }
}

}  // namespace

bool playDogHouse(PlayContext& ctx) {
  ctx.note("dog house: enter");
  return ctx.waitForScene("DogHouseView", 15) && playDogHouseSteps(ctx, 1, kDogHouseDoneStep);
}

bool playDogHouseSteps(PlayContext& ctx, int first, int last) {
  return playStepsInOrder(ctx, first, last, &playStep);
}
