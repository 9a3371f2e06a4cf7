// The craft corner's fixed data: where the stage, the popup, the icons, the lists and the pieces
// sit, the swipes that fold each animal's paper, the hint places and the scene's timings.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace craft {

constexpr int kAnimalDog = 1;
constexpr int kAnimalCat = 2;
constexpr int kListCount = 3;
constexpr int kItemCount = 5;
constexpr int kIconCount = 4;

// The paper's fold stage lives in its tag: flat (the engine's default tag), after folds 1..3,
// folded, and finished by the cat's tap.
constexpr int kStageFlat = -1;
constexpr int kStageFolded = 4;
constexpr int kStageFinished = 6;

// The animal choice drops in from above the screen.
constexpr eng::Vec2 kSelectionStart{0, 1200};
constexpr eng::Vec2 kSelectionPopup{568, 287};
constexpr std::array<eng::Vec2, 3> kSelectionThumbs = {{{0, 0}, {435, 287}, {700, 287}}};
constexpr float kSelectionDrop = 1.0f;
constexpr std::array<float, 3> kSelectionThumbDelay = {0, 0.2f, 0.4f};
constexpr float kSelectionThumbPop = 0.3f;
constexpr float kChoiceToPanel = 0.4f;

// The tool panel waits off screen to the right and slides in once the animal is chosen.
constexpr eng::Vec2 kToolPanelHidden{1500, 248};
constexpr eng::Vec2 kToolPanelShown{908, 248};
constexpr float kToolPanelDelay = 0.4f;
constexpr float kToolPanelSlide = 0.7f;
// Main icon k's place in the tool panel (index 0 unused).
constexpr std::array<eng::Vec2, kIconCount + 1> kIconPlaces = {
    {{0, 0}, {53, 341}, {53, 243}, {53, 153}, {55, 61}}};
constexpr int kIconActive = 255;
constexpr int kIconInactive = 150;
constexpr int kUsed = 254;

// The item panel opens to (1, 0.97) and holds one list per main icon 1..3.
constexpr eng::Vec2 kItemPanel{809, 247};
constexpr eng::Vec2 kListPosition{0, 16};
constexpr eng::Size kListSize{140, 355};
constexpr float kThumbX = 50;
constexpr float kPanelOpenScaleY = 0.97f;
constexpr float kPanelOpen = 0.2f;
constexpr float kListToBottom = 1.0f;
constexpr float kListToTop = 1.5f;

// Item list layout (index = list number): inner height, base y and row spacing; thumbnail j sits
// at (kThumbX, base y - spacing x j).
struct ListLayout {
  float innerHeight;
  float baseY;
  float spacing;
};
constexpr std::array<ListLayout, kListCount + 1> kLists = {
    {{0, 0, 0}, {560, 622, 115}, {570, 632, 115}, {560, 622, 115}}};

// The craft pieces: the paper and the two decorations laid over it.
constexpr eng::Vec2 kPaperPlace{500, 259};
constexpr eng::Vec2 kPiecePlace{505, 278};
// Lists 2 and 3 place their pieces here, per animal (index = animal).
constexpr std::array<eng::Vec2, 3> kPieceChosenPlace = {{{0, 0}, {503, 278}, {505, 278}}};
// After the last fold the paper settles by this much (index = animal); a restart undoes it.
constexpr std::array<eng::Vec2, 3> kPaperSettle = {{{0, 0}, {0, 100}, {0, -80}}};
constexpr float kSettleDelay = 0.5f;
constexpr float kSettleMove = 0.5f;

// One fold: the least swipe distance (d = y now - y at the press, positive upwards) per animal;
// a negative threshold asks for a downward swipe past it, a positive one for an upward swipe.
struct Fold {
  float dog;
  float cat;
};
// Folds 1..4 (index 0 unused).
constexpr std::array<Fold, 5> kFolds = {
    {{0, 0}, {-150, 150}, {-120, 150}, {-120, 150}, {130, -150}}};

// Whether a swipe of d has passed a fold's threshold.
constexpr bool foldPassed(float threshold, float d) {
  return threshold < 0 ? d < threshold : d > threshold;
}

// Where the hand taps on each main icon (ToolHint n = 1..3).
constexpr std::array<eng::Vec2, 4> kToolHints = {{{0, 0}, {909, 391}, {911, 288}, {911, 198}}};
constexpr float kToolHintScale = 0.8f;
// The swipe the hand shows at fold stage n = 1..4 (ShowHint), per animal.
struct Swipe {
  eng::Vec2 from, to;
};
constexpr std::array<Swipe, 5> kDogSwipes = {{{{0, 0}, {0, 0}},
                                              {{504, 471}, {501, 285}},
                                              {{698, 265}, {602, 123}},
                                              {{279, 259}, {387, 164}},
                                              {{503, 53}, {505, 128}}}};
constexpr std::array<Swipe, 5> kCatSwipes = {{{{0, 0}, {0, 0}},
                                              {{494, 61}, {497, 336}},
                                              {{722, 268}, {622, 387}},
                                              {{283, 271}, {391, 387}},
                                              {{507, 487}, {508, 422}}}};
constexpr float kSwipeHintScale = 0.5f;
constexpr float kCatTapHintDelay = 1.0f;
constexpr float kCatTapHintScale = 0.5f;

// The camera waits off screen to the left; its y follows the bottom edge.
constexpr float kCameraHiddenX = -450;
constexpr float kCameraShownX = 50;
constexpr float kCameraY = 54;
constexpr float kCameraSlide = 0.5f;
constexpr float kCameraToWayBack = 0.5f;  // after its squeeze

constexpr float kPulseHalf = 0.2f;
constexpr float kPulseScale = 0.85f;
constexpr float kItemBurstDelay = 0.2f;

// The picture of the three pieces, in the writable directory.
constexpr int kPhotoWidth = 1136;
constexpr int kPhotoHeight = 640;
constexpr const char* kPhotoFile = "CraftSavedFileName.png";

}  // namespace craft
