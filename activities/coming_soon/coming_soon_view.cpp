#include "activities/coming_soon/coming_soon_view.h"

#include <iterator>
#include <string>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "kit/sprite_factory.h"

using namespace eng;

namespace {

// The pair of globals each level's activity stores its overlay and HUD in.
struct Slots {
  Hand_Indication** hint;
  setting_panel** hud;
};

constexpr Slots kSlots[] = {
    {&Bath_hint, &Bath_Setting},       {&Dressup_Hint, &Dressup_Setting},
    {&Eating_Hint, &Eating_setting},   {&Salon_Hint, &Salon_Setting},
    {&Care_Hint, &Care_Setting},       {&DH_Hint, &DogHouse_Setting},
    {&Playing_Hint, &Playing_setting}, {&Surgery_hint, &Surgery_Setting},
};

const Slots* slotsOf(int level) {
  return level >= 0 && level < int(std::size(kSlots)) ? &kSlots[size_t(level)] : nullptr;
}

}  // namespace

Scene* ComingSoonView::createScene(int level) { return makeScene<ComingSoonView>(level); }

ComingSoonView::ComingSoonView(int level) : level_(level) {
  setName("ComingSoonView");
  hint_ = Hand_Indication::create();
  hud_ = setting_panel::create();
  if (const Slots* slots = slotsOf(level)) {
    *slots->hint = hint_;
    *slots->hud = hud_;
  }
  addChild(hint_, 50);
  addChild(hud_, 50);

  createSprite(this, "Level_BG.png", {568, 320}, 1, 1, 0);
  auto* card = createSprite(this, "LS_Level" + std::to_string(level) + ".png", {568, 330}, 1, 1, 1);
  card->runAction(act::forever(act::seq({act::scaleTo(0.8f, 1.04f), act::scaleTo(0.8f, 1.0f)})));

  registerInput();
  applyFitScale();
  hud_->levelComplete_Setting();
}

ComingSoonView::~ComingSoonView() {
  // A view of the same level built since keeps its own.
  if (const Slots* slots = slotsOf(level_)) {
    if (*slots->hint == hint_) *slots->hint = nullptr;
    if (*slots->hud == hud_) *slots->hud = nullptr;
  }
}
