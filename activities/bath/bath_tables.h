// The bath's fixed data: the tool column's table (tool 1 first), per-tool arrays indexed by tool
// number (1 to 8, index 0 unused), the places of everything on the stage, and the counts and
// timings of its rub steps.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "kit/progress_meter.h"
#include "kit/rub_targets.h"
#include "kit/tool_tray.h"

namespace bath {

constexpr int kToolCount = 8;

// The eight tools, numbered as the buttons are enabled.
enum Tool : int {
  kSoap = 1,
  kSponge = 2,
  kFirstShower = 3,
  kToys = 4,
  kShampoo = 5,
  kSecondShower = 6,
  kTowel = 7,
  kDryer = 8,
};

// The tool column: slots 1 to 3 at the right edge, top first.
constexpr std::array<eng::Vec2, 3> kSlots = {{{1036, 382}, {1036, 252}, {1036, 123}}};

// Buttons wait this far right of their slot until they slide in.
constexpr float kOffScreenDx = 900;
constexpr float kSlideInTime = 0.6f;

constexpr kit::TrayLook kTrayLook = {.button = "BV_PanelBtn1.png",
                                     .pressed = "BV_PanelBtn2.png",
                                     .badgeAt = {105, 35},
                                     .heldZ = 10,
                                     .awayDx = kOffScreenDx,
                                     .slideTime = kSlideInTime};

// The eight tools in their groups (the toys' held picture is never shown; the showers' held
// pictures are the shower heads). Rub sounds are throttled; the showers and the dryer loop
// their own sound instead.
constexpr kit::ToolDef kTools[kToolCount] = {
    {.icon = "BV_ToolImg1.png",
     .held = "BV_UseTool1.png",
     .slot = 1,
     .group = 1,
     .rubSound = "sponge rub.mp3",
     .rubThrottle = 1.28f},
    {.icon = "BV_ToolImg2.png",
     .held = "BV_UseTool2.png",
     .slot = 2,
     .group = 1,
     .rubSound = "sponge rub.mp3",
     .rubThrottle = 1.28f},
    {.icon = "BV_ToolImg3.png",
     .held = "BV_UseTool3.png",
     .slot = 3,
     .group = 1,
     .spentOnPress = true},
    {.icon = "BV_ToolImg4.png",
     .held = "BV_UseTool4.png",
     .slot = 1,
     .group = 2,
     .spentOnPress = true},
    {.icon = "BV_ToolImg5.png",
     .held = "BV_UseTool5.png",
     .slot = 2,
     .group = 2,
     .rubSound = "sponge rub.mp3",
     .rubThrottle = 1.28f},
    {.icon = "BV_ToolImg3.png",
     .held = "BV_UseTool3.png",
     .slot = 3,
     .group = 2,
     .spentOnPress = true},
    {.icon = "BV_ToolImg6.png",
     .held = "BV_UseTool6.png",
     .slot = 1,
     .group = 3,
     .rubSound = "towel rub.mp3",
     .rubThrottle = 0.79f},
    {.icon = "BV_ToolImg7.png", .held = "BV_UseTool7.png", .slot = 2, .group = 3},
};

// Home position of each tool's button.
constexpr eng::Vec2 toolSlot(int tool) { return kSlots[size_t(kTools[size_t(tool - 1)].slot - 1)]; }

// The first group slides in from 1.0 s, 0.3 s apart.
constexpr float kFirstGroupDelay = 1.0f, kFirstGroupGap = 0.3f;

// The ten steps in order, as the view's step table, the play script and the tests name them.
constexpr int kStepCount = 10;
constexpr std::array<const char*, kStepCount> kStepNames = {
    "soap",    "sponge",       "first rinse",    "germs", "toys",
    "shampoo", "second rinse", "out of the tub", "towel", "dryer"};

// How many targets (or, for the dryer, contacts) finish each tool's step; 0 = no rub step.
// The shampoo step finishes at its 6th of 8 bubbles.
constexpr std::array<int, kToolCount + 1> kFinishCount = {0, 7, 7, 7, 0, 6, 8, 6, 251};

// The showers wash where the water lands: this far below the finger.
constexpr std::array<float, kToolCount + 1> kShowerReach = {0, 0, 0, 120, 0, 0, 140, 0, 0};

// Where each rinse's hint shows the water going, over the bubbles it washes (layer space; the
// sponge's bubbles for the first rinse, the shampoo's on the head for the second). The hand
// glides where the head must be held for that: the shower's reach above these points.
constexpr std::array<eng::Vec2, 3> kFirstRinseWater = {{{414, 270}, {530, 374}, {649, 284}}};
constexpr std::array<eng::Vec2, 3> kSecondRinseWater = {{{478, 350}, {543, 380}, {608, 351}}};

// The shower head's picture, big enough to take at a glance. Its spray comes out of the
// nozzle at the bottom middle, this far below the head's centre (the head pulses around it).
constexpr eng::Size kHeadSize{180, 140};
constexpr float kSprayBelowCentre = 55;
constexpr eng::Vec2 kSprayAt{kHeadSize.width / 2, kHeadSize.height / 2 - kSprayBelowCentre};

// Shower heads: parked above the screen, working place, and where they leave to.
constexpr eng::Vec2 kHeadParked{526, 1870};
constexpr eng::Vec2 kHeadWorking{526, 570};
constexpr eng::Vec2 kHeadGone{526, 1770};
// The head follows the finger up only while the finger is above this height.
constexpr float kHeadFollowAbove = 560;
constexpr float kHeadLift = 40;

// Opacity marks: 255 usable, 254 waiting or spent.
constexpr int kEnabled = kit::kUsable;
constexpr int kWaiting = kit::kUnusable;

// One contact's change of a target's opacity, and the thresholds of full and empty.
constexpr int kRubStep = 6;
constexpr int kRaiseFullAbove = 250;
constexpr int kWashEmptyBelow = 12;
constexpr kit::RubRule kRubRule{kRubStep, kRaiseFullAbove, kWashEmptyBelow};

// Progress bar and star.
constexpr eng::Vec2 kStarStart{532, 520};
constexpr float kStarEndX = 829;
constexpr kit::MeterLook kMeterLook = {"BV_ProgressBack.png",
                                       "BV_ProgressFront.png",
                                       "BV_ProgressStar.png",
                                       {536, 514},
                                       {535, 515},
                                       kStarStart,
                                       kStarEndX};
constexpr float kRubPercent = 0.33f, kRubStarDx = 0.98f;
constexpr float kDryerPercent = 0.35f, kDryerStarDx = 1.0f;

// Positions in the puppy's space (index 1 up; index 0 unused).
constexpr std::array<eng::Vec2, 9> kDirtSpots = {{{0, 0},
                                                  {68, 192},
                                                  {204, 114},
                                                  {130, 186},
                                                  {62, 81},
                                                  {216, 173},
                                                  {45, 166},
                                                  {142, 166},
                                                  {182, 201}}};
constexpr std::array<eng::Vec2, 8> kSoapBubbles = {
    {{0, 0}, {199, 174}, {139, 184}, {70, 135}, {176, 136}, {139, 77}, {62, 94}, {136, 134}}};
constexpr std::array<eng::Vec2, 8> kSpongeBubbles = {
    {{0, 0}, {194, 188}, {123, 189}, {35, 183}, {242, 99}, {7, 85}, {85, 38}, {186, 45}}};
constexpr std::array<eng::Vec2, 9> kShampooBubbles = {{{0, 0},
                                                       {188, 191},
                                                       {154, 195},
                                                       {118, 194},
                                                       {76, 191},
                                                       {71, 165},
                                                       {111, 155},
                                                       {155, 160},
                                                       {201, 166}}};
constexpr std::array<eng::Vec2, 7> kBodySplashes = {
    {{0, 0}, {133, 139}, {138, 133}, {138, 125}, {134, 140}, {135, 133}, {129, 142}}};

// The puppy in the tub, its shampoo, and the touch hints.
constexpr eng::Vec2 kPuppyAt{537, 185};
constexpr eng::Vec2 kShampooBlobAt{124, 215};
constexpr eng::Vec2 kBurstAt{528, 343};
constexpr eng::Vec2 kShampooBurstAt{530, 378};
constexpr eng::Vec2 kSplashTapAt{536, 381};
constexpr eng::Vec2 kPuppyTapAt{526, 370};
constexpr eng::Vec2 kToyTapAt{916, 346};

// Germs popup (index 1 to 3).
constexpr std::array<eng::Vec2, 4> kGermPositions = {{{0, 0}, {461, 375}, {717, 363}, {710, 226}}};
constexpr std::array<float, 4> kGermPulseHalf = {0, 0.5f, 0.3f, 0.5f};
struct Rgb {
  int r, g, b;
};
constexpr std::array<Rgb, 4> kGermBurstColours = {
    {{0, 0, 0}, {245, 22, 84}, {241, 56, 32}, {15, 137, 6}}};
constexpr eng::Vec2 kPopupAt{568, 270};

// Toy panel and the toys floating in the tub.
constexpr eng::Vec2 kToyPanelAt{908, 253};
constexpr eng::Vec2 kPanelDoneAt{11, 361};
constexpr std::array<eng::Vec2, 4> kPanelToys = {{{0, 0}, {61, 288}, {59, 187}, {61, 82}}};
constexpr std::array<eng::Vec2, 3> kWaterToys = {{{0, 0}, {405, 229}, {711, 227}}};
constexpr std::array<float, 3> kWaterToyRotation = {0, -20, 20};

// Shampoo pour.
constexpr eng::Vec2 kBottlePourAt{587, 445};
constexpr eng::Vec2 kDropStart{532, 465};
constexpr std::array<float, 4> kDropDelay = {0, 0.5f, 1.0f, 1.5f};

// The puppy standing outside the tub (in the dry layer's space).
constexpr eng::Vec2 kDryLayerAt{20, -10};
constexpr eng::Vec2 kDryBodyAt{588, 156};
constexpr eng::Vec2 kDryFaceAt{552, 277};
constexpr std::array<eng::Vec2, 7> kWaterDrops = {
    {{0, 0}, {582, 422}, {564, 293}, {556, 286}, {530, 180}, {494, 282}, {553, 281}}};
constexpr std::array<eng::Vec2, 6> kFurTufts = {
    {{0, 0}, {468, 247}, {635, 244}, {552, 367}, {447, 354}, {658, 348}}};

// The dryer's contact box: the probe scaled up and set off from the finger.
constexpr eng::Vec2 kDryerProbeOffset{120, 30};
constexpr float kDryerProbeScaleX = 3, kDryerProbeScaleY = 2;
constexpr eng::Vec2 kProbeAt{216, 153};

// Rising bubbles.
constexpr float kBubbleEvery = 3, kBubbleFirst = 1, kBubbleRise = 10;
constexpr int kBubbleY = 215, kBubbleXMin = 328, kBubbleXMax = 570;
constexpr int kBubbleDxMin = 328, kBubbleDxMax = 870, kBubbleDyMin = 1200, kBubbleDyMax = 1400;

}  // namespace bath
