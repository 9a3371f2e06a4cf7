// The dress-up activity (level 1): five clothing categories in a strip, an item panel with a
// scrolling list per category, items that fly onto the puppy, and a camera that saves a photo
// of the dressed puppy and hands it to the host.
#pragma once

#include <array>

#include "activities/dressup/dressup_tables.h"
#include "engine/core/sprite.h"
#include "engine/ui/button.h"
#include "kit/activity.h"

namespace eng {
class RenderTexture;
class ScrollView;
}  // namespace eng

// The dress-up scene's root layer. Building it lays out the whole stage; the child chooses a
// category, then an item, which flies onto the puppy and replaces what it wore there. Once every
// category has been dressed the camera slides in and the HUD reveals its done button.
class DressupView : public kit::Activity {
 public:
  DressupView();
  static eng::Scene* createScene();

  // Touch handler of the category icons; acts on Ended only.
  void OnButtonClickBottomTool(eng::Button* sender, eng::TouchPhase phase);
  // Touch handler of the item thumbnails; acts on Ended only.
  void OnButtonClickSideTool(eng::Button* sender, eng::TouchPhase phase);
  // Draws the stage without its controls into the scene's one render texture and writes it as
  // "Image_Save.png" into the writable directory; false when the file could not be written.
  bool SavePhoto();

  // The camera takes its photo at the touch's start.
  bool onTouchBegan(eng::Touch* t) override;

  // --- Read-only views for tests (play scripts look at the screen instead) ----------------
  int currentCategory() const { return currentCategory_; }
  bool dressed(int category) const { return dressed_[size_t(category)]; }
  bool dressCompleted() const { return dressCompleted_; }
  eng::ScrollView* categoryStrip() const { return categoryStrip_; }
  eng::Button* categoryIcon(int k) const { return categoryIcons_[size_t(k)]; }
  eng::Sprite* itemPanel() const { return itemPanel_; }
  eng::ScrollView* itemList(int c) const { return itemLists_[size_t(c)]; }
  eng::Button* itemThumb(int c, int j) const { return itemThumbs_[size_t(c)][size_t(j)]; }
  eng::Layer* characterLayer() const { return characterLayer_; }
  eng::Sprite* part(dressup::Part p) const { return parts_[size_t(p)]; }
  eng::Sprite* wornItem(int c) const { return part(dressup::kWornPart[size_t(c)]); }
  eng::Sprite* wornItemExtra() const { return part(dressup::kWornExtra); }
  eng::Sprite* cameraButton() const { return cameraButton_; }
  // The render texture every photo of this visit is drawn into (null before the first photo).
  eng::RenderTexture* photoTexture() const { return photoTexture_; }

 private:
  void selectPulse(eng::Node* n);
  void landItem(int category, int item);
  void completeIfDressed();

  eng::Sprite* background_ = nullptr;
  eng::ScrollView* categoryStrip_ = nullptr;
  std::array<eng::Button*, dressup::kCategoryCount + 1> categoryIcons_{};
  eng::Sprite* itemPanel_ = nullptr;
  std::array<eng::ScrollView*, dressup::kCategoryCount + 1> itemLists_{};
  std::array<std::array<eng::Button*, dressup::kItemCount + 1>, dressup::kCategoryCount + 1>
      itemThumbs_{};
  eng::Layer* characterLayer_ = nullptr;
  std::array<eng::Sprite*, dressup::kPartCount> parts_{};
  eng::Sprite* cameraButton_ = nullptr;
  eng::RenderTexture* photoTexture_ = nullptr;

  int currentCategory_ = 1;
  std::array<bool, dressup::kCategoryCount + 1> dressed_{};
  bool dressCompleted_ = false;
};
