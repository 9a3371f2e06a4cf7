/*
 * Keeps the table that ties each level index to its scene, play script and transition, and answers
 * lookups by index or by name. installRoutes() hands the index-based functions to the routes along
 * with the front screens' factories, so entering a level by number ends in this table. Row order
 * is therefore level order.
 */
#include "game/levels.h"

#include "game/scene_pictures.h"

#include "activities/bath/bath_play.h"
#include "activities/bath/bath_view.h"
#include "activities/craft/craft_play.h"
#include "activities/craft/craft_view.h"
#include "activities/doghouse/doghouse_play.h"
#include "activities/doghouse/doghouse_view.h"
#include "activities/dressup/dressup_play.h"
#include "activities/dressup/dressup_view.h"
#include "activities/feeding/feeding_play.h"
#include "activities/feeding/feeding_view.h"
#include "activities/play/play_play.h"
#include "activities/play/play_view.h"
#include "activities/salon/salon_play.h"
#include "activities/salon/salon_view.h"
#include "activities/surgery/surgery_play.h"
#include "activities/surgery/surgery_view.h"
#include "activities/vet/vet_play.h"
#include "activities/vet/vet_view.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"

using namespace eng;

namespace game {

namespace {

// A new activity is one row here (and the includes of its view and play script above).
constexpr Level kLevels[] = {
    // scene name     scene factory              play script   entered through
    {"BathView", &BathView::createScene, &playBath, TransitionKind::FadeBlack, 0.5f},
    {"DressupView", &DressupView::createScene, &playDressup, TransitionKind::CrossFade, 0.5f},
    {"EatingView", &EatingView::createScene, &playFeeding, TransitionKind::CrossFade, 0.5f},
    {"SalonView", &SalonView::createScene, &playSalon, TransitionKind::CrossFade, 0.5f},
    {"CareView", &CareView::createScene, &playCare, TransitionKind::CrossFade, 0.5f},
    {"DogHouseView", &DogHouseView::createScene, &playDogHouse, TransitionKind::CrossFade, 0.5f},
    {"PlayingView", &PlayingView::createScene, &playPlaying, TransitionKind::CrossFade, 0.5f},
    {"SurgeryView", &SurgeryView::createScene, &playSurgery, TransitionKind::CrossFade, 0.5f},
};
// Adding or removing a row without changing kLevelCount stops the build. The index functions below
// rely on this, as they do no range check.
static_assert(std::size(kLevels) == kLevelCount, "one row per level index");

// Passes only the context on, giving the route a function that takes a single argument.
bool playCraftWithADog(PlayContext& ctx) { return playCraft(ctx); }

// The index must be from 0 to kLevelCount - 1. The row's scene name also selects the pictures
// passed along with the factory.
void enterRow(int index) {
  const Level& row = kLevels[size_t(index)];
  Director::get().enterScene(Director::Entry::Replace, row.create, scenePictures(row.sceneName),
                             row.transition, row.duration);
}

const char* levelScene(int index) { return kLevels[size_t(index)].sceneName; }

}  // namespace

// The span views the static table, so it stays valid for the whole run and copies nothing.
std::span<const Level> levels() { return kLevels; }

const Level* levelNamed(std::string_view sceneName) {
  // Iterating by reference matters: the returned address must point into the table, not at a loop
  // copy. Names are compared by content and must match exactly, including case.
  for (const Level& row : kLevels)
    if (sceneName == row.sceneName) return &row;
  return nullptr;
}

void installRoutes() {
  // These values are matched by position, so their order has to follow what setRoutes expects.
  setRoutes({&MainScreen::createScene, &LevelScreen::createScene, &enterRow,
             &CraftMackingView::createScene, &playCraftWithADog, &picturesOf, &levelScene});
}

}  // namespace game
