#include "activities/feeding/feeding_play.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "activities/feeding/feeding_tables.h"
#include "engine/ui/scroll_view.h"

using namespace eng;
using namespace feeding;

namespace {

std::string png(const char* stem, int n) { return stem + std::to_string(n) + ".png"; }
std::string png(const char* stem, int a, int b) {
  return stem + std::to_string(a) + "_" + std::to_string(b) + ".png";
}

// The centre of a node showing the picture within radius of near, if one shows.
std::optional<Vec2> seenNear(const PlayContext& ctx, const std::string& picture, Vec2 near,
                             float radius) {
  for (const Node* n : ctx.shown(picture)) {
    Vec2 c = PlayContext::centreOf(n);
    if (c.distance(near) <= radius) return c;
  }
  return std::nullopt;
}

// Waits until the picture shows within radius of near and has held still for a few frames.
std::optional<Vec2> settledNear(PlayContext& ctx, const std::string& picture, Vec2 near,
                                float radius, double timeout) {
  std::optional<Vec2> last;
  int still = 0;
  bool ok = ctx.waitFor(
      [&] {
        auto now = seenNear(ctx, picture, near, radius);
        still = (now && last && now->distance(*last) < 0.01f) ? still + 1 : 0;
        last = now;
        return still >= 6;
      },
      timeout);
  return ok ? last : std::nullopt;
}

// Taps at p until cond holds.
bool tapUntil(PlayContext& ctx, Vec2 p, const std::function<bool()>& cond, int tries = 30) {
  for (int i = 0; i < tries; ++i) {
    if (cond()) return true;
    ctx.tap(p);
    if (ctx.waitFor(cond, 0.4)) return true;
  }
  return cond();
}

// Puts the finger down at from and moves it towards to over seconds, stopping as soon as done
// holds; lifts the finger at the end. Returns whether done held.
bool dragUntil(PlayContext& ctx, Vec2 from, Vec2 to, double seconds,
               const std::function<bool()>& done) {
  ctx.down(from);
  ctx.frame();
  int steps = std::max(1, int(seconds * 60));
  Vec2 finger = from;
  bool ok = false;
  for (int i = 1; i <= steps && !ok; ++i) {
    finger = from + (to - from) * (float(i) / float(steps));
    ctx.move(finger);
    ctx.frame();
    ok = done();
  }
  ctx.up(finger);
  ctx.frame();
  return ok;
}

// Drags from a thing that may not be ready to be taken yet: tries again until it follows the
// finger and done holds.
bool carry(PlayContext& ctx, Vec2 from, Vec2 to, double seconds, const std::function<bool()>& done,
           int tries = 12) {
  for (int i = 0; i < tries; ++i) {
    if (dragUntil(ctx, from, to, seconds, done)) return true;
    ctx.wait(0.4);
  }
  return false;
}

// Presses tool n's button once it rests in its slot, until it shows it is in use.
bool pressTool(PlayContext& ctx, int n) {
  Vec2 slot = kToolSlots[size_t(n)];
  if (!settledNear(ctx, png("EV_ToolThumb", n, 1), slot, 3, 15)) return false;
  return tapUntil(
      ctx, slot, [&] { return seenNear(ctx, png("EV_ToolThumb", n), slot, 3).has_value(); }, 40);
}

// Chooses the first item of the list that shows once it has come to rest at its top, and lets
// it fly to its place; returns its number (0 when none could be chosen).
int chooseItem(PlayContext& ctx, int list) {
  if (!ctx.waitFor([&] { return !ctx.shown(png("EV_ItemThumb", list, 1)).empty(); }, 3)) return 0;
  ctx.wait(1.7);  // the list scrolls up to its top
  for (int j = 1; j <= kItemCount; ++j) {
    for (Node* n : ctx.shown(png("EV_ItemThumb", list, j))) {
      Size s = n->contentSize();
      if (!visibleThroughScrollViews(n, n->toWorld({s.width / 2, s.height / 2}))) continue;
      ctx.tap(PlayContext::centreOf(n));
      // The item flies for 0.7 s with touches off; it has landed once they are back.
      if (!ctx.waitForDelivery(2)) return 0;
      ctx.wait(0.1);
      return j;
    }
  }
  return 0;
}

// Presses the side panel's done button until the panel has closed.
bool panelDone(PlayContext& ctx) {
  auto done = ctx.whereIs("SV_PanelDone.png");
  if (!done) return false;
  return tapUntil(
      ctx, *done, [&] { return !ctx.whereIs("SV_PanelDone.png"); }, 5);
}

// A tool with a list: press it, choose an item, close the panel; returns the item (0 if stuck).
int chooseWithTool(PlayContext& ctx, int tool) {
  if (!pressTool(ctx, tool)) return 0;
  int j = chooseItem(ctx, kToolList[size_t(tool)]);
  if (j == 0 || !panelDone(ctx)) return 0;
  return j;
}

bool bowlStep(PlayContext& ctx) {
  ctx.note("feeding: bowl");
  return chooseWithTool(ctx, kBowl) != 0;
}

bool treatStep(PlayContext& ctx) {
  ctx.note("feeding: treat");
  int j = chooseWithTool(ctx, kTreat);
  if (j == 0) return false;
  const std::string treat = png("EV_UseItem", 2, j);
  auto at = settledNear(ctx, treat, kTreatHome, 3, 3);
  if (!at) return false;
  // Up to the mouth; it is eaten once it is near enough.
  return carry(ctx, *at, kMouthAt - Vec2{15, 12}, 1.0,
               [&] { return seenNear(ctx, treat, kMouthAt, 1).has_value(); });
}

bool foodStep(PlayContext& ctx) {
  ctx.note("feeding: food");
  int j = chooseWithTool(ctx, kFood);
  if (j == 0) return false;
  const std::string pack = png("EV_UseItem", 3, j);
  auto at = settledNear(ctx, pack, kFoodPackHome, 3, 3);
  if (!at) return false;
  // Over the bowl: the pack tips into its pouring place when it is near enough.
  return carry(ctx, *at, kBowlTargetAt + Vec2{-60, 30}, 1.2,
               [&] { return seenNear(ctx, pack, kFoodPackPourAt, 1).has_value(); });
}

bool spoonfulsStep(PlayContext& ctx) {
  for (int k = 1; k <= kSpoonfuls; ++k) {
    ctx.note("feeding: spoonful " + std::to_string(k));
    auto at = settledNear(ctx, "EV_Spoon.png", kSpoonRest, 3, 8);
    if (!at || !ctx.waitForDelivery(3)) return false;
    // The spoon hangs a little left of the finger; hold it by its handle.
    Vec2 grip = *at + Vec2{kSpoonGrabDx, 0};
    if (!carry(ctx, grip, kMouthAt + Vec2{kSpoonGrabDx, 0}, 1.0,
               [&] { return seenNear(ctx, "EV_Spoon.png", kSpoonFeedAt, 1).has_value(); }))
      return false;
  }
  return true;
}

// Cake corner: opens it and pours the three ingredients into the mixing bowl.
bool ingredientsStep(PlayContext& ctx) {
  ctx.note("feeding: cake corner");
  if (!pressTool(ctx, kCake)) return false;
  if (!ctx.waitFor([&] { return ctx.whereIs("EV_BG2.png").has_value(); }, 2)) return false;
  for (int i = 1; i <= kIngredientCount; ++i) {
    ctx.note("cake: ingredient " + std::to_string(i));
    const std::string tool = png("EV_Cake_Tool", i);
    auto at = settledNear(ctx, tool, kIngredientAt[size_t(i)], 3, 8);
    if (!at) return false;
    const std::string pouring = i == 3 ? "EV_Cake_UseTool3_1.png" : png("EV_Cake_UseTool", i);
    if (!carry(ctx, *at, kMixingBowlAt, 1.2,
               [&] { return seenNear(ctx, pouring, kPourAt[size_t(i)], 1).has_value(); }))
      return false;
    // Wait until the poured ingredient is back on the table.
    if (!ctx.waitFor(
            [&] {
              return !ctx.whereIs(pouring) && ctx.whereIs(i == 3 ? "EV_Cake_UseTool3_2.png" : tool);
            },
            6))
      return false;
  }
  return true;
}

bool whiskStep(PlayContext& ctx) {
  ctx.note("cake: whisk");
  auto at = settledNear(ctx, "EV_Cake_Tool4.png", kMixerAt, 3, 4);
  if (!at) return false;
  ctx.down(*at);
  ctx.frame();
  // Stir round the bowl until the whisk goes away.
  Vec2 centre = kMixingBowlAt - kMixerTipOffset;
  Vec2 finger = *at;
  ctx.moveTo(finger, centre, 0.2);
  finger = centre;
  bool done = false;
  for (int i = 0; i < 60 * 20 && !done; ++i) {
    float a = float(i) * 0.4f;
    finger = centre + Vec2{30 * std::cos(a), 20 * std::sin(a)};
    ctx.move(finger);
    ctx.frame();
    done = !seenNear(ctx, "EV_Cake_Tool4.png", finger, 60);
  }
  ctx.up(finger);
  ctx.frame();
  return done;
}

bool batterStep(PlayContext& ctx) {
  ctx.note("cake: batter");
  if (!settledNear(ctx, "EV_Cake_Plate.png", kTrayAt, 3, 5)) return false;
  auto bowl = settledNear(ctx, "EV_Cake_BowelBack.png", kMixingBowlAt, 3, 3);
  if (!bowl) return false;
  return carry(ctx, *bowl, kTrayAt, 1.2, [&] {
    return seenNear(ctx, "EV_Cake_BowelBack.png", kBowlPouringAt, 1).has_value();
  });
}

bool bakeStep(PlayContext& ctx) {
  ctx.note("cake: oven");
  // The bowl comes back once the batter is on the tray; then the door opens.
  if (!settledNear(ctx, "EV_Cake_BowelBack.png", kMixingBowlAt, 1, 8)) return false;
  const Vec2 door = kOvenDoorAt - Vec2{0, 20};
  if (!tapUntil(ctx, door, [&] { return ctx.whereIs("EV_Cake_OvenDor2.png").has_value(); }))
    return false;
  if (!carry(ctx, kTrayAt, kOvenSlotAt, 1.0,
             [&] { return seenNear(ctx, "EV_Cake_Plate.png", kTrayInOvenAt, 1).has_value(); }))
    return false;
  if (!tapUntil(ctx, door, [&] { return ctx.whereIs("EV_Cake_OvenDor1.png").has_value(); }))
    return false;
  ctx.note("cake: bake");
  if (!tapUntil(ctx, kOvenLightAt,
                [&] { return ctx.whereIs("EV_Cake_OvenLight1.png").has_value(); }))
    return false;
  ctx.wait(kBakeDelay + kBake + 0.3);  // the bar fills
  if (!tapUntil(ctx, kOvenLightAt,
                [&] { return ctx.whereIs("EV_Cake_OvenLight2.png").has_value(); }))
    return false;
  return tapUntil(ctx, door, [&] { return ctx.whereIs("EV_Cake_OvenDor2.png").has_value(); });
}

bool standStep(PlayContext& ctx) {
  ctx.note("cake: set down");
  if (!carry(ctx, kTrayInOvenAt, kCakeStandAt, 1.0,
             [&] { return seenNear(ctx, "EV_Cake_Plate.png", kTrayAt, 1).has_value(); }))
    return false;
  return ctx.waitFor([&] { return !ctx.whereIs("EV_BG2.png"); }, 3);
}

bool feedCakeStep(PlayContext& ctx) {
  ctx.note("feeding: cake");
  auto cake = settledNear(ctx, "EV_Cake_PlateCkae2.png", kCakeHome, 3, 3);
  if (!cake) return false;
  return carry(ctx, *cake, kMouthAt - Vec2{15, 12}, 1.0,
               [&] { return seenNear(ctx, "EV_Cake_PlateCkae2.png", kMouthAt, 1).has_value(); });
}

bool juiceStep(PlayContext& ctx) {
  ctx.note("feeding: juice");
  int j = chooseWithTool(ctx, kJuice);
  if (j == 0) return false;
  const std::string glass = png("EV_UseItem", 4, j);
  auto at = settledNear(ctx, glass, kJuiceGlassHome, 3, 3);
  if (!at) return false;
  // The glass is drunk (it gives way to the close-up glass) once it reaches the mouth.
  return carry(ctx, *at, kMouthAt - Vec2{10, 10}, 1.0, [&] { return ctx.shown(glass).empty(); });
}

bool doneStep(PlayContext& ctx) { return ctx.waitForDoneButton("feeding: done button", 10); }

}  // namespace

bool playFeeding(PlayContext& ctx) {
  ctx.note("feeding: enter");
  if (!ctx.waitForScene("EatingView", 15)) return false;
  return playFeedingSteps(ctx, 1, kFeedingDoneStep);
}

bool playFeedingSteps(PlayContext& ctx, int first, int last) {
  return playStepsInOrder(ctx, first, last, &playFeedingStep);
}

bool playFeedingStep(PlayContext& ctx, int step) {
  switch (step) {
    case 1:
      return bowlStep(ctx);
    case 2:
      return treatStep(ctx);
    case 3:
      return foodStep(ctx);
    case 4:
      return spoonfulsStep(ctx);
    case 5:
      return ingredientsStep(ctx);
    case 6:
      return whiskStep(ctx);
    case 7:
      return batterStep(ctx);
    case 8:
      return bakeStep(ctx);
    case 9:
      return standStep(ctx);
    case 10:
      return feedCakeStep(ctx);
    case 11:
      return juiceStep(ctx);
    case kFeedingDoneStep:
      return doneStep(ctx);
    default:
      return false;
  }
}
