#include "activities/coming_soon/coming_soon_view.h"

#include <string>

#include "engine/actions/actions.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "kit/sprite_factory.h"

using namespace eng;

Scene* ComingSoonView::createScene(int level) { return makeScene<ComingSoonView>(level); }

ComingSoonView::ComingSoonView(int level) : level_(level) {
  setName("ComingSoonView");
  hint_ = Hand_Indication::create();
  addChild(hint_, 50);
  hud_ = setting_panel::create();
  addChild(hud_, 50);

  createSprite(this, "Level_BG.png", {568, 320}, 1, 1, 0);
  auto* card = createSprite(this, "LS_Level" + std::to_string(level) + ".png", {568, 330}, 1, 1, 1);
  card->runAction(act::forever(act::seq({act::scaleTo(0.8f, 1.04f), act::scaleTo(0.8f, 1.0f)})));

  registerInput();
  applyFitScale();
  hud_->levelComplete_Setting();
}
