// The salon's fixed data: the tool strip, the item panel and its three lists, the puppy and its
// hair tufts, the trimmer, the colour wheel and its colour table, and the scene's timings.
// Arrays indexed by tool, list, item or tuft number start at 1 (index 0 unused).
#pragma once

#include <array>
#include <cmath>

#include "engine/core/math.h"

namespace salon {

constexpr int kToolCount = 4;
constexpr int kListCount = 3;
constexpr int kItemCount = 10;
constexpr int kTuftCount = 5;

// The four tools, numbered as their buttons stand in the strip from the top.
enum Tool : int { kEyes = 1, kFaceItem = 2, kTrimmer = 3, kHairstyle = 4 };

// The list each item tool uses (tool 3 has none), and the tool of each list.
constexpr int listOf(int tool) {
  return tool == kEyes ? 1 : tool == kFaceItem ? 2 : tool == kHairstyle ? 3 : 0;
}

// Item list layout, indexed by list: the inner container's height, the y the rows count down
// from and the distance between rows.
constexpr std::array<int, kListCount + 1> kListInnerHeight = {0, 883, 883, 1250};
constexpr std::array<int, kListCount + 1> kListTopY = {0, 933, 933, 1350};
constexpr std::array<int, kListCount + 1> kListSpacing = {0, 90, 90, 130};

// Opacity marks of the tool buttons and the trimmer: 255 usable, 254 locked or spent.
constexpr int kUsable = 255;
constexpr int kSpent = 254;

// --- Stage ---------------------------------------------------------------------------------
constexpr eng::Vec2 kCentre{568, 320};

// The colour wheel and the fixed pointer beside it (both hidden until the hairstyle mode).
constexpr eng::Vec2 kWheelAt{940, 241};
constexpr float kWheelScale = 0.9f;
constexpr eng::Vec2 kSelectorAt{802, 243};

// The tool strip: a 500 x 392 window placed by its lower-left corner, holding the buttons on a
// 500 x 527 inner container; button k rests at (63, 461 - 130 (k - 1)) and waits 1200 further
// right until it slides in.
constexpr eng::Vec2 kStripAt{970, 56};
constexpr eng::Size kStripSize{500, 392};
constexpr eng::Size kStripInnerSize{500, 527};
constexpr float kToolX = 63;
constexpr float kToolTopY = 461;
constexpr float kToolSpacing = 130;
constexpr float kToolWaitX = 1263;
constexpr eng::Vec2 toolPlace(int k) { return {kToolX, kToolTopY - kToolSpacing * float(k - 1)}; }
// The hairstyle mode pushes every button this far out of the strip's window and back.
constexpr float kStripEmptyDx = 1200;

// The item panel: collapsed flat (y scale 0) until a tool opens it; moved right by 100 points
// in the hairstyle mode. Its lists and done button are placed in the panel's own space.
constexpr eng::Vec2 kPanelAt{915, 256};
constexpr eng::Vec2 kPanelHairAt{1015, 256};
constexpr eng::Vec2 kListAt{0, 16};
constexpr eng::Size kListSize{140, 345};
constexpr float kThumbX = 60;
constexpr eng::Vec2 kPanelDoneAt{11, 361};
constexpr eng::Vec2 thumbPlace(int list, int j) {
  return {kThumbX, float(kListTopY[size_t(list)]) - float(kListSpacing[size_t(list)]) * float(j)};
}

// The arrow that points at the tool strip.
constexpr eng::Vec2 kToolArrowAt{957, 383};
constexpr int kToolArrowRotation = -90;
constexpr float kToolArrowScale = 0.8f;

// The puppy (the dress-up character) and what it wears, in the order they are created.
enum Part : int {
  kShadow,
  kBody,
  kWhitePart,
  kEyeBall,
  kFace,
  kWorn,
  kHair,
  kHairOverlay,
  kPartCount
};

// One sprite of the puppy: its starting picture, place, z-order and visibility.
struct PartSpec {
  const char* file;
  eng::Vec2 position;
  int z;
  bool visible;
};

constexpr std::array<PartSpec, kPartCount> kParts = {{
    {"Dressup_CharShadow.png", {591, 95}, 0, true},
    {"Dressup_CharBody.png", {588, 156}, 0, true},
    {"Dressup_CharWhitePart.png", {549, 265}, 0, true},
    {"Dressup_CharEyeBall.png", {550, 268}, 0, true},
    {"Dressup_CharFace.png", {552, 277}, 1, true},
    {"SV_UseItem2_1.png", {550, 276}, 1, false},
    {"SV_UseItem3_2.png", {561, 352}, 1, false},
    {"SV_UseItem3_2_1.png", {561, 352}, 1, false},
}};
constexpr int kHairOverlayOpacity = 150;

// The character layer waits off screen to the left, anchored at its bottom centre.
constexpr eng::Vec2 kCharacterStart{-900, 0};
constexpr eng::Vec2 kCharacterAnchor{0.5f, 0};

// The hair tufts and the trimming sparks over each.
constexpr std::array<eng::Vec2, kTuftCount + 1> kTuftAt = {
    {{0, 0}, {468, 247}, {635, 244}, {552, 367}, {447, 354}, {658, 348}}};
constexpr std::array<eng::Vec2, kTuftCount + 1> kSparkAt = {
    {{0, 0}, {451, 263}, {648, 256}, {550, 372}, {452, 351}, {659, 352}}};

// The trimmer waits off screen to the left, rests at kTrimmerRest while usable; its cutting tip
// is a hidden hit box that follows the finger at an offset.
constexpr eng::Vec2 kTrimmerWait{-800, 153};
constexpr eng::Vec2 kTrimmerRest{216, 153};
constexpr eng::Vec2 kTipOffset{30, 30};
constexpr float kTipScale = 0.5f;
constexpr eng::Vec2 kTrimmerLeave{-1200, 0};

// Trimming: each qualifying move takes this much opacity off a tuft; a tuft above kTuftAlive
// can still be cut, and one that falls below kTuftGoneBelow is gone (opacity 0).
constexpr int kTrimStep = 4;
constexpr int kTuftAlive = 12;
constexpr int kTuftGoneBelow = 15;

// --- Colour wheel ----------------------------------------------------------------------------
// Entry n tints the hairstyle when the wheel rests at 15n degrees (or 15n - 360).
constexpr int kWheelStops = 24;
constexpr float kWheelStep = 15;
constexpr std::array<eng::Color3B, kWheelStops> kWheelColours = {{
    {25, 204, 27}, {2, 255, 128}, {7, 235, 190}, {1, 255, 255}, {0, 191, 255}, {2, 127, 255},
    {13, 63, 255}, {15, 2, 255},  {64, 0, 255},  {128, 0, 255}, {192, 0, 255}, {255, 1, 255},
    {255, 0, 191}, {255, 0, 127}, {219, 5, 54},  {255, 10, 0},  {255, 64, 1},  {255, 128, 0},
    {255, 192, 1}, {254, 255, 0}, {191, 255, 3}, {127, 255, 0}, {63, 255, 1},  {9, 235, 1},
}};

// Where a released wheel comes to rest: the stored rotation `to`, the colour entry, and `via`,
// the equivalent angle the short snapping turn heads for before the rotation is set to `to`
// (360 or -360 for the bands that wrap round to 0). None when the wheel stays as it is.
struct WheelSnap {
  bool turns;
  float to;
  float via;
  int entry;
};

inline WheelSnap wheelSnap(float r) {
  if (r > 1 && r <= 15) return {true, 0, 0, 0};
  if (r > 15 && r <= 360) {
    int n = int(std::ceil(r / kWheelStep)) - 1;  // 15n < r <= 15(n + 1)
    return {true, kWheelStep * float(n), kWheelStep * float(n), n};
  }
  if (r > 360 && r <= 375) return {true, 0, 360, 0};
  if (r >= -345 && r < 0) {
    int m = int(std::ceil(-r / kWheelStep)) - 1;  // -15(m + 1) <= r < -15m
    float to = -kWheelStep * float(m + 1);
    return {true, to, to, kWheelStops - 1 - m};
  }
  if (r >= -360 && r < -345) return {true, 0, -360, 0};
  return {false, r, r, -1};
}

// The touch angle around the wheel, in degrees: atan2 of the x difference over the y difference.
constexpr float kDegreesPerRadian = 57.29578f;

// --- Timings, in seconds ---------------------------------------------------------------------
constexpr float kStripScrollDelay = 1.5f;
constexpr float kStripScrollUp = 1.0f;
constexpr float kStripScrollDown = 1.0f;
constexpr float kToolDelayStep = 0.2f;  // button k starts sliding in after k times this
constexpr float kToolSlide = 0.5f;
constexpr float kArrowAfterSlide = 2.0f;
constexpr float kCharacterDelay = 1.0f;
constexpr float kCharacterSlide = 0.7f;
constexpr float kBreathe = 1.0f;  // to 0.98 and back, each way
constexpr float kBreatheScale = 0.98f;
constexpr float kPulseHalf = 0.2f;  // a selected tool, item or the resting trimmer
constexpr float kPulseScale = 0.85f;
constexpr float kPanelOpen = 0.2f;
constexpr float kListToBottom = 1.0f;
constexpr float kListToTop = 1.5f;
constexpr float kWheelOpenSpin = 260;
constexpr float kWheelOpenSpinTime = 2.0f;
constexpr float kWheelSnapTime = 0.2f;
constexpr float kStripBackDelayStep = 0.15f;  // closing the hairstyle mode: button i after i x this
constexpr float kStripBack = 0.5f;
constexpr float kFlight = 0.3f;
constexpr float kQuietAfterItem = 0.3f;
constexpr float kItemBurstDelay = 0.2f;
constexpr float kPhaseBurstDelay = 1.0f;
constexpr float kTrimmerEnter = 1.0f;
constexpr float kTrimmerLeaveDelay = 0.2f;
constexpr float kTrimmerLeaveTime = 1.0f;
constexpr float kTrimEffectsEvery = 1.0f;  // sparks and the buzzing frames at most this often
constexpr float kSparkDuration = 1.0f;
constexpr float kTrimmerFrame = 0.2f;
constexpr int kTrimmerFrameRepeats = 10;

}  // namespace salon
