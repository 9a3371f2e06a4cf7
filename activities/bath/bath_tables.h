// The bath's fixed data: per-tool tables indexed by tool number (1 to 8, index 0 unused), the
// places of everything on the stage, and the counts and timings of its rub steps.
#pragma once

#include <array>

#include "engine/core/math.h"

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

// Picture on each tool's button.
constexpr std::array<const char*, kToolCount + 1> kToolIconFiles = {
    "",
    "BV_ToolImg1.png",
    "BV_ToolImg2.png",
    "BV_ToolImg3.png",
    "BV_ToolImg4.png",
    "BV_ToolImg5.png",
    "BV_ToolImg3.png",
    "BV_ToolImg6.png",
    "BV_ToolImg7.png",
};

// Picture of the tool in the child's hand (the toys' one is never shown).
constexpr std::array<const char*, kToolCount + 1> kToolSpriteFiles = {
    "",
    "BV_UseTool1.png",
    "BV_UseTool2.png",
    "BV_UseTool3.png",
    "BV_UseTool4.png",
    "BV_UseTool5.png",
    "BV_UseTool3.png",
    "BV_UseTool6.png",
    "BV_UseTool7.png",
};

// The three slots of the tool column at the right edge (index 1 to 3).
constexpr std::array<eng::Vec2, 4> kSlots = {{{0, 0}, {1036, 382}, {1036, 252}, {1036, 123}}};

// The slot each tool's button sits in.
constexpr std::array<int, kToolCount + 1> kToolSlot = {0, 1, 2, 3, 1, 2, 3, 1, 2};

// Home position of each tool's button.
constexpr eng::Vec2 toolSlot(int tool) { return kSlots[size_t(kToolSlot[size_t(tool)])]; }

// Buttons wait this far right of their slot until they slide in.
constexpr float kOffScreenDx = 900;

// How many targets (or, for the dryer, contacts) finish each tool's step; 0 = no rub step.
// The shampoo step finishes at its 6th of 8 bubbles.
constexpr std::array<int, kToolCount + 1> kFinishCount = {0, 7, 7, 7, 0, 6, 8, 6, 251};

// The rub sound of each tool's step and its throttle time (none for the showers and the dryer,
// which loop their own sound).
constexpr std::array<const char*, kToolCount + 1> kRubSound = {
    nullptr,          "sponge rub.mp3", "sponge rub.mp3", nullptr, nullptr,
    "sponge rub.mp3", nullptr,          "towel rub.mp3",  nullptr,
};
constexpr std::array<float, kToolCount + 1> kRubThrottle = {0,     1.28f, 1.28f, 0, 0,
                                                            1.28f, 0,     0.79f, 0};

// The showers wash where the water lands: this far below the finger.
constexpr std::array<float, kToolCount + 1> kShowerReach = {0, 0, 0, 120, 0, 0, 140, 0, 0};

// Shower heads: parked above the screen, working place, and where they leave to.
constexpr eng::Vec2 kHeadParked{526, 1870};
constexpr eng::Vec2 kHeadWorking{526, 570};
constexpr eng::Vec2 kHeadGone{526, 1770};
// The head follows the finger up only while the finger is above this height.
constexpr float kHeadFollowAbove = 560;
constexpr float kHeadLift = 40;

// First group's slide-in delays (tools 1 to 3).
constexpr std::array<float, 4> kFirstGroupDelay = {0, 1.0f, 1.3f, 1.6f};
constexpr float kSlideInTime = 0.6f;

// Opacity marks: 255 usable, 254 waiting or spent.
constexpr int kEnabled = 255;
constexpr int kWaiting = 254;

// One contact's change of a target's opacity, and the thresholds of full and empty.
constexpr int kRubStep = 6;
constexpr int kRaiseFullAbove = 250;
constexpr int kWashEmptyBelow = 12;

// Progress bar and star.
constexpr eng::Vec2 kProgressBackAt{536, 514};
constexpr eng::Vec2 kProgressBarAt{535, 515};
constexpr eng::Vec2 kStarStart{532, 520};
constexpr float kStarEndX = 829;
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
