// The dog house's fixed data: the eight steps and their tool buttons, the places of the rubbish,
// the dirt spots, the repair spots and the tools, the four decoration lists, and the timings of
// the scene. Arrays are indexed from 1 (step, spot, piece or list number); index 0 is unused.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "kit/tool_tray.h"

namespace doghouse {

constexpr int kStepCount = 8;
constexpr int kRubbishCount = 5;
constexpr int kDirtCount = 6;
constexpr int kRepairSpotCount = 2;
constexpr int kListCount = 4;
constexpr int kThumbCount = 5;

// The eight steps, numbered as their tool buttons are used. Steps 5 to 8 each decorate the house
// from one list: list L belongs to step L + 4.
enum Step : int {
  kRubbish = 1,
  kWash = 2,
  kWipe = 3,
  kRepair = 4,
  kDecorate1 = 5,
  kDecorate2 = 6,
  kDecorate3 = 7,
  kDecorate4 = 8,
};
constexpr int kFirstDecorateStep = kDecorate1;
constexpr int listOfStep(int step) { return step - kFirstDecorateStep + 1; }
constexpr int stepOfList(int list) { return list + kFirstDecorateStep - 1; }

// Opacity marks of the stage's things: 255 usable (or still to do), 254 waiting or spent.
constexpr int kEnabled = kit::kUsable;
constexpr int kWaiting = kit::kUnusable;

// --- Tool column --------------------------------------------------------------------------------

// The three slots at the right edge, top to bottom (slot 1 first).
constexpr eng::Vec2 kSlots[] = {{1036, 382}, {1036, 252}, {1036, 123}};

// The eight tool buttons, one per step, in three groups: 1-3, 4-6, 7-8. The first four are
// spent as soon as they are pressed; a decoration list's button opens its list again until the
// list is confirmed.
constexpr kit::ToolDef kTools[kStepCount] = {
    {.icon = "DH_MainIcon1.png", .slot = 1, .group = 1, .spentOnPress = true},
    {.icon = "DH_MainIcon2.png", .slot = 2, .group = 1, .spentOnPress = true},
    {.icon = "DH_MainIcon3.png", .slot = 3, .group = 1, .spentOnPress = true},
    {.icon = "DH_MainIcon4.png", .slot = 1, .group = 2, .spentOnPress = true},
    {.icon = "DH_MainIcon5.png", .slot = 2, .group = 2},
    {.icon = "DH_MainIcon6.png", .slot = 3, .group = 2},
    {.icon = "DH_MainIcon7.png", .slot = 1, .group = 3},
    {.icon = "DH_MainIcon8.png", .slot = 2, .group = 3},
};
constexpr int kGroupCount = 3;
constexpr eng::Vec2 slotOf(int step) { return kSlots[size_t(kTools[size_t(step - 1)].slot - 1)]; }

constexpr kit::TrayLook kLook = {.button = "DH_Btn1.png",
                                 .pressed = "DH_Btn2.png",
                                 .badgeAt = {102, 30},
                                 .badge = "BV_DoneSign.png",
                                 .badgeZ = 1};
// Button 7's selected look replaces the whole plate.
constexpr const char* kButton7Selected = "DH_MainIcon7_1.png";

// Each group arrives 1 s after its call, its buttons 0.3 s apart, the arrow on the first.
constexpr float kGroupArrival = 1.0f, kGroupGap = 0.3f;
// A spent group shrinks away: all but the last of three after 0.3 s, the last after 0.6 s.
constexpr float kShrinkFirst = 0.3f, kShrinkLast = 0.6f, kButtonShrink = 0.2f;

// --- Stage --------------------------------------------------------------------------------------

constexpr eng::Vec2 kCanvasCentre{568, 320};
constexpr eng::Vec2 kTreeAt{45, 215};
constexpr float kTreeSway = 4;      // degrees either way
constexpr float kTreeSwayTime = 3;  // per quarter swing

// Decorations on the house, one per list: start picture, place, z-order, shown at start.
struct Decoration {
  const char* startPicture;
  eng::Vec2 at;
  int z;
  bool shown;
};
constexpr std::array<Decoration, kListCount + 1> kDecorations = {{
    {"", {0, 0}, 0, false},
    {"DH_UseItem1_0.png", {571, 345}, 1, true},
    {"DH_UseItem2_0.png", {583, 282}, 0, true},
    {"DH_UseItem3_1.png", {475, 387}, 1, false},
    {"DH_UseItem4_1.png", {537, 67}, 0, false},
}};

// Rubbish lying around the house, and the dustbin it goes into.
constexpr std::array<eng::Vec2, kRubbishCount + 1> kRubbishHomes = {
    {{0, 0}, {388, 115}, {536, 69}, {293, 156}, {374, 71}, {393, 156}}};
constexpr int kHeldRubbishZ = 5;
constexpr eng::Vec2 kDustbinParked{-800, 141};
constexpr eng::Vec2 kDustbinAt{153, 141};
constexpr float kDustbinDelay = 0.2f, kDustbinArrive = 1.0f;
// The hand glides from the next piece to here.
constexpr eng::Vec2 kRubbishHintTo{142, 193};
// A thrown piece jumps from above the bin's mouth, shrinks and sinks in.
constexpr eng::Vec2 kThrowAt{140, 208};
constexpr float kThrowJumpHeight = 100, kThrowJump = 0.3f;
constexpr float kThrowShrinkTo = 0.4f, kThrowShrink = 0.2f;
constexpr float kThrowSink = 120, kThrowSinkTime = 1.0f;
constexpr float kThrowVanish = 0.2f;
// The bin leaves after the last piece and comes back for the towel.
constexpr float kDustbinHideDelay = 2.0f;
constexpr float kDustbinLeaveDelay = 3.0f, kDustbinLeave = 1.0f, kDustbinLeaveDx = -700;

// Dirt on the house: 255 dirty, 80 washed (a faint stain), 0 gone.
constexpr std::array<eng::Vec2, kDirtCount + 1> kDirtSpots = {
    {{0, 0}, {518, 293}, {533, 195}, {650, 393}, {668, 208}, {434, 315}, {712, 272}}};
constexpr int kDirtZ = 1;
constexpr int kWashed = 80;
constexpr int kWipeAbove = 10;
constexpr int kRubStep = 4;

// The part of the house to repair: its three pictures and where it stands.
constexpr eng::Vec2 kHouseVelAt{548, 379};
constexpr std::array<const char*, 4> kHouseVelPictures = {"", "DH_HouseVel1.png",
                                                          "DH_HouseVel2.png", "DH_HouseVel3.png"};
constexpr float kHouseVelChange = 1.0f;  // after each repair
constexpr float kHouseVelFallDelay = 2.0f, kHouseVelFall = 1.0f, kHouseVelFallDy = -1200;
// The two repair spots, in order, and where the repair tool settles on each.
constexpr std::array<eng::Vec2, kRepairSpotCount + 1> kRepairSpots = {
    {{0, 0}, {546, 380}, {541, 317}}};
constexpr std::array<eng::Vec2, kRepairSpotCount + 1> kRepairToolOnSpot = {
    {{0, 0}, {614, 328}, {614, 272}}};
constexpr float kRepairSpotWakes = 1.0f;  // spot 2 becomes active after spot 1
// The needle sounds after a repair: at 0.4 s and 1.4 s.
constexpr float kNeedleFirst = 0.4f, kNeedleGap = 1.0f;
constexpr float kRepairFrame = 0.3f;
constexpr int kRepairAnimations = 2;

// Dripping water during the wash, and their drip.
constexpr std::array<eng::Vec2, 3> kSplashes = {{{0, 0}, {578, 428}, {720, 303}}};
constexpr float kSplashDrip = 27, kSplashDripTime = 1.0f, kSplashPause = 0.8f;
constexpr float kSplashFadeDelay = 0.3f, kSplashFade = 1.0f;

// --- Tools --------------------------------------------------------------------------------------

// The three tools carried by the finger, numbered as their pictures: 1 pipe, 2 towel, 3 repair.
constexpr int kPipe = 1, kTowel = 2, kRepairTool = 3;
constexpr std::array<eng::Vec2, 4> kToolRest = {{{0, 0}, {-300, 268}, {119, 246}, {145, 232}}};
// Tools wait this far left of their rest place, and leave there again.
constexpr float kToolParkDx = -1500;
constexpr int kToolZ = 10;
constexpr float kToolArriveDelay = 0.2f, kToolArrive = 0.7f;
constexpr float kToolLeave = 0.7f;

// The pipe breathes while it waits; the towel and the repair tool pulse.
constexpr float kPipeBreathe = 0.9f, kPipeBreatheHalf = 1.0f;
constexpr float kToolPulse = 0.85f, kToolPulseHalf = 0.3f;

// Where the pipe and its wet box go relative to the finger (the nozzle is under the finger).
constexpr eng::Vec2 kPipeFromFinger{-500, -60};
constexpr eng::Vec2 kWaterFromFinger{180, -10};
constexpr float kWaterBoxScale = 4;
// The water leaves the nozzle at this point of the pipe's picture.
constexpr eng::Vec2 kNozzle{1147, 194};
constexpr float kPipeLeaveDelay = 0.4f;

// The towel goes into the dustbin when its step ends.
constexpr float kTowelDropDelay = 0.4f, kTowelToBin = 0.7f, kTowelDropDx = 20;
constexpr float kTowelFall = -120, kTowelFallTime = 0.5f, kTowelHideDelay = 0.4f;
constexpr int kTowelInBinZ = 1;
constexpr int kDustbinFrontLateZ = 2;

// The repair tool's picture and its hit box, relative to the finger.
constexpr eng::Vec2 kRepairFromFinger{-30, 80};
constexpr eng::Vec2 kRepairTipFromFinger{-60, 110};
constexpr float kRepairToolLeaveDelay = 2.0f;

// --- Decoration panel ---------------------------------------------------------------------------

constexpr eng::Vec2 kPanelAt{912, 245};
constexpr float kPanelOpen = 0.2f;
// The lists, in the panel's space: one window of 140 x 345, each on its own inner container.
constexpr eng::Vec2 kListAt{0, 16};
constexpr eng::Size kListSize{140, 345};
constexpr std::array<int, kListCount + 1> kListInnerHeight = {0, 500, 700, 700, 700};
constexpr std::array<int, kListCount + 1> kListTopY = {0, 570, 790, 790, 790};
constexpr std::array<int, kListCount + 1> kListSpacing = {0, 100, 130, 130, 130};
constexpr std::array<float, kListCount + 1> kThumbX = {0, 60, 65, 60, 60};
constexpr float kListToBottom = 1.0f, kListToTop = 1.5f;
constexpr eng::Vec2 kPanelDoneAt{11, 361};

// A chosen decoration: pulse of its thumbnail, flight to the house and the quiet while it flies.
constexpr float kThumbPulse = 0.85f, kThumbPulseHalf = 0.2f;
constexpr const char* kFlyingSeed = "DH_UseItem4_1.png";
constexpr int kFlyingZ = 10;
constexpr float kFlight = 0.3f;
constexpr float kQuietAfterChoice = 0.3f;

// --- Hints and bursts ---------------------------------------------------------------------------

constexpr float kArrowScale = 0.8f;
constexpr float kHandScale = 0.5f;
constexpr float kBurstDelay = 0.2f;
constexpr float kLevelBurstDelay = 1.0f;

}  // namespace doghouse
