/*
 * Runs a paper craft scene: the player picks a dog or a cat, chooses a paper, folds it with four
 * swipes, lays two pieces over it and photographs the result. Progress lives largely in the nodes
 * themselves: an opacity of exactly 255 marks a control as usable, a running action marks an icon
 * or thumbnail as already selected, and the paper's tag is its fold stage. The choice, icons,
 * paper and camera are hit-tested in onTouchBegan, while the thumbnails are buttons whose clicks
 * act on the list opened last. Finishing the paper unlocks lists 2 and 3, and a choice from all
 * three lists brings in the camera.
 */
#include "activities/craft/craft_view.h"

#include <cstdio>
#include <string>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/render_texture.h"
#include "engine/ui/scroll_view.h"
#include "kit/hand_indication.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace craft;

namespace {

const char* animalName(int animal) { return animal == kAnimalDog ? "Dog" : "Cat"; }

std::string numbered(const char* prefix, int a, const char* suffix = ".png") {
  return prefix + std::to_string(a) + suffix;
}
std::string thumbFile(int animal, int l, int j) {
  return std::string("Craft_ThumbItem_") + animalName(animal) + std::to_string(l) + "_" +
         std::to_string(j) + ".png";
}
// The unfolded or plain picture: dog, list 2, item 3 gives Craft_UseItem_Dog2_3.png.
std::string pieceFile(int animal, int l, int j) {
  return std::string("Craft_UseItem_") + animalName(animal) + std::to_string(l) + "_" +
         std::to_string(j) + ".png";
}
// The paper of item k after fold n (1..4), or the cat's paper finished by the tap (n = 5).
std::string foldFile(int animal, int k, int n) {
  // The list number is fixed at 1 because only papers fold: dog, item 3, fold 2 gives
  // Craft_UseItem_Dog1_3_2.png.
  return std::string("Craft_UseItem_") + animalName(animal) + "1_" + std::to_string(k) + "_" +
         std::to_string(n) + ".png";
}

// This never ends by itself, so a pulsing node keeps a running action until it is stopped; the
// touch code reads that as "already selected". Stopping can leave the node part-way through a
// pulse, so callers reset its scale to 1.
Action* pulseForever() {
  return act::forever(
      act::seq({act::scaleTo(kPulseHalf, kPulseScale), act::scaleTo(kPulseHalf, 1.0f)}));
}

}  // namespace

Scene* CraftMackingView::createScene() { return makeScene<CraftMackingView>(); }

// The overlay and the HUD (the ordinary one: its done button never shows here) are the base's.
CraftMackingView::CraftMackingView() : kit::Activity("CraftMackingView") {
  // Background.
  background_ = createSprite(this, "Craft_BG.png", {568, 320}, 1, 1, 0);

  // The animal choice drops in from above over a shade.
  selectionLayer_ = Layer::create();
  addChild(selectionLayer_, 5);
  selectionLayer_->setPosition(kSelectionStart);
  blackOverlay_ = createSprite(this, "Black_BG.png", {568, 320}, 1, 1, 0);
  blackOverlay_->setOpacity(0);
  selectionPopup_ =
      createSprite(selectionLayer_, "Craft_Selection_Popup.png", kSelectionPopup, 1, 1, 0);
  for (int k = 1; k <= 2; ++k)
    selectionThumbs_[size_t(k)] =
        createSprite(selectionLayer_, numbered("Craft_Selection_Thumb", k),
                     kSelectionThumbs[size_t(k)], 0, 0, 0);
  // The thumbs start at scale 0 and grow only after the drop, and onTouchBegan demands a scale
  // above 0, so nothing can be chosen in mid-air. The layer must come to rest at {0, 0}: the
  // thumbs' boxes are in its coordinates but are compared with touchPoint unconverted.
  selectionLayer_->runAction(
      act::seq({act::easeBackOut(act::moveTo(kSelectionDrop, {0, 0})), act::call([this] {
                  blackOverlay_->setOpacity(255);
                  for (int k = 1; k <= 2; ++k)
                    selectionThumbs_[size_t(k)]->runAction(
                        act::seq({act::delay(kSelectionThumbDelay[size_t(k)]),
                                  act::scaleTo(kSelectionThumbPop, 1.0f)}));
                })}));

  // The tool panel waits off screen; the item panel is flat until a list is opened.
  toolPanel_ = createSprite(this, "Craft_Panel.png", kToolPanelHidden, 1, 1, 0);
  itemPanel_ = createSprite(this, "Paint_Panel1.png", kItemPanel, 1, 0, 0);

  // Four main icons; only the paper's is active at first.
  for (int k = 1; k <= kIconCount; ++k) {
    mainIcons_[size_t(k)] =
        createSprite(toolPanel_, numbered("Craft_MainIcon", k), kIconPlaces[size_t(k)], 1, 1, 0);
    mainIcons_[size_t(k)]->setOpacity(kIconInactive);
  }
  mainIcons_[1]->setOpacity(kIconActive);

  // One hidden list of five thumbnails per main icon 1..3, in the cat's pictures until the
  // animal is chosen.
  for (int l = 1; l <= kListCount; ++l) {
    auto* list = ScrollView::create(kListSize);
    list->setPosition(kListPosition);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    list->setInnerContainerSize({kListSize.width, kLists[size_t(l)].innerHeight});
    itemPanel_->addChild(list);
    list->setVisible(false);
    list->scrollToBottom(kListToBottom, true);
    itemLists_[size_t(l)] = list;
    for (int j = 1; j <= kItemCount; ++j) {
      auto* thumb = Button::create(thumbFile(kAnimalCat, l, j));
      thumb->setScale(1);
      // In list 1 this puts item 1 at 622 - 115 = 507 and item 5 at 622 - 575 = 47, both within
      // the inner height of 560.
      thumb->setPosition(kThumbX, kLists[size_t(l)].baseY - kLists[size_t(l)].spacing * float(j));
      thumb->setZoomOnPress(false);
      // The tag carries only the item number; the handler takes the list from currentList_.
      thumb->setTag(j);
      thumb->setTouchHandler([this](Button* b, TouchPhase p) { OnButtonClickSideTool(b, p); });
      list->addChild(thumb);
      itemThumbs_[size_t(l)][size_t(j)] = thumb;
    }
  }

  // The paper and the two pieces, hidden until chosen.
  for (int l = 1; l <= kListCount; ++l)
    craftItems_[size_t(l)] =
        createSprite(this, "Craft_UseItem_Cat1_1.png", l == 1 ? kPaperPlace : kPiecePlace, 0, 0, 0);
  // Piece 2 lies over piece 3, and both over the paper; SavePhoto draws them in the same order.
  craftItems_[2]->setLocalZOrder(2);
  craftItems_[3]->setLocalZOrder(1);

  // The camera waits off screen to the left.
  cameraButton_ = createSprite(this, "camera.png", {kCameraHiddenX, kCameraY - mrYMaxGap}, 1, 1, 1);
  cameraButton_->setOpacity(255);

  finishBuilding();
}

void CraftMackingView::ToolHint(int n) {
  // The hint table ends at index 3; icon 4, the restart, has no place in it.
  if (n < 1 || n > 3) return;
  hint()->Tap_Effect(kToolHints[size_t(n)], 0, 0, kToolHintScale, -1, 0, 10);
}

// Here n is the fold still to be made, so fold(1) asks for hint 2.
void CraftMackingView::ShowHint(int n) {
  if (n < 1 || n > 4) return;
  const Swipe& s = animal_ == kAnimalDog ? kDogSwipes[size_t(n)] : kCatSwipes[size_t(n)];
  hint()->OneWayMove(s.from, s.to, 0, 0, kSwipeHintScale, -1);
}

void CraftMackingView::dressThumbs() {
  for (int l = 1; l <= kListCount; ++l)
    for (int j = 1; j <= kItemCount; ++j)
      itemThumbs_[size_t(l)][size_t(j)]->loadTextureNormal(thumbFile(animal_, l, j));
}

void CraftMackingView::closeLists() {
  for (int l = 1; l <= kListCount; ++l) {
    itemLists_[size_t(l)]->setVisible(false);
    itemLists_[size_t(l)]->scrollToBottom(kListToBottom, true);
  }
}

// animal_ must be set before dressThumbs, which builds the file names from it. The panel arrives
// 0.4 + 0.7 = 1.1 s later, and only then does the hand point at the paper's icon.
void CraftMackingView::chooseAnimal(int k) {
  animal_ = k;
  selectionLayer_->setScale(0);
  blackOverlay_->setOpacity(0);
  dressThumbs();
  toolPanel_->runAction(act::seq({act::delay(kToolPanelDelay),
                                  act::easeBackOut(act::moveTo(kToolPanelSlide, kToolPanelShown)),
                                  act::call([this] { ToolHint(1); })}));
}

void CraftMackingView::openList(int k) {
  // Stopping the previous icon's pulse also makes it tappable again, since an icon with a running
  // action is ignored.
  for (int i = 1; i <= 3; ++i) {
    mainIcons_[size_t(i)]->stopAllActions();
    mainIcons_[size_t(i)]->setScale(1);
  }
  closeLists();
  currentList_ = k;
  mainIcons_[size_t(k)]->runAction(pulseForever());
  // The list appears only after the panel has unfolded, so it never shows over a flat panel.
  itemPanel_->runAction(
      act::seq({act::scaleTo(kPanelOpen, 1.0f, kPanelOpenScaleY), act::call([this, k] {
                  itemLists_[size_t(k)]->setVisible(true);
                  itemLists_[size_t(k)]->scrollToTop(kListToTop, true);
                })}));
}

void CraftMackingView::startAgain() {
  for (int i = 1; i <= 3; ++i) {
    mainIcons_[size_t(i)]->stopAllActions();
    mainIcons_[size_t(i)]->setScale(1);
  }
  closeLists();
  listChosen_ = {};
  itemPanel_->setScale(1, 0);
  // During this 0.4 s squeeze the icon has a running action, so a second tap cannot restart again;
  // afterwards it is dimmed until all three lists have a choice.
  mainIcons_[4]->runAction(act::seq(
      {act::scaleTo(kPulseHalf, kPulseScale), act::scaleTo(kPulseHalf, 1.0f), act::call([this] {
         for (int i = 2; i <= 4; ++i) mainIcons_[size_t(i)]->setOpacity(kIconInactive);
         mainIcons_[1]->setOpacity(kIconActive);
       })}));
  for (int l = 1; l <= kListCount; ++l) craftItems_[size_t(l)]->setScale(0);
  // The paper goes back flat to where it was laid. A paper still settling after its last fold
  // stops first, so it cannot end up displaced by the settle it had not finished.
  paper()->stopAllActions();
  paper()->setPosition(kPaperPlace);
  // Fold 1 is accepted only at this tag. The unfolded picture comes back with the next choice from
  // list 1.
  paper()->setTag(kStageFlat);
  cameraShown_ = false;
  ToolHint(1);
  for (int l = 1; l <= kListCount; ++l)
    for (int j = 1; j <= kItemCount; ++j) {
      // A thumbnail left pulsing would ignore its click, and last round's item could not be chosen
      // again.
      itemThumbs_[size_t(l)][size_t(j)]->stopAllActions();
      itemThumbs_[size_t(l)][size_t(j)]->setScale(1);
    }
}

void CraftMackingView::OnButtonClickSideTool(Button* sender, TouchPhase phase) {
  if (phase != TouchPhase::Ended) return;
  const int j = sender->tag();
  const int l = currentList_;
  if (l < 1 || l > kListCount || j < 1 || j > kItemCount) return;
  Button* thumb = itemThumbs_[size_t(l)][size_t(j)];
  if (thumb->numberOfRunningActions() > 0) return;  // the selected item, pulsing

  // All lists share this number, yet foldFile needs the paper's. That works because icons 2 and 3
  // light up only after the dog's last fold or the cat's tap, when no fold picture is needed any
  // more.
  chosenItem_ = j;
  for (int i = 1; i <= kItemCount; ++i) {
    itemThumbs_[size_t(l)][size_t(i)]->stopAllActions();
    itemThumbs_[size_t(l)][size_t(i)]->setScale(1);
  }
  if (l == 1) {
    hint()->HideHand();
    ShowHint(1);
    playEffect("Tool Entry & Exit 1.mp3");
  }
  thumb->runAction(pulseForever());

  Sprite* piece = craftItems_[size_t(l)];
  piece->setScale(1);
  hint()->Particle(piece->position(), kItemBurstDelay, false);
  // The paper is left where it is; only the two decorations take a place that depends on the
  // animal.
  if (l != 1) piece->setPosition(kPieceChosenPlace[size_t(animal_ == kAnimalDog ? 1 : 2)]);
  piece->setTexture(pieceFile(animal_, l, j));

  listChosen_[size_t(l)] = true;
  // Swapping a piece later passes here again with all three flags set; cameraShown_ keeps the
  // slide and the pulse from being started twice.
  if (listChosen_[1] && listChosen_[2] && listChosen_[3] && !cameraShown_) {
    cameraShown_ = true;
    mainIcons_[4]->setOpacity(kIconActive);
    cameraButton_->runAction(act::moveTo(kCameraSlide, {kCameraShownX, kCameraY - mrYMaxGap}));
    cameraButton_->runAction(pulseForever());
  }
}

bool CraftMackingView::onTouchBegan(Touch* t) {
  kit::Activity::onTouchBegan(t);
  // The main icons are children of the sliding panel, so their boxes are tested in its
  // coordinates.
  const Vec2 inPanel = toolPanel_->toLocal(touchWorld());

  // The camera.
  if (cameraButton_->boundingBox().contains(touchPoint) && cameraButton_->opacity() == 255) {
    playEffect("Camera.mp3");
    Tap_Sound();
    SavePhoto();
    // At 254 the camera looks the same but fails the test for 255, so it takes one picture. The
    // scene closes after 0.2 + 0.2 + 0.5 = 0.9 s.
    cameraButton_->setOpacity(kUsed);
    cameraButton_->stopAllActions();  // its pulse gives way to the squeeze
    cameraButton_->runAction(
        act::seq({act::scaleTo(kPulseHalf, kPulseScale), act::scaleTo(kPulseHalf, 1.0f),
                  act::delay(kCameraToWayBack), act::call([this] { wayBack(); })}));
  }

  // The dog or the cat.
  for (int k = 1; k <= 2; ++k) {
    Sprite* choice = selectionThumbs_[size_t(k)];
    if (choice->boundingBox().contains(touchPoint) && choice->scaleX() > 0 &&
        choice->opacity() == 255) {
      Tap_Sound();
      choice->setTexture(numbered("Craft_Selection_Thumb", k, "_1.png"));
      // Both thumbs are disabled at once, so a tap on the other animal during the 0.4 s delay has
      // no effect.
      for (int i = 1; i <= 2; ++i) selectionThumbs_[size_t(i)]->setOpacity(kUsed);
      choice->runAction(
          act::seq({act::delay(kChoiceToPanel), act::call([this, k] { chooseAnimal(k); })}));
    }
  }

  // The main icons.
  for (int k = 1; k <= kIconCount; ++k) {
    Sprite* icon = mainIcons_[size_t(k)];
    if (icon->boundingBox().contains(inPanel) && icon->opacity() == kIconActive &&
        icon->numberOfRunningActions() == 0) {
      Tap_Sound();
      hint()->HideHand();
      if (k == 4)
        startAgain();
      else
        openList(k);
    }
  }

  // The paper.
  Sprite* p = paper();
  if (p->boundingBox().contains(touchPoint)) {
    const int stage = p->tag();
    if (stage == kStageFlat || (stage >= 1 && stage <= 3)) {
      Tap_Sound();
      // The press only arms the next fold: a flat paper arms fold 1, stage 2 arms fold 3.
      // onTouchMoved measures the swipe from foldStartY_.
      foldHeld_[size_t(stage == kStageFlat ? 1 : stage + 1)] = true;
      foldStartY_ = touchPoint.y;
    } else if (stage == kStageFolded && animal_ == kAnimalCat) {
      Tap_Sound();
      hint()->HideHand();
      p->setTag(kStageFinished);
      p->setTexture(foldFile(animal_, chosenItem_, 5));
      mainIcons_[2]->setOpacity(kIconActive);
      mainIcons_[3]->setOpacity(kIconActive);
      ToolHint(2);
    }
  }
  return true;
}

void CraftMackingView::onTouchMoved(Touch* t) {
  kit::Activity::onTouchMoved(t);
  int n = 0;
  for (int i = 1; i <= 4 && !n; ++i)
    if (foldHeld_[size_t(i)]) n = i;
  if (!n) return;
  Sprite* p = paper();
  // Fold 3, for example, needs a paper at tag 2, and fold 1 a flat one.
  const int stageBefore = n == 1 ? kStageFlat : n - 1;
  if (!p->boundingBox().contains(touchPoint) || p->tag() != stageBefore) return;
  // The cat's paper keeps its third stage while it settles after the last fold: another swipe
  // then would fold it again and send it a second time as far down, off its pieces.
  if (p->numberOfRunningActions() > 0) return;
  // For the dog's first fold the threshold is -150: a press at y 471 folds at 320 (d = -151) but
  // not yet at 321 (d = -150).
  const float d = touchPoint.y - foldStartY_;
  const Fold& f = kFolds[size_t(n)];
  if (!foldPassed(animal_ == kAnimalDog ? f.dog : f.cat, d)) return;
  hint()->HideHand();
  fold(n);
  // The next fold needs a new press to arm it, so one long swipe cannot run through several folds.
  foldHeld_[size_t(n)] = false;
  playEffect("PaperFlip.mp3");
}

void CraftMackingView::fold(int n) {
  Sprite* p = paper();
  p->setTexture(foldFile(animal_, chosenItem_, n));
  if (n == 1) {
    ShowHint(2);
    // Closing the panel and dimming its icon keeps the paper from being swapped once it has a
    // fold.
    itemPanel_->setScale(1, 0);
    mainIcons_[1]->setOpacity(kIconInactive);
    mainIcons_[1]->stopAllActions();
    mainIcons_[1]->setScale(1);
    p->setTag(1);
  } else if (n < 4) {
    ShowHint(n + 1);
    p->setTag(n);
  } else if (animal_ == kAnimalDog) {
    // The dog's paper is finished at once, so lists 2 and 3 open while it still waits 0.5 s and
    // then rises by 100.
    p->setTag(kStageFolded);
    p->runAction(act::seq(
        {act::delay(kSettleDelay), act::moveBy(kSettleMove, kPaperSettle[size_t(kAnimalDog)])}));
    mainIcons_[2]->setOpacity(kIconActive);
    mainIcons_[3]->setOpacity(kIconActive);
    ToolHint(2);
  } else {
    // The cat's paper settles first; only then can the tap finish it.
    p->runAction(act::seq(
        {act::delay(kSettleDelay), act::moveBy(kSettleMove, kPaperSettle[size_t(kAnimalCat)]),
         act::call([this, p] {
           p->setTag(kStageFolded);
           // The position is read after the move, so the hand taps where the paper has come to
           // rest: 259 - 80 = 179 high.
           hint()->Tap_Effect(p->position(), 0, kCatTapHintDelay, kCatTapHintScale, -1, 0, 10);
         })}));
  }
}

bool CraftMackingView::SavePhoto() {
  Director::get().textures().removeAll();

  if (!photoTexture_) {
    photoTexture_ = RenderTexture::create(kPhotoWidth, kPhotoHeight);
    photoTexture_->setPosition(568, 320);
    addChild(photoTexture_, 20);
  }
  photoTexture_->begin(true, {0, 0, 0, 0});

  // Only the three pieces go into the picture, drawn 1:1 on a transparent ground.
  setScale(1);
  for (int l = 1; l <= kListCount; ++l) {
    // The lists are not put back afterwards, unlike the panels; the camera press that calls this
    // also leaves the scene.
    itemLists_[size_t(l)]->setScale(0);
    itemLists_[size_t(l)]->setPosition(Hand_Indication::kOffScreen);
  }
  Node* controls[] = {toolPanel_, itemPanel_, cameraButton_, background_, blackOverlay_};
  for (Node* n : controls) n->setVisible(false);

  photoTexture_->visitNode(craftItems_[1]);
  photoTexture_->visitNode(craftItems_[3]);
  photoTexture_->visitNode(craftItems_[2]);

  // The texture node is a child at order 20 and would otherwise be drawn over the stage.
  photoTexture_->setVisible(false);
  applyFitScale();
  for (Node* n : {static_cast<Node*>(toolPanel_), static_cast<Node*>(itemPanel_),
                  static_cast<Node*>(cameraButton_), static_cast<Node*>(background_)})
    n->setVisible(true);

  photoTexture_->end();
  const bool saved = photoTexture_->saveToFile(kPhotoFile);
  Director::get().log("get path " + Director::get().files().writablePath(kPhotoFile));
  return saved;
}

void CraftMackingView::wayBack() {
  // Set before the pop, so the flag is already true when the scene below takes over.
  PlayingActivityCounr[2] = true;
  Director::get().popScene();
}
