#include "activities/craft/craft_play.h"

#include <optional>
#include <string>

#include "activities/craft/craft_tables.h"

using namespace eng;
using namespace craft;

namespace {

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
  // The icon is lit and on screen (the tool panel waits off to the right before it slides in).
  auto onScreen = [&] {
    auto c = p.whereIs(icon(l));
    return c && c->x < 1136 && lit(p, icon(l));
  };
  if (!p.waitFor(onScreen, 5)) return false;
  auto at = p.waitSettled(icon(l), 3);
  if (!at) return false;
  p.tap(*at);
  p.note("craft: choose from list " + std::to_string(l));
  p.wait(1.8);  // the list scrolls to its top
  for (int j = 1; j <= kItemCount; ++j) {
    if (Node* n = p.reachable(thumb(animal, l, j))) {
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
  // The choice has dropped in and finished growing.
  auto at = p.waitSettled(choice, 5);
  if (!at) return false;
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
  // The camera pulses in place once it has slid in; its centre stays put.
  auto camera = p.waitSettled("camera.png", 3, true);
  if (!camera) return false;
  p.tap(*camera);
  p.note("craft: back to the play scene");
  return p.waitFor([&] { return p.sceneName() != "CraftMackingView"; }, 3);
}
