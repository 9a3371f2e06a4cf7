// The play activity's fixed data: the twenty paint colours, the layout of the three item lists,
// the places of the playroom, the picture choice and the paint panel, the sticker rules and the
// timings of the scene. Numbered tables start at index 1 (index 0 unused).
#pragma once

#include <array>

#include "engine/core/math.h"

namespace play {

constexpr int kPictureCount = 5;
constexpr int kColourCount = 20;
constexpr int kStickerCount = 10;
constexpr int kSizeCount = 3;
constexpr int kIconCount = 4;
constexpr int kListCount = 3;

// The paint tool icons, top to bottom.
enum Icon : int { kBrush1 = 1, kBrush2 = 2, kStickers = 3, kEraser = 4 };

// Paint colours by colour number (entry 0 is black).
constexpr std::array<eng::Color3B, kColourCount + 1> kPaintColours = {{
    {0, 0, 0},       {128, 0, 0},     {165, 42, 42},   {220, 20, 60},   {205, 92, 92},
    {250, 128, 114}, {255, 165, 0},   {218, 165, 32},  {0, 128, 0},     {50, 205, 50},
    {152, 251, 152}, {112, 128, 144}, {176, 196, 222}, {128, 128, 128}, {211, 211, 211},
    {245, 245, 245}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},   {255, 0, 255},
    {255, 140, 0},
}};

// The three lists (1 brush-1 colours, 2 brush-2 colours, 3 stickers): inner container height,
// the y rows count down from, the distance between rows and the x of a row.
constexpr std::array<int, kListCount + 1> kListInnerHeight = {0, 1400, 1400, 1200};
constexpr std::array<int, kListCount + 1> kListTopY = {0, 1440, 1440, 1260};
constexpr std::array<int, kListCount + 1> kListSpacing = {0, 70, 70, 120};
constexpr std::array<int, kListCount + 1> kListRowX = {0, 85, 75, 53};
// The chosen colour button stands out to the left; once a colour of a list has been chosen its
// other rows stand here.
constexpr float kSelectedRowX = 60;
constexpr float kUnselectedRowX = 85;
// A list's window inside the list panel.
constexpr eng::Vec2 kListPosition{0, 16};
constexpr eng::Size kListSize{140, 350};

// --- The playroom ----------------------------------------------------------------------------
constexpr eng::Vec2 kCentre{568, 320};
constexpr eng::Vec2 kBoardAt{129, 260};
constexpr eng::Vec2 kBoardPictureAt{144, 328};
constexpr float kBoardPictureDelay = 0.2f;
constexpr float kBoardPictureFade = 5.0f;
// The little brush wanders over the board along these points, 1 s each, after a 0.2 s rest.
constexpr std::array<eng::Vec2, 4> kBoardBrushPath = {
    {{201, 369}, {147, 317}, {220, 324}, {138, 365}}};
constexpr eng::Vec2 kBoardBrushAt{138, 365};
constexpr float kBoardBrushRest = 0.2f;
constexpr float kBoardBrushLeg = 1.0f;
constexpr eng::Vec2 kPageAt{863, 176};
constexpr eng::Vec2 kBallShadowAt{384, 124};
constexpr eng::Vec2 kBallAt{385, 125};
constexpr float kBallRest = 1.0f;
constexpr float kBallJumpHeight = 200;
constexpr int kBallJumps = 2;
constexpr float kBallJump = 3.0f;

// The turtle drives in from the right, turns and drives back out, wheels spinning.
constexpr eng::Vec2 kTurtleOut{1400, 103};
constexpr eng::Vec2 kTurtleIn{761, 103};
constexpr float kTurtleRest = 0.5f;
constexpr float kTurtleDrive = 10.0f;
constexpr std::array<eng::Vec2, 2> kWheelsAt = {{{59, 16}, {99, 16}}};
constexpr std::array<eng::Vec2, 2> kWheelsFlippedAt = {{{43, 16}, {76, 16}}};
constexpr eng::Vec2 kTurtleShadowAt{69, 32};
constexpr float kWheelTurn = 1.0f;

// The puppy sits between board and page, breathing.
constexpr eng::Vec2 kCharacterStart{10, -700};
constexpr eng::Vec2 kCharacterAt{10, 23};
constexpr float kCharacterScale = 0.8f;
constexpr float kCharacterBreathScale = 0.78f;
constexpr float kCharacterDelay = 0.2f;
constexpr float kCharacterSlide = 0.7f;
constexpr float kCharacterBreath = 1.0f;
constexpr eng::Vec2 kCharShadowAt{591, 95};
constexpr eng::Vec2 kCharAt{550, 254};
constexpr std::array<const char*, 4> kCharacterFiles = {
    "Dressup_CharShadow.png", "CV_WhitePart.png", "CV_EyeBall.png", "CV_Charecter.png"};

// Bobbing markers over the board and the page.
constexpr eng::Vec2 kBoardArrowAt{129, 460};
constexpr eng::Vec2 kPageArrowAt{863, 226};
constexpr float kArrowBobHeight = 30;
constexpr float kArrowBob = 1.0f;

// --- The picture choice ------------------------------------------------------------------------
constexpr eng::Vec2 kChooserHidden{0, 1200};
constexpr float kChooserDrop = 1.0f;
constexpr float kOverlayFade = 0.2f;
constexpr eng::Vec2 kPopupAt{568, 287};
constexpr std::array<eng::Vec2, kPictureCount + 1> kChoiceAt = {
    {{0, 0}, {395, 354}, {566, 354}, {737, 354}, {472, 172}, {653, 172}}};
constexpr float kChoiceDelayStep = 0.2f;  // choice n pops in after n times this
constexpr float kChoicePop = 0.3f;

// --- The paint panel -------------------------------------------------------------------------
constexpr eng::Vec2 kSizePanelAt{780, 369};
constexpr float kSizePanelScale = 1.2f;
constexpr eng::Vec2 kSizePanelOut{980, 369};   // slid out to the right for a brush
constexpr eng::Vec2 kSizePanelBack{580, 369};  // back behind the popup
constexpr eng::Vec2 kToolPanelAt{906, 281};
constexpr eng::Vec2 kListPanelAt{636, 281};
constexpr eng::Vec2 kListPanelOut{226, 281};   // slid out to the left for a list
constexpr eng::Vec2 kListPanelBack{626, 281};  // back behind the popup (eraser)
constexpr float kListPanelSlide = 0.5f;
constexpr float kListPanelSlideBack = 0.2f;
constexpr float kSizePanelSlide = 1.0f;
constexpr float kSizeDotScale = 0.6f;
constexpr float kSizeDotPulseScale = 0.55f;
// The size dots in the size panel, first as built, then for brush 1 and for brush 2.
constexpr std::array<eng::Vec2, kSizeCount + 1> kSizeDotsAt = {
    {{0, 0}, {35, 103}, {35, 73}, {35, 29}}};
constexpr std::array<eng::Vec2, kSizeCount + 1> kSizeDotsBrush1At = {
    {{0, 0}, {35, 103}, {35, 69}, {35, 29}}};
constexpr std::array<eng::Vec2, kSizeCount + 1> kSizeDotsBrush2At = {
    {{0, 0}, {35, 103}, {35, 70}, {35, 29}}};
constexpr std::array<eng::Vec2, kIconCount + 1> kIconAt = {
    {{0, 0}, {51, 333}, {51, 241}, {51, 149}, {51, 57}}};
constexpr eng::Vec2 kPictureAt{568, 287};
constexpr eng::Vec2 kCameraAt{50, 54};  // y is lowered by the vertical edge band
constexpr float kPanelOpen = 0.2f;
constexpr float kListToBottom = 1.0f;
constexpr float kListToTop = 1.5f;
constexpr float kToolQuiet = 1.0f;  // all touches off after a paint tool is chosen
constexpr float kPulseHalf = 0.2f;  // a chosen icon, choice, page or the camera: to 0.85 and back
constexpr float kPulseScale = 0.85f;
constexpr int kCanvasWidth = 1136;
constexpr int kCanvasHeight = 640;

// --- Stickers --------------------------------------------------------------------------------
constexpr eng::Vec2 kStickerStart{378, 339};
constexpr int kFirstStickerTag = 501;
constexpr int kStickerScanFrom = 500;  // the handlers scan tags from here
constexpr int kFirstStickerZ = 10;
// Stickers and their bursts stay below the hint overlay and the HUD.
constexpr int kStickerZLimit = 50;
constexpr int kCloseTag = 1;
constexpr eng::Vec2 kCloseOffset{10, 5};  // beyond the sticker's top-right corner
// Where a sticker may be put down; outside it, it shows half transparent and goes on release.
constexpr eng::Rect kStickerArea{300, 49, 550, 503};
constexpr uint8_t kStickerOutside = 150;
constexpr float kMinStickerScale = 0.4f;  // both limits excluded
constexpr float kMaxStickerScale = 1.0f;

// --- Saving and coming back --------------------------------------------------------------------
constexpr const char* kPaintingFile = "SavedFileName.png";
constexpr const char* kCraftFile = "CraftSavedFileName.png";
constexpr float kBoardPaintingScale = 0.15f;
constexpr float kPageCraftScale = 0.65f;
constexpr float kPageCraftRise = 46;
constexpr float kSavedDelay = 0.5f;  // after the camera's pulse
constexpr float kCraftFade = 0.6f;
constexpr float kCraftReturnDelay = 1.0f;
constexpr int kSaveZ = 20;
constexpr float kCompleteBurstDelay = 0.6f;

}  // namespace play
