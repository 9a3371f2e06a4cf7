/*
 * Builds three corner buttons and an exit popup, then turns taps and the back key into scene
 * changes. Two pieces of state outlive the HUD: whichLevel, which the done button moves on, and
 * isKeyBack, which is raised while the popup is open. The popup has no flag of its own, since its
 * scale, 0 or 1, says whether it is open. Completion has to come before the done button works,
 * because DoneAction refuses a tap while that button is hidden.
 */
#include "kit/setting_panel.h"

#include <string>

#include "app/globals.h"
#include "app/routes.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/platform/audio.h"
#include "engine/platform/url.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "kit/activity.h"
#include "kit/parental_gate.h"

using namespace eng;

namespace {

// The item sits at the menu's origin, so placing or moving the menu carries the item along. That
// leaves the item's own scale free for pulses and squeezes.
Menu* menuOf(MenuItem* item, Vec2 at) {
  auto* m = Menu::create({item});
  item->setPosition(0, 0);
  m->setPosition(at);
  return m;
}

}  // namespace

// The two right-hand points share one margin, so the done button's glide is 90 points at every
// gap. With mrXMaxGap 20, topRight is 35 from the right edge of the design area and donePlace 125.
Vec2 setting_panel::topRight() { return {kDesignWidth - 55 + mrXMaxGap, kDesignHeight - 70}; }
Vec2 setting_panel::topLeft() { return {55 - mrXMaxGap, kDesignHeight - 70}; }
Vec2 setting_panel::donePlace() { return {kDesignWidth - 145 + mrXMaxGap, kDesignHeight - 70}; }

setting_panel::setting_panel() {
  setName("setting_panel");

  // The done button waits hidden under the rate button until the activity is complete.
  doneButton_ = MenuItem::create("NextBtn.png", "NextBtn.png", [this](MenuItem*) { DoneAction(); });
  doneButton_->setVisible(false);
  doneMenu_ = menuOf(doneButton_, topRight());
  addChild(doneMenu_, 90);

  rateButton_ = MenuItem::create("Setting_Rate.png", {}, [this](MenuItem*) { InfoAction(); });
  rateMenu_ = menuOf(rateButton_, topRight());
  homeButton_ = MenuItem::create("Setting_Back.png", {}, [this](MenuItem*) { levelAction(); });
  homeMenu_ = menuOf(homeButton_, topLeft());
  addChild(homeMenu_, 98);
  addChild(rateMenu_, 99);

  // The exit popup, kept at scale 0 until it is asked for; its shades take every touch only
  // while it shows.
  exitPopup_ = Layer::create();
  exitPopup_->setScale(0);
  for (int i = 0; i < 3; ++i) {
    auto* shade = Sprite::create("Black_BG.png");
    shade->setPosition(568, 320);
    exitPopup_->addChild(shade);
    addTouchBlocker(shade);
  }
  auto* text = Button::create("ExiteLayer_TextLevel.png");
  text->setPosition(568, 200);
  text->setScale(0.8f);
  text->setZoomOnPress(false);
  exitPopup_->addChild(text);
  yes_ = Button::create("ExiteLayer_Yes.png");
  yes_->setPosition(488, 80);
  // One handler serves both buttons, and the tag is what tells ExitLayer which was released.
  yes_->setTag(101);
  no_ = Button::create("ExiteLayer_No.png");
  no_->setPosition(648, 80);
  no_->setTag(102);
  for (Button* b : {yes_, no_}) {
    b->setClickHandler([this](Button* btn) { ExitLayer(btn->tag()); });
    exitPopup_->addChild(b);
  }
  addChild(exitPopup_, 500);

  gateHolder_ = ParentalGate::createHolder();
  addChild(gateHolder_, 1000);

  registerInput(false);
  Enable_Touch();
  scheduleOnce([this](float) { KeyBackOn(); }, "KeyBackOn", 2.0f);
}

bool setting_panel::onTouchBegan(Touch* t) {
  lastTouch_ = toLocal(t->location());
  return true;
}

void setting_panel::onTouchMoved(Touch* t) { lastTouch_ = toLocal(t->location()); }

void setting_panel::onTouchEnded(Touch* t) { lastTouch_ = toLocal(t->location()); }

void setting_panel::levelComplete_Setting() {
  // A second call would send the event again and start a second reveal over the first.
  if (completed_) return;
  completed_ = true;
  Director::get().gameEvent("complete", std::to_string(whichLevel));
  // The done button leads on: the next scene's pictures are decoded while it shows.
  if (whichLevel + 1 > kLevelCount - 1)
    prefetchLevelSelect();
  else
    prefetchLevel(whichLevel + 1);
  // The glide runs on the menu and the pulse on the button, so DoneAction can stop the pulse
  // without cutting the glide short.
  runAction(act::seq({act::delay(1.5f), act::call([this] {
                        doneButton_->setVisible(true);
                        doneMenu_->runAction(act::easeBackOut(act::moveTo(1.0f, donePlace())));
                        doneButton_->runAction(act::forever(
                            act::seq({act::scaleTo(0.2f, 0.85f), act::scaleTo(0.2f, 1.0f)})));
                      })}));
}

void setting_panel::DoneAction() {
  // Its own flag, not only the delivery switch: the next scene's HUD switches delivery on again
  // before the transition starts.
  if (!doneButton_->isVisible() || doneActed_) return;
  doneActed_ = true;
  Tap_Sound();
  // The endless pulse has to go first, or it would fight the closing squeeze over the button's
  // scale.
  doneButton_->stopAllActions();
  doneButton_->runAction(act::seq({act::scaleTo(0.2f, 0.85f), act::scaleTo(0.2f, 1.0f)}));
  // The test below matches the prefetch test in levelComplete_Setting, only made after the
  // increment. With kLevelCount 12, level 10 becomes 11 and is entered; level 11 becomes 12, wraps
  // to 0 and leads to level select.
  ++whichLevel;
  Disable_Touch();
  if (whichLevel > kLevelCount - 1) {
    whichLevel = 0;
    enterLevelSelect(TransitionKind::CrossFade, 0.5f);
  } else {
    enterLevel(whichLevel);
  }
}

void setting_panel::InfoAction() {
  Tap_Sound();
  gateHolder_->setTag(1);
  ParentalGate::LCREATE_CHECK(gateHolder_, [](int tag) {
    if (tag == 1) Director::get().url().open(BISCUIT_STORE_URL);
  });
}

void setting_panel::levelAction() {
  Director::get().audio().stopAllEffects();
  Tap_Sound();
  TouchMethod(0.3f);
  // A squeeze still running means the scale is off its resting value; reading it now would make
  // the button settle at the wrong size. The tap sound has already played by then.
  if (homeButton_->numberOfRunningActions() != 0) return;
  float sx = homeButton_->scaleX(), sy = homeButton_->scaleY();
  homeButton_->runAction(
      act::seq({act::scaleTo(0.1f, sx - 0.2f, sy - 0.2f), act::scaleTo(0.1f, sx, sy),
                act::call([this] { replace_level(); })}));
}

void setting_panel::replace_level() {
  exitPopup_->setScale(1);
  isKeyBack = true;
}

// Both axes must be non-zero, so code that hides or shows the popup has to do it through its
// scale.
bool setting_panel::isExitPopupOpen() const {
  return exitPopup_->scaleX() != 0.0f && exitPopup_->scaleY() != 0.0f;
}

void setting_panel::ExitLayer(int tag) {
  if (tag == 102) {
    isKeyBack = false;
    Tap_Sound();
    exitPopup_->setScale(0);
  } else if (tag == 101) {
    Tap_Sound();
    exitPopup_->setScale(0);
    isKeyBack = false;
    Audio& audio = Director::get().audio();
    audio.stopMusic();
    audio.playMusic("Main_Screen_BGM.mp3", true);
    enterLevelSelect(TransitionKind::FadeBlack, 1.0f);
  }
}

void setting_panel::KeyBackOn() { keyBackOn_ = true; }

void setting_panel::onKeyRealeased(Key key) {
  // isKeyBack is already raised while the popup shows, so a second back press neither reopens nor
  // closes it; that takes Yes or No.
  if (key != Key::Back || !keyBackOn_ || isKeyBack) return;
  // An activity covered by another keeps its popup shut: the covering one's HUD has the key.
  if (auto* owner = dynamic_cast<const kit::Activity*>(parent()); owner && owner->isCovered())
    return;
  isKeyBack = true;
  exitPopup_->setScale(1);
}

// Runs before the base class's exit. With the popup shut, isKeyBack is left as it stands.
void setting_panel::onExit() {
  // A HUD that goes away with its popup open must not leave the back key ignored for ever.
  if (isExitPopupOpen()) isKeyBack = false;
  ActivityLayer::onExit();
}
