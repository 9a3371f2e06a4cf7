// The first scene: title art and a loading bar that fills in five seconds.
#pragma once

#include "kit/activity_layer.h"

namespace eng {
class ProgressTimer;
class Sprite;
}  // namespace eng

// Shows the title and the loading bar, then hands over to the main menu; cannot be skipped.
class SplashScreen : public ActivityLayer {
 public:
  SplashScreen();
  static eng::Scene* createScene();

  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;

  eng::Sprite* background = nullptr;
  eng::Sprite* title = nullptr;
  eng::Sprite* barFrame = nullptr;
  eng::Sprite* caption = nullptr;
  eng::ProgressTimer* loadingBar = nullptr;
};
