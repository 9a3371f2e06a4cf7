// The title scene: the puppy jumps in, the title drops, the play button pops up and the icons
// slide in; sound and music switches, grown-up buttons behind the parental gate, and an exit
// question on the back key.
#pragma once

#include "kit/activity_layer.h"

namespace eng {
class Button;
class ParticleSystem;
class Sprite;
}  // namespace eng

// The main menu's root layer.
class MainScreen : public ActivityLayer {
 public:
  MainScreen();
  static eng::Scene* createScene();

  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;
  void onKeyRealeased(eng::Key key) override;

  void Sound_On_Off_Method();
  void Music_On_Off_Method();
  // A popup button released on: 101 Yes ends the game, 102 No closes the popup.
  void ExitLayer(int tag);
  void ReplaceScene();
  // Opens the parental gate for the protected action tag (1 store, 2 more games, 3 privacy).
  void openGate(int tag);
  // Performs the protected action after a right answer.
  static void protectedAction(int tag);

  eng::Sprite* sky = nullptr;
  eng::Sprite* puppy = nullptr;
  eng::Sprite* shadow = nullptr;
  eng::Sprite* playButton = nullptr;
  eng::Sprite* title = nullptr;
  eng::Sprite* soundIcon = nullptr;
  eng::Sprite* moreIcon = nullptr;
  eng::Sprite* musicIcon = nullptr;
  eng::Sprite* rateIcon = nullptr;
  eng::Sprite* privacyIcon = nullptr;
  eng::ParticleSystem* playParticle = nullptr;
  eng::Layer* exitPopup = nullptr;
  eng::Sprite* gateHolder = nullptr;

 private:
  void pulse(eng::Node* icon);
};
