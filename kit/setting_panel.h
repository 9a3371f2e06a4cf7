// The level HUD every activity lays over its stage: home button with its exit popup, rate button
// behind the parental gate, the back key and the done button revealed on completion.
#pragma once

#include "kit/activity_layer.h"

namespace eng {
class Button;
class Menu;
class MenuItem;
class Sprite;
}  // namespace eng

// The heads-up layer of an activity. The activity builds it after its hint overlay, adds it to
// its root layer at z-order 50 and calls levelComplete_Setting once its last task is done.
class setting_panel : public ActivityLayer {
 public:
  setting_panel();
  static setting_panel* create() { return eng::make<setting_panel>(); }

  // The activity's task is finished: 1.5 s later the done button shows, glides out from under
  // the rate button to its place in 1.0 s and pulses until tapped. Acts once per HUD.
  void levelComplete_Setting();

  // The HUD's own controls (public so scenes and tests can drive them like a tap would).
  // Done button: next activity through the level order, or level select after the last one.
  // Acts at most once per HUD.
  void DoneAction();
  // Rate button: the parental gate in front of the store page.
  void InfoAction();
  // Home button: a short squeeze, then the exit popup.
  void levelAction();
  // Shows the exit popup.
  void replace_level();
  // A popup button released on: 101 Yes (back to level select), 102 No (close the popup).
  void ExitLayer(int tag);
  // Lets the back key open the exit popup (2 s after building).
  void KeyBackOn();
  void onKeyRealeased(eng::Key key) override;

  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;
  void onExit() override;

  // Corner points, from the design size and the horizontal edge margin.
  static eng::Vec2 topRight();
  static eng::Vec2 topLeft();
  static eng::Vec2 donePlace();

  // --- Pieces (the dress-up photo hides the three buttons while it draws) -------------------
  eng::MenuItem* doneButton() const { return doneButton_; }
  eng::MenuItem* rateButton() const { return rateButton_; }
  eng::MenuItem* homeButton() const { return homeButton_; }
  eng::Menu* doneMenu() const { return doneMenu_; }
  eng::Menu* rateMenu() const { return rateMenu_; }
  eng::Menu* homeMenu() const { return homeMenu_; }
  eng::Layer* exitPopup() const { return exitPopup_; }
  bool isExitPopupOpen() const;
  eng::Button* yesButton() const { return yes_; }
  eng::Button* noButton() const { return no_; }
  eng::Sprite* gateHolder() const { return gateHolder_; }
  eng::Vec2 lastTouch() const { return lastTouch_; }

 private:
  eng::MenuItem* doneButton_ = nullptr;
  eng::MenuItem* rateButton_ = nullptr;
  eng::MenuItem* homeButton_ = nullptr;
  eng::Menu* doneMenu_ = nullptr;
  eng::Menu* rateMenu_ = nullptr;
  eng::Menu* homeMenu_ = nullptr;
  eng::Layer* exitPopup_ = nullptr;
  eng::Button* yes_ = nullptr;
  eng::Button* no_ = nullptr;
  eng::Sprite* gateHolder_ = nullptr;
  eng::Vec2 lastTouch_;
  bool keyBackOn_ = false;
  bool completed_ = false;
  bool doneActed_ = false;
};
