/*
 * Defines the state shared across the game, with one function that derives the scale factors and
 * gaps from a screen size and another that restores the starting values.
 */
#include "app/globals.h"

eng::Size SCREEN_SIZE;
float mrXscale = 1.0f;
float mrYscale = 1.0f;
float mrXMaxGap = 0;
float mrYMaxGap = 0;
int sound = 0;
int Music = 0;
int whichLevel = 0;
bool isKeyBack = false;
bool PlayingActivityCounr[5] = {};
bool canShowUnityAdsIOS = false;
bool canShowCBAdsIOS = false;

Hand_Indication* Bath_hint = nullptr;
setting_panel* Bath_Setting = nullptr;
Hand_Indication* Dressup_Hint = nullptr;
setting_panel* Dressup_Setting = nullptr;
Hand_Indication* Eating_Hint = nullptr;
setting_panel* Eating_setting = nullptr;
Hand_Indication* Cake_Hint = nullptr;
setting_panel* Cake_Setting = nullptr;
Hand_Indication* Salon_Hint = nullptr;
setting_panel* Salon_Setting = nullptr;
Hand_Indication* Care_Hint = nullptr;
setting_panel* Care_Setting = nullptr;
Hand_Indication* DH_Hint = nullptr;
setting_panel* DogHouse_Setting = nullptr;
Hand_Indication* Playing_Hint = nullptr;
setting_panel* Playing_setting = nullptr;
Hand_Indication* Surgery_hint = nullptr;
setting_panel* Surgery_Setting = nullptr;
Hand_Indication* Craft_Hint = nullptr;
setting_panel* Craft_setting = nullptr;

// Both sizes must be above 0, as each ends up in a divisor. At 1024 by 768, x is 1.33125, so
// mrYscale is about 0.751 and mrYMaxGap 106. At 1280 by 640, x and mrXscale are 0.8875 and
// mrXMaxGap is 72.
void computeFitFactors(float w, float h) {
  mrXscale = 1.0f;
  mrYscale = 1.0f;
  // The design aspect ratio divided by the screen's: above 1 the screen is narrower.
  float x = (1136.0f * h) / (640.0f * w);
  if (x > 1.0f) {
    mrYscale = 1.0f / x;
    mrXscale = 1.0f;
  } else {
    mrXscale = x;
  }
  mrXMaxGap = 1136.0f * (1.0f / mrXscale - 1.0f) * 0.5f;
  mrYMaxGap = 640.0f * (1.0f / mrYscale - 1.0f) * 0.5f;
}

// Only the plain values are reset; the hint and setting pointers keep what they hold.
void resetGlobals() {
  SCREEN_SIZE = {};
  mrXscale = mrYscale = 1.0f;
  mrXMaxGap = mrYMaxGap = 0;
  sound = Music = 0;
  whichLevel = 0;
  isKeyBack = false;
  for (bool& b : PlayingActivityCounr) b = false;
  canShowUnityAdsIOS = canShowCBAdsIOS = false;
}
