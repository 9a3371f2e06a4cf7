// The game's shared state: fit factors, switches, the current level and each activity's
// overlay and HUD (non-owning pointers; the activity's root layer owns both).
#pragma once

#include "engine/core/math.h"

class Hand_Indication;
class setting_panel;

// Window size in pixels, recorded at start-up before the design resolution is applied.
extern eng::Size SCREEN_SIZE;
// Fit factors that every scene's root layer applies about (568, 320).
extern float mrXscale;
extern float mrYscale;
// Edge bands, in design points, that lie outside the canvas but on screen.
extern float mrXMaxGap;
extern float mrYMaxGap;
// Sound-effects and music switches: 1 on, 0 off.
extern int sound;
extern int Music;
// Index of the current activity, 0 to 7.
extern int whichLevel;
// True while a HUD's exit popup is open; the back key is ignored then.
extern bool isKeyBack;
// Play activity progress: [1] painting saved, [2] craft saved.
extern bool PlayingActivityCounr[5];
// Host reports (stored only).
extern bool canShowUnityAdsIOS;
extern bool canShowCBAdsIOS;

extern Hand_Indication* Bath_hint;
extern setting_panel* Bath_Setting;
extern Hand_Indication* Dressup_Hint;
extern setting_panel* Dressup_Setting;
extern Hand_Indication* Eating_Hint;
extern setting_panel* Eating_setting;
// The feeding activity's cake corner has an overlay and a HUD of its own.
extern Hand_Indication* Cake_Hint;
extern setting_panel* Cake_Setting;
extern Hand_Indication* Salon_Hint;
extern setting_panel* Salon_Setting;
extern Hand_Indication* Care_Hint;
extern setting_panel* Care_Setting;
extern Hand_Indication* DH_Hint;
extern setting_panel* DogHouse_Setting;
extern Hand_Indication* Playing_Hint;
extern setting_panel* Playing_setting;
extern Hand_Indication* Surgery_hint;
extern setting_panel* Surgery_Setting;
extern Hand_Indication* Craft_Hint;
extern setting_panel* Craft_setting;

// Computes the fit factors and edge margins for a window of w x h pixels.
void computeFitFactors(float w, float h);
// Puts every global back to its start value (tests).
void resetGlobals();
