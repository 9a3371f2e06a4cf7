/*
 * Maps a level index to a scene factory and the transition it enters with, and hands the built
 * scene to the director. The index is simply the position in one constant table, so the order of
 * its rows is the order of the levels.
 */
#include "app/level_order.h"

#include "activities/bath/bath_view.h"
#include "activities/coming_soon/coming_soon_view.h"
#include "activities/dressup/dressup_view.h"
#include "screens/level_screen.h"

using namespace eng;

namespace {

// Activities that are not built yet enter a placeholder that completes at once.
template <int Level>
Scene* placeholder() {
  // The level is a template argument because a table row holds a plain function pointer without
  // parameters.
  return ComingSoonView::createScene(Level);
}

const std::array<LevelEntry, kLevelCount> kLevelOrder = {{
    {"BathView", &BathView::createScene, TransitionKind::FadeBlack, 0.5f},
    {"DressupView", &DressupView::createScene, TransitionKind::CrossFade, 0.5f},
    {"EatingView", &placeholder<2>, TransitionKind::CrossFade, 0.5f},
    {"SalonView", &placeholder<3>, TransitionKind::CrossFade, 0.5f},
    {"CareView", &placeholder<4>, TransitionKind::CrossFade, 0.5f},
    {"DogHouseView", &placeholder<5>, TransitionKind::CrossFade, 0.5f},
    {"PlayingView", &placeholder<6>, TransitionKind::CrossFade, 0.5f},
    {"SurgeryView", &placeholder<7>, TransitionKind::CrossFade, 0.5f},
}};

}  // namespace

const std::array<LevelEntry, kLevelCount>& levelOrder() { return kLevelOrder; }

void enterLevel(int index) {
  // Checked before the table is read, because operator[] of std::array does no bounds check of its
  // own.
  if (index < 0 || index >= kLevelCount) return;
  const LevelEntry& e = kLevelOrder[size_t(index)];
  Director::get().replaceScene(e.create(), e.transition, e.duration);
}

void enterLevelSelect(TransitionKind kind, float duration) {
  Director::get().replaceScene(LevelScreen::createScene(), kind, duration);
}
