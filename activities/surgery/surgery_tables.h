// The surgery's fixed data: per-tool tables indexed by tool number (1 to 6, index 0 unused), the
// per-bone tables of the puzzle (1 to 5), the places of everything on the stage and the timings
// of each procedure.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "kit/tool_tray.h"

namespace surgery {

constexpr int kToolCount = 6;
constexpr int kMedicineCount = 5;
constexpr int kBoneCount = 5;
constexpr int kDirtCount = 3;
constexpr int kEyeCount = 2;
constexpr int kDropCount = 6;

// The six tools, in the order they are used.
enum Tool : int {
  kMedicine = 1,
  kMask = 2,
  kSyringe = 3,
  kTowel = 4,
  kDrops = 5,
  kScanner = 6,
};

// The three slots of the tool column (slot 1 at the top); tools 4 to 6 take the slots of tools
// 1 to 3 after the tool set change.
constexpr std::array<eng::Vec2, 3> kSlots = {{{1035, 382}, {1035, 253}, {1035, 125}}};

// The six tools (tools[0] is tool 1): the icon on the button and the picture in the hand (tool 1
// carries the chosen medicine instead). Group 1 shrinks away when group 2 slides in.
constexpr std::array<kit::ToolDef, kToolCount> kTools = {{
    {.icon = "Surgery_ToolThumb1.png", .held = nullptr, .slot = 1, .group = 1},
    {.icon = "Surgery_ToolThumb2.png", .held = "CV_UseTool7.png", .slot = 2, .group = 1},
    {.icon = "Surgery_ToolThumb3.png", .held = "CV_UseTool10.png", .slot = 3, .group = 1},
    {.icon = "Surgery_ToolThumb4.png",
     .held = "Surgery_UseTool4.png",
     .slot = 1,
     .group = 2,
     .rubSound = "towel rub.mp3",
     .rubThrottle = 0.79f},
    {.icon = "Surgery_ToolThumb5.png", .held = "CV_UseTool3.png", .slot = 2, .group = 2},
    {.icon = "Surgery_ToolThumb6.png", .held = "Surgery_UseTool7.png", .slot = 3, .group = 2},
}};
// Tool 1's icon while its panel is open.
constexpr const char* kMedicineIconInUse = "Surgery_ToolThumb1_1.png";

constexpr kit::TrayLook kLook = {.button = "Surgery_Btn1.png",
                                 .pressed = "Surgery_Btn2.png",
                                 .badgeAt = {97, 27},
                                 .buttonZ = 0,
                                 .heldZ = 20};

// Where tool n's button rests.
constexpr eng::Vec2 slotOf(int n) { return kSlots[size_t(kTools[size_t(n - 1)].slot - 1)]; }

// Slide-in delays: group 1 when the stage is built, group 2 after the tool set change, each
// next button this much later; the shrink of a group leaving its slots.
constexpr float kFirstGroupDelay = 1.0f, kFirstGroupGap = 0.3f;
constexpr float kSecondGroupDelay = 1.3f, kSecondGroupGap = 0.2f;
constexpr float kLeaveDelay = 0.3f, kLeaveGap = 0.2f, kLeaveTime = 0.5f;

// Where the tool's hit box sits relative to the finger while the tool is dragged (the towel has
// a second one).
constexpr std::array<eng::Vec2, kToolCount + 1> kHitBoxOffset = {
    {{0, 0}, {0, 0}, {-50, 0}, {-50, 0}, {-30, 40}, {-25, -60}, {0, 0}}};
constexpr eng::Vec2 kTowelSecondHitBoxOffset{30, -40};

// Opacity marks: 255 usable, 254 waiting or spent.
constexpr int kActive = kit::kUsable;
constexpr int kInactive = kit::kUnusable;

// --- The puppy --------------------------------------------------------------------------------

// The character layer rises from below into its place, then breathes.
constexpr eng::Vec2 kCharacterStart{0, -800};
constexpr eng::Vec2 kCharacterAt{5, 5};
constexpr float kRiseDelay = 0.7f, kRiseTime = 0.7f;
constexpr float kBreathScale = 0.98f, kBreathHalf = 1.0f;

struct Part {
  const char* file;
  eng::Vec2 at;
};
// The puppy's first sprites in the character layer, drawn in this order.
constexpr std::array<Part, 6> kPuppyParts = {{
    {"Dressup_CharShadow.png", {591, 95}},
    {"CV_WhitePart.png", {550, 254}},
    {"CV_EyeBall.png", {550, 254}},
    {"CV_RedEye.png", {483, 307}},
    {"CV_RedEye.png", {593, 305}},
    {"CV_Charecter.png", {550, 254}},
}};
// Index of the two red eyes among the parts (eye 1, eye 2).
constexpr std::array<int, kEyeCount + 1> kRedEyePart = {0, 3, 4};

constexpr eng::Vec2 kLipsAt{554, 259};
constexpr int kLipsZ = 21;
constexpr eng::Vec2 kRedHeadAt{538, 389};
constexpr eng::Vec2 kXrayAt{550, 254};
constexpr std::array<eng::Vec2, kDirtCount + 1> kEyeDirt = {
    {{0, 0}, {478, 288}, {472, 325}, {505, 293}}};

// Hit areas on the layer.
constexpr eng::Vec2 kChestTargetAt{575, 177};
constexpr eng::Vec2 kMouthTargetAt{542, 226};

// --- Tools ------------------------------------------------------------------------------------

constexpr int kToolSpriteZ = kLook.heldZ;

// The medicine panel and its five medicines (in the panel's space).
constexpr eng::Vec2 kMedicinePanelAt{910, 263};
constexpr float kMedicineX = 65, kMedicineTopY = 334, kMedicineRowGap = 70;
constexpr eng::Vec2 medicineAt(int i) {
  return {kMedicineX, kMedicineTopY - kMedicineRowGap * float(i - 1)};
}
constexpr float kPanelOpenTime = 0.3f;
constexpr float kPulseLow = 0.85f, kPulseHalf = 0.2f;
constexpr float kMedicineShrinkTime = 0.3f;
constexpr float kMedicineQuiet = 1.0f;

// The mask's gauge, and how long the mask stays on.
constexpr eng::Vec2 kMaskGaugeAt{77, 30};
constexpr float kGaugeDelay = 0.2f, kGaugeFillTime = 5.5f;
constexpr float kMaskOnTime = 6.0f;

// The syringe's liquid and plunger, and the injection's timings.
constexpr eng::Vec2 kSyringeFillAt{49, 21};
constexpr eng::Vec2 kSyringePlungerAt{144, 23};
constexpr float kInjectDelay = 0.2f, kInjectTime = 2.0f, kPlungerTravel = -30;
constexpr float kRedHeadFadeDelay = 0.5f, kRedHeadFadeTime = 1.0f;
constexpr float kInjectionQuiet = 3.0f;
constexpr float kSyringeStay = 3.0f, kSyringeLeaveTime = 0.8f;
constexpr eng::Vec2 kSyringeLeave{1300, 0};

// The towel: each rubbing move takes this much opacity from a dirt spot, which vanishes at or
// below the threshold (its rub sound is throttled by the tool table).
constexpr int kDirtRubStep = 2;
constexpr int kDirtGoneAt = 11;

// The eye drops: three drops per eye, each with its delay, falling 25 points in 0.7 s.
constexpr float kDropScale = 0.6f;
constexpr int kDropZ = 10;
constexpr std::array<eng::Vec2, kEyeCount + 1> kDropStart = {{{0, 0}, {489, 339}, {598, 339}}};
constexpr std::array<float, kDropCount + 1> kDropDelay = {0, 0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f};
constexpr eng::Vec2 kDropFall{0, -25};
constexpr float kDropFallTime = 0.7f;
constexpr std::array<float, kEyeCount + 1> kBottleStay = {0, 2.6f, 3.0f};
constexpr float kRedEyeFadeDelay = 0.6f, kRedEyeFadeTime = 1.0f;
constexpr float kDropsQuiet = 3.0f;
constexpr float kSqueezeDelay = 0.3f, kSqueezeFrame = 0.7f;
constexpr std::array<const char*, 3> kSqueezeFrames = {"CV_UseTool3_1.png", "CV_UseTool3_2.png",
                                                       "CV_UseTool3_3.png"};
constexpr float kDropsBurstDelay = 3.3f;
constexpr float kDropsDoneDelay = 2.3f;

// The scanner: its window, its three pulses at the chest and its way back to the button.
constexpr eng::Vec2 kScannerWindowAt{129, 89};
constexpr int kScannerWindowOpacity = 100;
constexpr int kScanPulses = 3;
constexpr float kScanLow = 0.86f, kScanHalf = 0.3f;
constexpr float kScanStay = 3.0f, kScannerBackTime = 0.5f;

// --- Fixed points where a tool settles ---------------------------------------------------------

constexpr eng::Vec2 kMaskOnMouth{596, 232};
constexpr eng::Vec2 kSyringeAtChest{629, 183};
constexpr std::array<eng::Vec2, kEyeCount + 1> kBottleOverEye = {{{0, 0}, {520, 381}, {634, 381}}};
constexpr eng::Vec2 kScannerAtChest{604, 119};
constexpr eng::Vec2 kPuppyBody{550, 254};
constexpr eng::Vec2 kCanvasCentre{568, 320};

// --- The bone puzzle --------------------------------------------------------------------------

constexpr int kBoneLayerZ = 20;
constexpr eng::Vec2 kBonePanelAt{731, 284};
constexpr eng::Vec2 kBonePanelOpen{231, 284};
constexpr eng::Vec2 kBonePopupAt{592, 276};
constexpr eng::Vec2 kSkeletonAt{614, 288};
// Home of each bone piece in the bone layer, and where it sits on the skeleton.
constexpr std::array<eng::Vec2, kBoneCount + 1> kBoneHomes = {
    {{0, 0}, {226, 433}, {228, 350}, {228, 264}, {230, 181}, {233, 113}}};
constexpr std::array<eng::Vec2, kBoneCount + 1> kBonePlaces = {
    {{0, 0}, {492, 234}, {564, 177}, {641, 346}, {722, 334}, {745, 444}}};
// A piece is put in place when it meets the square of this side whose lower-left corner is the
// centre of its place.
constexpr float kBoneSquare = 80;
constexpr int kBoneHintOpacity = 100;
constexpr int kBoneHintBlinks = 4;
constexpr float kBoneHintTime = 2.0f;

// Opening: the shade, the popup, the panel sliding out, then the pieces growing one by one.
constexpr float kShadeDelay = 0.2f, kShadeTime = 0.2f;
constexpr float kPuzzleDelay = 0.3f, kPuzzleTime = 0.3f;
constexpr float kPanelSlideDelay = 1.0f, kPanelSlideTime = 0.4f;
constexpr float kThumbsDelay = 1.4f;
constexpr std::array<float, kBoneCount + 1> kThumbGrowTime = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};

// Closing after the fifth bone; the completion runs when the puzzle has closed.
constexpr float kBonesDoneSignDelay = 2.3f;
constexpr float kShadeOutDelay = 1.0f, kShadeOutTime = 1.0f;
constexpr float kPuzzleCloseDelay = 1.5f, kPuzzleCloseTime = 0.2f;

}  // namespace surgery
