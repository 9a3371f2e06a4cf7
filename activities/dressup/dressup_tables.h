// The dress-up scene's fixed data: the layout of the five item lists, the places of the category
// strip, the item panel, the puppy's parts and worn items, and the timings of the scene.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace dressup {

constexpr int kCategoryCount = 5;
constexpr int kItemCount = 10;

// Item list layout, indexed by category (index 0 unused): the inner container's height, the y
// the rows count down from and the distance between rows.
constexpr std::array<int, kCategoryCount + 1> kListInnerHeight = {0, 1000, 1000, 1000, 980, 980};
constexpr std::array<int, kCategoryCount + 1> kListTopY = {0, 1050, 1070, 1050, 1050, 1060};
constexpr std::array<int, kCategoryCount + 1> kListSpacing = {0, 100, 100, 100, 100, 100};

// The category strip: a window of 500 x 392 placed by its lower-left corner, holding icons on a
// 500 x 655 inner container, one row every 130 points from y = 583 down.
constexpr eng::Vec2 kStripPosition{980, 56};
constexpr eng::Size kStripSize{500, 392};
constexpr eng::Size kStripInnerSize{500, 655};
constexpr float kIconX = 62;
constexpr float kIconTopY = 583;
constexpr float kIconSpacing = 130;
// The arrow that points at the top icon once the strip has scrolled up.
constexpr eng::Vec2 kArrowPosition{963, 376};
constexpr int kArrowRotation = -80;

// The item panel and its lists (list places are in the panel's own space).
constexpr eng::Vec2 kPanelPosition{912, 245};
constexpr eng::Vec2 kListPosition{0, 16};
constexpr eng::Size kListSize{140, 345};
constexpr float kThumbX = 60;

// The puppy's parts and the worn items, in the order they are created.
enum Part : int {
  kShadow,
  kBody,
  kWorn1,
  kWorn2,
  kWorn3,
  kWorn4,
  kWorn5,
  kWhitePart,
  kEyeBall,
  kFace,
  kWornExtra,
  kFrontLeg,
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
    {"Dressup_UseItem1_1.png", {565, 358}, 2, false},
    {"Dressup_UseItem2_1.png", {555, 191}, 2, false},
    {"Dressup_UseItem3_1.png", {574, 176}, 1, false},
    {"Dressup_UseItem4_1.png", {548, 279}, 2, false},
    {"Dressup_UseItem5_1.png", {565, 95}, 1, false},
    {"Dressup_CharWhitePart.png", {551, 269}, 0, true},
    {"Dressup_CharEyeBall.png", {550, 268}, 0, true},
    {"Dressup_CharFace.png", {552, 277}, 2, true},
    {"Dressup_UseItem5_1_1.png", {646, 109}, 1, false},
    {"Dressup_FrontLag.png", {603, 118}, 1, true},
}};

// The drawing order of the puppy, bottom to top: the parts go into the character layer in this
// order, so that parts of equal z-order stack as listed.
constexpr std::array<Part, kPartCount> kDrawingOrder = {
    kShadow, kBody,  kWhitePart, kEyeBall, kWornExtra, kFrontLeg,
    kWorn5,  kWorn3, kWorn2,     kFace,    kWorn1,     kWorn4,
};

// Which part wears each category (index 0 unused).
constexpr std::array<Part, kCategoryCount + 1> kWornPart = {kShadow, kWorn1, kWorn2,
                                                            kWorn3,  kWorn4, kWorn5};

// The character layer starts this far below and slides up.
constexpr eng::Vec2 kCharacterStart{0, -1200};
constexpr float kCharacterDelay = 0.5f;
constexpr float kCharacterSlide = 0.6f;

// The camera button waits off screen to the left; its y and its shown x follow the edges.
constexpr float kCameraHiddenX = -450;
constexpr float kCameraShownX = 50;
constexpr float kCameraY = 54;
constexpr float kCameraSlide = 0.6f;

// Timings, in seconds.
constexpr float kIconPopDelayStep = 0.2f;  // icon k starts popping in after k times this
constexpr float kIconPop = 0.5f;
constexpr float kStripScrollDelay = 2.5f;
constexpr float kStripScrollUp = 1.0f;
constexpr float kPulseHalf = 0.2f;  // a selected icon or item: to 0.85 and back
constexpr float kPulseScale = 0.85f;
constexpr float kPanelOpen = 0.2f;
constexpr float kListToBottom = 1.0f;
constexpr float kListToTop = 1.5f;
constexpr float kFlight = 0.3f;
constexpr float kQuietAfterItem = 0.3f;
constexpr float kItemBurstDelay = 0.2f;
constexpr float kPhaseBurstDelay = 1.0f;
constexpr float kToGallery = 0.4f;  // from the photo to handing it to the host
constexpr float kToPopup = 0.2f;    // from handing it over to the host's popup

// The photo: the whole canvas, saved under this name in the writable directory.
constexpr int kPhotoWidth = 1136;
constexpr int kPhotoHeight = 640;
constexpr const char* kPhotoFile = "Image_Save.png";

}  // namespace dressup
