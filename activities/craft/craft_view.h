// The craft corner: a paper-folding scene pushed over the play activity. The child chooses a dog
// or a cat, chooses a paper and folds it by swiping, lays a piece from each of two more lists
// over it, and takes a picture of the three pieces, which the play activity shows on its page.
#pragma once

#include <array>

#include "activities/craft/craft_tables.h"
#include "engine/core/sprite.h"
#include "engine/ui/button.h"
#include "kit/activity.h"

namespace eng {
class RenderTexture;
class ScrollView;
}  // namespace eng

// The craft scene's root layer. Arrays are indexed from 1 (icon, list or item number).
class CraftMackingView : public kit::Activity {
 public:
  CraftMackingView();
  // A plain scene holding a new craft layer; the play activity pushes it.
  static eng::Scene* createScene();

  // Touch handler of every item thumbnail; acts on Ended only.
  void OnButtonClickSideTool(eng::Button* sender, eng::TouchPhase phase);
  // Draws the three craft pieces alone into "CraftSavedFileName.png"; false when the file
  // could not be written.
  bool SavePhoto();
  // Taps the hand on main icon n (1..3).
  void ToolHint(int n);
  // Glides the hand along the swipe expected at fold stage n (1..4).
  void ShowHint(int n);

  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;

  // --- Read-only views for tests (play scripts look at the screen instead) ----------------
  int animal() const { return animal_; }
  int currentList() const { return currentList_; }
  int chosenItem() const { return chosenItem_; }
  bool listChosen(int l) const { return listChosen_[size_t(l)]; }
  bool cameraShown() const { return cameraShown_; }
  eng::Layer* selectionLayer() const { return selectionLayer_; }
  eng::Sprite* selectionThumb(int k) const { return selectionThumbs_[size_t(k)]; }
  eng::Sprite* blackOverlay() const { return blackOverlay_; }
  eng::Sprite* toolPanel() const { return toolPanel_; }
  eng::Sprite* mainIcon(int k) const { return mainIcons_[size_t(k)]; }
  eng::Sprite* itemPanel() const { return itemPanel_; }
  eng::ScrollView* itemList(int l) const { return itemLists_[size_t(l)]; }
  eng::Button* itemThumb(int l, int j) const { return itemThumbs_[size_t(l)][size_t(j)]; }
  eng::Sprite* craftItem(int l) const { return craftItems_[size_t(l)]; }
  eng::Sprite* paper() const { return craftItems_[1]; }
  eng::Sprite* cameraButton() const { return cameraButton_; }
  eng::RenderTexture* photoTexture() const { return photoTexture_; }

 private:
  void chooseAnimal(int k);
  void openList(int k);
  void startAgain();
  // Sets every thumbnail's picture for the chosen animal.
  void dressThumbs();
  void closeLists();
  void fold(int n);
  void wayBack();

  eng::Sprite* background_ = nullptr;
  eng::Sprite* blackOverlay_ = nullptr;
  eng::Layer* selectionLayer_ = nullptr;
  eng::Sprite* selectionPopup_ = nullptr;
  std::array<eng::Sprite*, 3> selectionThumbs_{};
  eng::Sprite* toolPanel_ = nullptr;
  std::array<eng::Sprite*, craft::kIconCount + 1> mainIcons_{};
  eng::Sprite* itemPanel_ = nullptr;
  std::array<eng::ScrollView*, craft::kListCount + 1> itemLists_{};
  std::array<std::array<eng::Button*, craft::kItemCount + 1>, craft::kListCount + 1> itemThumbs_{};
  std::array<eng::Sprite*, craft::kListCount + 1> craftItems_{};
  eng::Sprite* cameraButton_ = nullptr;
  eng::RenderTexture* photoTexture_ = nullptr;

  int animal_ = 0;
  int currentList_ = 0;
  int chosenItem_ = 0;
  std::array<bool, craft::kListCount + 1> listChosen_{};
  bool cameraShown_ = false;
  std::array<bool, 5> foldHeld_{};
  float foldStartY_ = 0;
};
