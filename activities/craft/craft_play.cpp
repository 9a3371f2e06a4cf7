#include "activities/craft/craft_play.h"

#include <optional>
#include <string>

#include "activities/craft/craft_tables.h"
#include "engine/ui/scroll_view.h"

using namespace eng;
using namespace craft;

namespace {

// The centre of the first node showing the picture once it has stayed put for a few frames.
std::optional<Vec2> waitStill(PlayContext& p, const std::string& picture, double timeout) {
  std::optional<Vec2> last;
  int still = 0;
  bool ok = p.waitFor(
      [&] {
        auto now = p.whereIs(picture);
        still = (now && last && now->distance(*last) < 0.01f) ? still + 1 : 0;
        last = now;
        return still >= 6;
      },
      timeout);
  return ok ? last : std::nullopt;
}

// Whether a node showing the picture is lit (a dimmed icon cannot be used yet).
bool lit(const PlayContext& p, const std::string& picture) {
  for (Node* n : p.shown(picture))
    if (n->opacity() == 255) return true;
  return false;
}

std::string icon(int k) { return "Craft_MainIcon" + std::to_string(k) + ".png"; }
std::string thumb(int animal, int l, int j) {
  return std::string("Craft_ThumbItem_") + (animal == kAnimalDog ? "Dog" : "Cat") +
         std::to_string(l) + "_" + std::to_string(j) + ".png";
}

// Opens list l with its main icon and chooses the first thumbnail the list shows at rest.
bool choose(PlayContext& p, int animal, int l) {
  p.note("craft: open list " + std::to_string(l));
  if (!p.waitFor([&] { return lit(p, icon(l)); }, 5)) return false;
  auto at = waitStill(p, icon(l), 3);
  if (!at) return false;
  p.tap(*at);
  p.note("craft: choose from list " + std::to_string(l));
  p.wait(1.8);  // the list scrolls to its top
  for (int j = 1; j <= kItemCount; ++j) {
    for (Node* n : p.shown(thumb(animal, l, j))) {
      Size s = n->contentSize();
      if (!visibleThroughScrollViews(n, n->toWorld({s.width / 2, s.height / 2}))) continue;
      p.tap(PlayContext::centreOf(n));
      p.wait(0.4);
      return true;
    }
  }
  return false;
}

// One fold: the finger goes down where the hand's glide starts and swipes on in its direction
// until the fold has surely passed its threshold.
void swipe(PlayContext& p, const Swipe& hint) {
  Vec2 dir = hint.to - hint.from;
  const float dy = dir.y < 0 ? -dir.y : dir.y;
  const Vec2 to = hint.from + dir * (200.0f / dy);
  p.dragTo(hint.from, to, 0.4);
  p.up(to);
  p.wait(0.3);
}

}  // namespace

bool playCraft(PlayContext& p, int animal) {
  p.note("craft: waiting for the scene");
  if (!p.waitForScene("CraftMackingView")) return false;

  p.note("craft: choose the animal");
  const std::string choice = "Craft_Selection_Thumb" + std::to_string(animal) + ".png";
  auto at = waitStill(p, choice, 5);
  if (!at) return false;
  p.wait(0.4);  // the choice finishes growing
  if (!(at = p.whereIs(choice))) return false;
  p.tap(*at);

  if (!choose(p, animal, 1)) return false;

  p.note("craft: fold the paper");
  const auto& swipes = animal == kAnimalDog ? kDogSwipes : kCatSwipes;
  for (int n = 1; n <= 4; ++n) swipe(p, swipes[size_t(n)]);
  if (animal == kAnimalCat) {
    p.note("craft: tap the folded cat");
    p.wait(1.2);  // the paper settles before it can be tapped
    auto paper = p.whereIs("Craft_UseItem_Cat1_1_4.png");
    for (int j = 2; !paper && j <= kItemCount; ++j)
      paper = p.whereIs("Craft_UseItem_Cat1_" + std::to_string(j) + "_4.png");
    if (!paper) return false;
    p.tap(*paper);
  }

  if (!choose(p, animal, 2) || !choose(p, animal, 3)) return false;

  p.note("craft: take the picture");
  auto camera = waitStill(p, "camera.png", 3);
  // The camera pulses in place once it has slid in; its centre stays put.
  if (!camera) return false;
  p.tap(*camera);
  p.note("craft: back to the play scene");
  return p.waitFor([&] { return p.sceneName() != "CraftMackingView"; }, 3);
}
