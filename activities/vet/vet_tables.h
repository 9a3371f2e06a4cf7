// The vet check-up's fixed data: the tool column (kTools[0] is tool 1), per-tool and per-target
// tables indexed by number from 1 (index 0 unused), the places of everything on the stage, and
// the timings of its treatments.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "kit/tool_tray.h"

namespace vet {

constexpr int kToolCount = 10;

// The ten tools, numbered in the order they are used.
enum Tool : int {
  kTweezers = 1,
  kTowel = 2,
  kDropper = 3,
  kScanner = 4,
  kSpray = 5,
  kBandages = 6,
  kThermometer = 7,
  kStethoscope = 8,
  kMedicine = 9,
  kSyringe = 10,
};

// The column of tools: icon, picture in the hand, slot and group of each (tools[0] is tool 1).
// The towel and the bandages only bring their things in: their buttons are spent on the press.
constexpr kit::ToolDef kTools[] = {
    {.icon = "CV_MainIcon1.png", .held = "CV_UseTool1.png", .slot = 1, .group = 1},
    {.icon = "CV_MainIcon2.png",
     .held = "CV_UseTool2.png",
     .slot = 2,
     .group = 1,
     .rubSound = "towel rub.mp3",
     .rubThrottle = 0.79f,
     .spentOnPress = true},
    {.icon = "CV_MainIcon3.png", .held = "CV_UseTool3.png", .slot = 3, .group = 1},
    {.icon = "CV_MainIcon4.png", .held = "CV_UseTool4.png", .slot = 1, .group = 2},
    {.icon = "CV_MainIcon5.png", .held = "CV_UseTool5.png", .slot = 2, .group = 2},
    {.icon = "CV_MainIcon6.png",
     .held = "CV_UseTool6.png",
     .slot = 3,
     .group = 2,
     .spentOnPress = true},
    {.icon = "CV_MainIcon7.png", .held = "CV_UseTool7.png", .slot = 1, .group = 3},
    {.icon = "CV_MainIcon8.png", .held = "CV_UseTool8.png", .slot = 2, .group = 3},
    {.icon = "CV_MainIcon9.png", .held = "CV_UseTool9.png", .slot = 3, .group = 3},
    {.icon = "CV_MainIcon10.png", .held = "CV_UseTool10.png", .slot = 1, .group = 4},
};
static_assert(std::size(kTools) == kToolCount);

// Each tool's icon while its button is pressed (index 1 up).
constexpr std::array<const char*, kToolCount + 1> kPressedIconFiles = {
    "",
    "CV_MainIcon1_1.png",
    "CV_MainIcon2_1.png",
    "CV_MainIcon3_1.png",
    "CV_MainIcon4_1.png",
    "CV_MainIcon5_1.png",
    "CV_MainIcon6_1.png",
    "CV_MainIcon7_1.png",
    "CV_MainIcon8_1.png",
    "CV_MainIcon9_1.png",
    "CV_MainIcon10_1.png",
};
constexpr const char* kButtonUp = "CV_ToolBtn1.png";
constexpr const char* kButtonDown = "CV_ToolBtn2.png";
constexpr kit::TrayLook kLook = {
    .button = kButtonUp, .pressed = kButtonDown, .badgeAt = {106, 54}, .buttonZ = 3, .heldZ = 20};

// The three slots of the tool column at the right edge (slots[0] is slot 1).
constexpr std::array<eng::Vec2, 3> kSlots = {{{1035, 382}, {1035, 253}, {1035, 125}}};

constexpr eng::Vec2 toolSlot(int tool) { return kSlots[size_t(kTools[size_t(tool - 1)].slot - 1)]; }
constexpr const char* iconOf(int tool) { return kTools[size_t(tool - 1)].icon; }
constexpr const char* heldOf(int tool) { return kTools[size_t(tool - 1)].held; }

// A group change: the old buttons shrink away one by one, then the new ones glide in.
constexpr float kFirstGroupDelay = 0.3f;
constexpr float kGroupOutDelay = 0.3f, kGroupInDelay = 1.3f, kGroupGap = 0.2f;
constexpr float kGroupOutTime = 0.5f;
constexpr int kLastGroup = 4;

// Opacity marks: 255 usable, 254 waiting or spent; a sprayed wound waits at 150.
constexpr int kEnabled = 255;
constexpr int kWaiting = 254;
constexpr int kSprayed = 150;
// A thorn's tag while its wound is still to be sprayed, and once sprayed.
constexpr int kUnsprayed = -1;
constexpr int kSprayedTag = 1;

// --- The puppy and its ailments (in the character layer's space) ----------------------------

constexpr eng::Vec2 kCharacterStart{-1200, 9};
constexpr float kCharacterDelay = 1.0f, kCharacterSlide = 0.7f;
// The puppy picture's place: the bursts over "the puppy" go here.
constexpr eng::Vec2 kPuppyAt{550, 254};
constexpr eng::Vec2 kShadowAt{591, 95};

constexpr std::array<eng::Vec2, 3> kRedEyes = {{{0, 0}, {483, 307}, {593, 305}}};
constexpr eng::Vec2 kRedHeadAt{538, 389};
constexpr eng::Vec2 kFeverMarkAt{538, 327};
// Wounds under the four thorns.
constexpr std::array<eng::Vec2, 5> kRedDots = {
    {{0, 0}, {598, 388}, {479, 184}, {530, 146}, {652, 196}}};

// What the tweezers take: four thorns, then four bits of dirt.
constexpr int kItemCount = 8;
constexpr int kThornCount = 4;
constexpr std::array<const char*, kItemCount + 1> kItemFiles = {
    "",
    "CV_Thron.png",
    "CV_Thron.png",
    "CV_Thron.png",
    "CV_Thron.png",
    "CV_PluckerDirt1.png",
    "CV_PluckerDirt2.png",
    "CV_PluckerDirt3.png",
    "CV_PluckerDirt4.png",
};
constexpr std::array<eng::Vec2, kItemCount + 1> kBodyItems = {{{0, 0},
                                                               {592, 384},
                                                               {474, 180},
                                                               {527, 137},
                                                               {657, 187},
                                                               {578, 271},
                                                               {404, 380},
                                                               {652, 230},
                                                               {530, 418}}};
constexpr std::array<bool, kItemCount + 1> kItemFlipped = {false, true,  true,  true, false,
                                                           false, false, false, false};
constexpr std::array<float, kItemCount + 1> kItemRotation = {0, 10, 10, -30, 0, 0, 0, 0, 0};
// Where each item lands on the tray (in the tray's space).
constexpr std::array<eng::Vec2, kItemCount + 1> kTrayItems = {{{0, 0},
                                                               {111, 32},
                                                               {143, 34},
                                                               {123, 22},
                                                               {160, 23},
                                                               {124, 30},
                                                               {157, 31},
                                                               {210, 33},
                                                               {186, 33}}};
constexpr float kTrayItemScale = 0.7f, kTrayItemRotation = 40;

constexpr std::array<eng::Vec2, 3> kTowelDirt = {{{0, 0}, {472, 398}, {654, 401}}};

// Bandages on the wounds.
constexpr std::array<eng::Vec2, 5> kBodyBandages = {
    {{0, 0}, {596, 387}, {480, 179}, {531, 149}, {654, 192}}};
constexpr std::array<float, 5> kBodyBandageRotation = {0, 30, -80, -80, -80};
constexpr float kBodyBandageScale = 0.7f;

// --- Props on the layer -----------------------------------------------------------------------

constexpr eng::Vec2 kBackgroundAt{568, 320};
// The tray waits off screen left, comes in at each pick-up and leaves again.
constexpr eng::Vec2 kTrayStart{-782, 119};
constexpr eng::Vec2 kTrayIn{118, 119};
constexpr eng::Vec2 kTrayAway{-682, 119};
constexpr float kTrayMoveTime = 0.6f, kTrayLeaveDelay = 0.5f;
constexpr float kItemFall = -2000, kItemFallTime = 1.0f;

// The folded towel.
constexpr eng::Vec2 kTowelThumbStart{-461, 113};
constexpr eng::Vec2 kTowelThumbIn{339, 113};
constexpr float kTowelThumbInTime = 0.7f;

// Eye drops: target boxes, where the drops start, where the dropper works, and their timings.
constexpr std::array<eng::Vec2, 3> kEyeTargets = {{{0, 0}, {483, 300}, {593, 300}}};
constexpr std::array<eng::Vec2, 7> kEyeDrops = {
    {{0, 0}, {489, 339}, {489, 339}, {489, 339}, {598, 339}, {598, 339}, {598, 339}}};
constexpr std::array<float, 7> kEyeDropDelay = {0, 0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f};
constexpr float kEyeDropScale = 0.6f;
constexpr std::array<eng::Vec2, 3> kDropperAt = {{{0, 0}, {520, 381}, {634, 381}}};
constexpr std::array<float, 3> kDropperHideAfter = {0, 2.6f, 3.0f};
constexpr float kEyeQuiet = 3.0f;

// The nail popup.
constexpr eng::Vec2 kNailShadeAt{568, 320};
constexpr eng::Vec2 kNailPopupAt{568, 280};
constexpr std::array<eng::Vec2, 5> kNails = {
    {{0, 0}, {404, 125}, {527, 99}, {646, 98}, {750, 128}}};
constexpr std::array<eng::Vec2, 5> kNailTips = {
    {{0, 0}, {404, 102}, {529, 79}, {652, 77}, {757, 106}}};
constexpr std::array<bool, 5> kNailTipFlipped = {false, false, false, true, true};
// Where the cutter settles to clip each nail.
constexpr std::array<eng::Vec2, 5> kNailCutPoints = {
    {{0, 0}, {330, 143}, {458, 118}, {568, 118}, {675, 148}}};
constexpr eng::Vec2 kCutterStart{-559, 90};
constexpr eng::Vec2 kCutterParked{241, 90};
constexpr eng::Vec2 kPawTarget{599, 81};
constexpr eng::Vec2 kScannerAt{629, 73};

// The spray and where it settles to spray each wound.
constexpr eng::Vec2 kSprayMistAt{-30, 137};
constexpr std::array<eng::Vec2, 5> kSprayPoints = {
    {{0, 0}, {674, 317}, {558, 117}, {606, 78}, {728, 128}}};

// The side panels for bandages and medicines, and their thumbnails (in the panel's space).
constexpr eng::Vec2 kSidePanelAt{910, 263};
constexpr int kBandageCount = 5, kMedicineCount = 5;
constexpr eng::Vec2 bandageThumbAt(int k) { return {65, 329 - 65 * float(k - 1)}; }
constexpr eng::Vec2 medicineAt(int k) { return {65, 334 - 70 * float(k - 1)}; }
constexpr float kPanelOpenTime = 0.3f, kBandagePanelCloseTime = 0.2f;
// Where a bandage that has been used goes (out of every touch's way).
constexpr eng::Vec2 kFarAway{100000000, 100000000};

// Syringe and thermometer parts (in the tool's space).
constexpr eng::Vec2 kSyringeFillAt{49, 21};
constexpr eng::Vec2 kSyringePlungerAt{144, 23};
constexpr eng::Vec2 kThermoAt{77, 30};

// Inside the puppy.
constexpr eng::Vec2 kMouthTarget{542, 226};
constexpr eng::Vec2 kChestTarget{575, 177};
constexpr eng::Vec2 kHeartAt{744, 486};
constexpr eng::Vec2 kThermometerAt{612, 224};
constexpr eng::Vec2 kStethoscopeAt{920, 165};
constexpr eng::Vec2 kSyringeAt{629, 183};
// The stethoscope hangs this far right of the finger, and only follows it sideways right of
// this x.
constexpr float kStethoscopeDx = 310, kStethoscopeDy = -20, kStethoscopeFollowRightOf = 600;
constexpr eng::Vec2 kToolLeaves{1300, 0};
constexpr float kToolLeaveTime = 0.8f;
constexpr float kThermoMeasure = 6.0f, kThermoBarDelay = 0.2f, kThermoBarTime = 5.5f;
constexpr float kListenTime = 3.0f, kInjectTime = 3.0f;

// --- Contact test: the probe's offset from the finger, per tool ------------------------------

constexpr std::array<eng::Vec2, kToolCount + 1> kProbeOffset = {{{0, 0},
                                                                 {-70, -30},
                                                                 {0, 0},
                                                                 {-25, -60},
                                                                 {0, 0},
                                                                 {-30, 60},
                                                                 {0, 0},
                                                                 {-50, 0},
                                                                 {-40, 0},
                                                                 {0, 0},
                                                                 {-50, 0}}};
constexpr eng::Vec2 kCutterProbeOffset{90, -40};
constexpr float kTweezersProbeScale = 0.3f;

// --- Hints ------------------------------------------------------------------------------------

// ShowHint numbers beyond the tools: the next nail, the next sprayed wound.
constexpr int kHintNail = 11;
constexpr int kHintBandage = 12;
constexpr float kHintRaise = 30, kHintRaiseInside = 20;
constexpr float kArrowScale = 0.8f;

// --- Rubbing the towel dirt -------------------------------------------------------------------

constexpr int kTowelRubStep = 4;
constexpr int kTowelCleanBelow = 12;

}  // namespace vet
