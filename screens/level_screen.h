// Level select: a dragged strip of eight activity cards that snaps to the card in the middle.
#pragma once

#include <array>

#include "kit/activity_layer.h"

namespace eng {
class Button;
class Sprite;
}  // namespace eng

// The level-select root layer.
class LevelScreen : public ActivityLayer {
 public:
  LevelScreen();
  static eng::Scene* createScene();

  void update(float dt) override;
  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;
  void onKeyRealeased(eng::Key key) override;

  // A card's play button released on.
  void OnButtonClick(eng::Button* button);
  // Switches to the level music and enters the activity of whichLevel.
  static void ReplaceView();
  void homeAction();

  eng::Sprite* background = nullptr;
  eng::Layer* strip = nullptr;
  std::array<eng::Sprite*, 8> cards{};
  std::array<eng::Button*, 8> playButtons{};
  eng::Button* homeButton = nullptr;

 private:
  bool leaving_ = false;
};
