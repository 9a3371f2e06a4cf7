// The cake corner: laid over the kitchen when the cake tool is tapped. The child pours three
// ingredients into the mixing bowl, whisks them into batter, pours the batter onto the tray,
// bakes it in the oven and sets the baked cake down; then the corner closes itself and the cake
// waits on its plate in the kitchen.
#pragma once

#include <array>

#include "activities/feeding/feeding_tables.h"
#include "kit/activity.h"

namespace eng {
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace eng

// The cake corner's layer, with its own hint overlay and HUD (published in Cake_Hint and
// Cake_Setting). It is never a scene of its own and does not scale itself: it sits in the
// kitchen's layer, which it covers, and shares its fit scale. Its touch handlers are its own.
class CakeView : public kit::Activity {
 public:
  CakeView();
  static CakeView* create() { return eng::make<CakeView>(); }

  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;

  // Shows hint n on the corner's own overlay (1-3 ingredient n to the bowl, 4 whisking, 5 bowl
  // to tray, 6 the door, 7 tray to the oven, 8 the light, 9 tray to the stand).
  void ShowHint(int n);

  // --- Stage ------------------------------------------------------------------------------
  eng::Sprite* background = nullptr;
  eng::Sprite* ovenGlow = nullptr;
  eng::Sprite* ovenDoor = nullptr;
  eng::Sprite* ovenLight = nullptr;
  eng::Sprite* mixingBowl = nullptr;
  eng::Sprite* cakeWater = nullptr;
  eng::Sprite* cakeMix = nullptr;
  eng::Sprite* cakeWater2 = nullptr;
  eng::Sprite* cakeBatter = nullptr;
  std::array<eng::ParticleSystem*, feeding::kIngredientCount + 1> streams{};
  eng::Sprite* bowlFrontOverlay = nullptr;
  eng::Sprite* mixer = nullptr;
  std::array<eng::Sprite*, feeding::kIngredientCount + 1> ingredients{};
  std::array<eng::Sprite*, feeding::kIngredientCount + 1> pouringIngredients{};
  eng::Sprite* mixerTip = nullptr;
  eng::Sprite* cakeTray = nullptr;
  eng::Sprite* rawCake = nullptr;
  eng::Sprite* bakedCake = nullptr;
  eng::Sprite* pourAnim = nullptr;
  eng::Sprite* ovenSlot = nullptr;
  eng::Sprite* cakeStand = nullptr;
  eng::Sprite* bakeBarBack = nullptr;
  eng::ProgressTimer* bakeBar = nullptr;

  // --- State ------------------------------------------------------------------------------
  std::array<bool, feeding::kIngredientCount + 1> draggingIngredient{};
  bool draggingMixer = false;
  bool draggingBowl = false;
  bool draggingTray = false;
  bool baked = false;

 private:
  void moveIngredient(int i);
  void pourIngredient(int i);
  void whisk();
  void batterReady();
  void moveBowl();
  void pourBatter();
  bool ovenTouch();
  void moveTray();
  void trayInOven();
  void trayOnStand();
  void glide(eng::Vec2 from, eng::Vec2 to);
  void tapOn(eng::Node* n);
};
