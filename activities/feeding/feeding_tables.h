// The kitchen's fixed data: tool slots, the four item lists, the places of everything on the
// feeding stage and in the cake corner, and the timings of both. Per-tool and per-item arrays
// are indexed from 1 (index 0 unused).
#pragma once

#include <array>

#include "engine/core/math.h"
#include "kit/tool_tray.h"

namespace feeding {

constexpr int kToolCount = 5;
constexpr int kListCount = 4;
constexpr int kItemCount = 5;

// The five tools, in the order the child uses them.
enum Tool : int { kBowl = 1, kTreat = 2, kFood = 3, kCake = 4, kJuice = 5 };

// The three slots of the tool column (slot 1 at the top).
constexpr std::array<eng::Vec2, 3> kSlots = {{{1035, 382}, {1035, 254}, {1035, 126}}};
// The five tools: the first set (bowl, treat, food) fills the column; the second (cake, juice)
// takes the top two slots once the first has left. A button is spent as soon as it is pressed.
constexpr kit::ToolDef kTools[] = {
    {.icon = "EV_ToolThumb1_1.png",
     .slot = 1,
     .group = 1,
     .spentOnPress = true,
     .pressedIcon = "EV_ToolThumb1.png"},
    {.icon = "EV_ToolThumb2_1.png",
     .slot = 2,
     .group = 1,
     .spentOnPress = true,
     .pressedIcon = "EV_ToolThumb2.png"},
    {.icon = "EV_ToolThumb3_1.png",
     .slot = 3,
     .group = 1,
     .spentOnPress = true,
     .pressedIcon = "EV_ToolThumb3.png"},
    {.icon = "EV_ToolThumb4_1.png",
     .slot = 1,
     .group = 2,
     .spentOnPress = true,
     .pressedIcon = "EV_ToolThumb4.png"},
    {.icon = "EV_ToolThumb5_1.png",
     .slot = 2,
     .group = 2,
     .spentOnPress = true,
     .pressedIcon = "EV_ToolThumb5.png"},
};
constexpr kit::TrayLook kLook = {
    .button = "EV_Btn1.png", .pressed = "EV_Btn2.png", .badgeAt = {99, 31}};
// Where each tool's button rests.
constexpr std::array<eng::Vec2, kToolCount + 1> kToolSlots = {
    {{0, 0}, kSlots[0], kSlots[1], kSlots[2], kSlots[0], kSlots[1]}};
// The list each tool opens (0: none; the cake tool opens the cake corner instead).
constexpr std::array<int, kToolCount + 1> kToolList = {0, 1, 2, 3, 0, 4};
// The first set arrives one button after another; the second after the food step.
constexpr float kFirstSetDelay = 1.0f, kFirstSetGap = 0.3f;
constexpr float kFirstSetLeaves = 0.3f, kFirstSetLeaveGap = 0.2f, kLeaving = 0.5f;
constexpr std::array<float, kToolCount + 1> kSecondSetDelay = {0, 0, 0, 0, 1.3f, 1.5f};

// Item lists (index = list number): inner container height, the y rows count down from, and
// the distance between rows.
constexpr std::array<int, kListCount + 1> kListInnerHeight = {0, 430, 430, 580, 580};
constexpr std::array<int, kListCount + 1> kListBaseY = {0, 490, 485, 650, 650};
constexpr std::array<int, kListCount + 1> kListSpacing = {0, 90, 90, 120, 120};
constexpr float kThumbX = 60;
constexpr eng::Vec2 kListPosition{0, 16};
constexpr eng::Size kListSize{140, 345};
// Thumbnails drawn a little smaller than the rest of their list.
constexpr float kSmallThumbScale = 0.9f;

// Side panel and its done button (the button in the panel's own space).
constexpr eng::Vec2 kSidePanelAt{908, 255};
constexpr eng::Vec2 kPanelDoneAt{11, 361};
// The arrow at the panel's done button once an item is chosen.
constexpr eng::Vec2 kPanelDoneArrowAt{832, 424};

// The puppy: its layer slides in from the left; the parts sit in the layer's space.
constexpr eng::Vec2 kCharacterStart{-1200, 0};
constexpr eng::Vec2 kShadowAt{579, 113};
constexpr eng::Vec2 kPuppyAt{564, 247};
constexpr float kPuppyScale = 0.8f;

// Stage objects.
constexpr eng::Vec2 kBowlAt{393, 86};
constexpr eng::Vec2 kTreatHome{398, 100};
constexpr eng::Vec2 kFoodPackHome{210, 156};
constexpr float kFoodPackRotation = -50;
constexpr eng::Vec2 kJuiceGlassHome{730, 102};
constexpr eng::Vec2 kBowlFoodHome{395, 67};
constexpr float kBowlFoodScale = 0.9f;
constexpr eng::Vec2 kMouthAt{555, 227};
constexpr eng::Vec2 kBowlTargetAt{391, 164};
constexpr eng::Vec2 kCakeHome{356, 93};
constexpr eng::Vec2 kSpoonParked{431, -600};
constexpr eng::Vec2 kSpoonRest{431, 106};
constexpr eng::Vec2 kSpoonFeedAt{578, 213};
constexpr eng::Vec2 kSpoonLoadAt{32, 15};
constexpr eng::Vec2 kFoodPackPourAt{348, 189};
constexpr eng::Vec2 kJuiceAt{541, 167};
constexpr std::array<eng::Vec2, 3> kFoodDropAt = {{{0, 0}, {382, 181}, {394, 177}}};
// Where each food's pouring animation shows (foods 1 to 3).
constexpr std::array<eng::Vec2, 4> kFoodAnimAt = {{{0, 0}, {397, 125}, {397, 125}, {379, 126}}};
// The frame order of a pour animation (frame numbers 1 to 4).
constexpr std::array<int, 10> kFoodAnimFrames = {1, 2, 3, 4, 3, 4, 3, 4, 3, 4};
constexpr float kFoodAnimFrame = 0.3f;

// Drag hints (from, to).
constexpr eng::Vec2 kTreatHintFrom{395, 104}, kTreatHintTo{556, 224};
constexpr eng::Vec2 kFoodHintFrom{199, 155}, kFoodHintTo{399, 98};
constexpr eng::Vec2 kSpoonHintFrom{405, 108};

// Drop tests: the treat's square from its centre, the food pack's from its bottom centre.
constexpr float kTreatProbe = 50;
constexpr float kFoodPackProbe = 100;
// The finger holds the spoon this far right of its centre.
constexpr float kSpoonGrabDx = 50;

// Bowl food: shrinks by this much when the spoon arrives and after spoonfuls 1 and 2.
constexpr float kBowlFoodShrink = 0.12f;
constexpr float kBowlFoodRise = 35;
constexpr int kSpoonfuls = 3;

// Z-orders on the feeding layer.
constexpr int kZStage = 10;
constexpr int kZBowlFront = 22;
constexpr int kZFoodAnim = 20;
constexpr int kZSpoon = 25;
constexpr int kZTreatDragged = 50;
constexpr int kZFoodPackDragged = 23;
constexpr int kZFlying = 100;
constexpr int kZCake = 1000;

// Timings, in seconds.
constexpr float kPulseHalf = 0.2f;
constexpr float kPulseScale = 0.85f;
constexpr float kPanelOpen = 0.2f;
constexpr float kListToBottom = 1.0f;
constexpr float kListToTop = 1.5f;
constexpr float kFlight = 0.7f;
constexpr float kQuietAfterItem = 0.7f;
constexpr float kItemBurstDelay = 0.2f;
constexpr float kCakeReady = 1.5f;  // after tool 4 until the plate can be dragged
constexpr float kQuietAfterSpoonful = 1.4f;
constexpr float kJuiceDrain = 5.0f;
constexpr float kDrinkSound = 2.0f;
constexpr float kJuiceToComplete = 5.5f;
constexpr eng::Vec2 kCanvasCentre{568, 320};

// --- The cake corner --------------------------------------------------------------------

constexpr int kIngredientCount = 3;

constexpr eng::Vec2 kOvenAt{560, 210};
constexpr eng::Vec2 kOvenDoorAt{560, 103};
constexpr eng::Vec2 kOvenLightAt{565, 255};
constexpr eng::Vec2 kMixingBowlAt{370, 344};
constexpr eng::Vec2 kCakeWaterAt{67, 58};  // in the bowl
constexpr eng::Vec2 kCakeMixAt{66, 54};
constexpr eng::Vec2 kCakeBatterAt{70, 63};
constexpr eng::Vec2 kBowlFrontInBowlAt{62, 48};
constexpr std::array<eng::Vec2, kIngredientCount + 1> kStreamAt = {
    {{0, 0}, {402, 433}, {402, 433}, {370, 433}}};
constexpr std::array<const char*, kIngredientCount + 1> kStreamFiles = {
    "", "PowderDrop.plist", "SugarDrop.plist", "WaterDrop.plist"};
constexpr float kStreamDuration = 3;
constexpr eng::Vec2 kMixerParked{-815, 395};
constexpr eng::Vec2 kMixerAt{385, 395};
constexpr eng::Vec2 kMixerTipOffset{-20, -60};
constexpr std::array<eng::Vec2, kIngredientCount + 1> kIngredientAt = {
    {{0, 0}, {871, 372}, {941, 365}, {245, 348}}};
constexpr std::array<const char*, kIngredientCount + 1> kPourSounds = {
    "", "pour_cakemix.mp3", "pouring_salt.mp3", "pouring2.mp3"};
// Ingredient 3 is not tilted; it swaps to its pouring picture instead.
constexpr std::array<float, kIngredientCount + 1> kPourAngle = {0, -60, -60, 0};
constexpr std::array<eng::Vec2, kIngredientCount + 1> kPourAt = {
    {{0, 0}, {449, 437}, {445, 447}, {417, 457}}};
constexpr float kIngredientRaise = 25;  // the empty jug stands this much higher
constexpr eng::Vec2 kTrayParked{-800, 335};
constexpr eng::Vec2 kTrayAt{755, 335};  // waiting beside the oven, and on the stand
constexpr eng::Vec2 kCakeOnTrayAt{53, 0};
constexpr eng::Vec2 kPourAnimAt{745, 361};
constexpr int kPourAnimFrameCount = 7;
constexpr float kPourAnimFrame = 0.3f;
constexpr eng::Vec2 kOvenSlotAt{561, 137};
constexpr eng::Vec2 kCakeStandAt{751, 326};
constexpr eng::Vec2 kBakeBarAt{570, 491};
constexpr eng::Vec2 kTrayInOvenAt{558, 146};
constexpr float kTrayInOvenScale = 0.9f;
constexpr eng::Vec2 kBowlPouringAt{690, 435};
constexpr float kBowlPouringRotation = 70;
constexpr eng::Vec2 kWhiskHintFrom{329, 375}, kWhiskHintTo{425, 378};
constexpr float kArrowAbove = 50;

// Whisking: each qualifying move moves this much opacity from the mix to the batter; the batter
// is ready once the mix is below kMixEmptyBelow.
constexpr int kWhiskStep = 2;
constexpr int kMixEmptyBelow = 12;
constexpr float kMixingThrottle = 2.09f;

// Z-orders in the cake corner.
constexpr int kZStream = 1;
constexpr int kZBowlFrontOverlay = 2;
constexpr int kZMixer = 2;
constexpr int kZBowlDragged = 7;
constexpr int kZPourAnim = 8;
constexpr int kZHitBox = 10;
constexpr int kZTrayDragged = 10;
constexpr int kZPouring = 20;

// Oven phases, carried by the tags of the door and the light.
enum DoorPhase : int { kTrayInside = 1, kClosedBaking = 2, kBakedWaiting = 3, kOpenedBaked = 4 };
enum LightPhase : int { kBakedLightOn = 1, kLightOff = 2 };

// Timings, in seconds.
constexpr float kGrowDelay = 0.4f, kGrow = 2.0f;
constexpr float kPouringHold = 3.0f;
constexpr float kPouringTurnBack = 0.2f, kPouringGoBack = 0.7f;
constexpr float kMixerSlide = 1.0f;
constexpr float kBatterPourDelay = 0.2f, kBatterPour = 5.0f;
constexpr float kBowlBack = 0.5f;
constexpr float kGlowDelay = 0.2f, kGlow = 4.0f;
constexpr float kBakeDelay = 0.2f, kBake = 8.0f, kCakeFadeIn = 6.0f;
constexpr float kCakeCornerLeaves = 1.0f;

}  // namespace feeding
