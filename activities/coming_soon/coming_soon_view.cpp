/*
 * Builds a one-card level screen: the level number picks the pair of globals handed to the base,
 * then the picture, and the constructor itself signals completion.
 */
#include "activities/coming_soon/coming_soon_view.h"

#include <iterator>
#include <string>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "kit/sprite_factory.h"

using namespace eng;

namespace {

// The pair of globals each level's activity stores its overlay and HUD in.
constexpr kit::SharedPair kShared[] = {
    {&Bath_hint, &Bath_Setting},       {&Dressup_Hint, &Dressup_Setting},
    {&Eating_Hint, &Eating_setting},   {&Salon_Hint, &Salon_Setting},
    {&Care_Hint, &Care_Setting},       {&DH_Hint, &DogHouse_Setting},
    {&Playing_Hint, &Playing_setting}, {&Surgery_hint, &Surgery_Setting},
};

// Levels count from 0, so 7 gives the surgery pair; -1 or 8 gets an empty pair instead of reading
// outside the table.
kit::SharedPair sharedOf(int level) {
  return level >= 0 && level < int(std::size(kShared)) ? kShared[size_t(level)] : kit::SharedPair{};
}

}  // namespace

Scene* ComingSoonView::createScene(int level) { return makeScene<ComingSoonView>(level); }

ComingSoonView::ComingSoonView(int level)
    : kit::Activity("ComingSoonView", sharedOf(level)), level_(level) {
  createSprite(this, "Level_BG.png", {568, 320}, 1, 1, 0);
  auto* card = createSprite(this, "LS_Level" + std::to_string(level) + ".png", {568, 330}, 1, 1, 1);
  // Each swing lasts 0.8 s, so one full pulse takes 1.6 s.
  card->runAction(act::forever(act::seq({act::scaleTo(0.8f, 1.04f), act::scaleTo(0.8f, 1.0f)})));

  finishBuilding();
  completeQuietly();
}
