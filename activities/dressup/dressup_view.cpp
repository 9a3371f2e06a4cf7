#include "activities/dressup/dressup_view.h"

#include <string>

#include "app/globals.h"
#include "app/host_bridge.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/render/render_texture.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace dressup;

namespace {

// Tags of the actions the scene needs to tell apart on an icon.
constexpr int kPopInTag = 1;

std::string iconFile(int k) { return "DressupIcon" + std::to_string(k) + ".png"; }
std::string selectedIconFile(int k) { return "DressupIcon" + std::to_string(k) + "_1.png"; }
std::string thumbFile(int c, int j) {
  return "Dressup_ItemThumb" + std::to_string(c) + "_" + std::to_string(j) + ".png";
}
std::string wornFile(int c, int j) {
  return "Dressup_UseItem" + std::to_string(c) + "_" + std::to_string(j) + ".png";
}
std::string wornExtraFile(int j) { return "Dressup_UseItem5_1_" + std::to_string(j) + ".png"; }

}  // namespace

Scene* DressupView::createScene() { return makeScene<DressupView>(); }

// 1. The base lays the overlay and HUD above the stage.
DressupView::DressupView() : kit::Activity("DressupView") {
  // 2. Background.
  background_ = createSprite(this, "Dressup_BG.png", {568, 320}, 1, 1, 0);

  // 3. The category strip starts at its bottom and scrolls up to its top after the intro.
  categoryStrip_ = ScrollView::create(kStripSize);
  categoryStrip_->setPosition(kStripPosition);
  categoryStrip_->setBounceEnabled(true);
  categoryStrip_->setTouchEnabled(true);
  categoryStrip_->setInnerContainerSize(kStripInnerSize);
  addChild(categoryStrip_, 0);
  categoryStrip_->scrollToBottom(0, true);
  runAction(act::seq({act::delay(kStripScrollDelay),
                      act::call([this] { categoryStrip_->scrollToTop(kStripScrollUp, false); })}));

  // 4. The five category icons pop in one after another; each pop-in shows the arrow again.
  for (int k = 1; k <= kCategoryCount; ++k) {
    auto* icon = Button::create(iconFile(k));
    icon->setScale(0);
    icon->setPosition(kIconX, kIconTopY - kIconSpacing * float(k - 1));
    icon->setZoomOnPress(false);
    icon->setTag(k);
    icon->setTouchHandler([this](Button* b, TouchPhase p) { OnButtonClickBottomTool(b, p); });
    categoryStrip_->addChild(icon);
    categoryIcons_[size_t(k)] = icon;
    Action* popIn = act::seq({act::delay(kIconPopDelayStep * float(k)),
                              act::easeBackOut(act::scaleTo(kIconPop, 1.0f)), act::call([this] {
                                playEffect("Tool Entry & Exit 1.mp3");
                                hint()->ArrowHint(kArrowPosition, kArrowRotation, 0, 0.8f, -1);
                              })});
    popIn->setTag(kPopInTag);
    icon->runAction(popIn);
  }

  // 5. The item panel, flat until a category is chosen.
  itemPanel_ = createSprite(this, "DressupPanel.png", kPanelPosition, 1, 0, 0);

  // 6. One hidden list of ten thumbnails per category.
  for (int c = 1; c <= kCategoryCount; ++c) {
    auto* list = ScrollView::create(kListSize);
    list->setPosition(kListPosition);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    list->setInnerContainerSize({kListSize.width, float(kListInnerHeight[size_t(c)])});
    itemPanel_->addChild(list);
    list->setVisible(false);
    list->scrollToBottom(kListToBottom, true);
    itemLists_[size_t(c)] = list;
    for (int j = 1; j <= kItemCount; ++j) {
      auto* thumb = Button::create(thumbFile(c, j));
      thumb->setScale(1);
      thumb->setPosition(kThumbX,
                         float(kListTopY[size_t(c)]) - float(kListSpacing[size_t(c)]) * float(j));
      thumb->setZoomOnPress(false);
      thumb->setTag(j);
      thumb->setTouchHandler([this](Button* b, TouchPhase p) { OnButtonClickSideTool(b, p); });
      list->addChild(thumb);
      itemThumbs_[size_t(c)][size_t(j)] = thumb;
    }
  }

  // 7. The puppy slides up into view.
  characterLayer_ = Layer::create();
  addChild(characterLayer_, 1);
  characterLayer_->setPosition(kCharacterStart);
  characterLayer_->runAction(
      act::seq({act::delay(kCharacterDelay), act::moveTo(kCharacterSlide, {0, 0})}));

  // 8. The puppy and its worn items: created in table order, stacked in the drawing order.
  for (size_t i = 0; i < kParts.size(); ++i) {
    auto* s = Sprite::create(kParts[i].file);
    s->setPosition(kParts[i].position);
    s->setScale(1);
    s->setVisible(kParts[i].visible);
    parts_[i] = s;
  }
  for (Part p : kDrawingOrder) characterLayer_->addChild(parts_[size_t(p)], kParts[size_t(p)].z);

  // 9. The camera waits off screen to the left.
  cameraButton_ = createSprite(this, "camera.png", {kCameraHiddenX, kCameraY - mrYMaxGap}, 1, 1, 1);

  // 10. Input; 11. fit scale.
  finishBuilding();
}

void DressupView::selectPulse(Node* n) {
  n->runAction(act::forever(
      act::seq({act::scaleTo(kPulseHalf, kPulseScale), act::scaleTo(kPulseHalf, 1.0f)})));
}

void DressupView::OnButtonClickBottomTool(Button* sender, TouchPhase phase) {
  if (phase != TouchPhase::Ended) return;
  const int k = sender->tag();
  if (k < 1 || k > kCategoryCount) return;
  // Still popping in or already selected (pulsing), or a category was chosen just now.
  if (categoryIcons_[size_t(k)]->numberOfRunningActions() > 0 ||
      itemPanel_->numberOfRunningActions() > 0)
    return;

  currentCategory_ = k;
  hint()->HideArrow();
  Tap_Sound();
  for (int i = 1; i <= kCategoryCount; ++i) {
    Button* icon = categoryIcons_[size_t(i)];
    // An icon still popping in finishes its pop-in (and shows the arrow again at its end);
    // every other icon drops its pulse and rests at full size.
    if (!icon->actionByTag(kPopInTag)) {
      icon->stopAllActions();
      icon->setScale(1);
    }
    icon->loadTextureNormal(iconFile(i));
    itemLists_[size_t(i)]->scrollToBottom(kListToBottom, true);
    itemLists_[size_t(i)]->setVisible(false);
  }
  categoryIcons_[size_t(k)]->loadTextureNormal(selectedIconFile(k));
  selectPulse(categoryIcons_[size_t(k)]);

  itemPanel_->runAction(
      act::seq({act::easeBackOut(act::scaleTo(kPanelOpen, 1.0f, 1.0f)), act::call([this, k] {
                  itemLists_[size_t(k)]->setVisible(true);
                  itemLists_[size_t(k)]->scrollToTop(kListToTop, true);
                })}));
}

void DressupView::OnButtonClickSideTool(Button* sender, TouchPhase phase) {
  if (phase != TouchPhase::Ended) return;
  const int j = sender->tag();
  const int c = currentCategory_;
  if (j < 1 || j > kItemCount) return;
  Button* thumb = itemThumbs_[size_t(c)][size_t(j)];
  if (thumb->numberOfRunningActions() > 0) return;  // the selected item, pulsing

  for (int i = 1; i <= kItemCount; ++i) {
    itemThumbs_[size_t(c)][size_t(i)]->stopAllActions();
    itemThumbs_[size_t(c)][size_t(i)]->setScale(1);
  }
  selectPulse(thumb);
  dressed_[size_t(c)] = true;

  // A copy of the item flies from where the finger left the list onto its place on the puppy.
  Vec2 from = toLocal(itemLists_[size_t(c)]->touchEndPosition());
  Sprite* flying = createSprite(this, "Dressup_UseItem1_1.png", from, 1, 1, 10);
  flying->setTexture(wornFile(c, j));
  TouchMethod(kQuietAfterItem);
  // The item lands in the category it was chosen from, even if the child switches category
  // while it flies.
  flying->runAction(act::seq({act::moveTo(kFlight, wornItem(c)->position()),
                              act::call([this, c, j] { landItem(c, j); }), act::removeSelf()}));

  completeIfDressed();
}

void DressupView::landItem(int c, int j) {
  Sprite* worn = wornItem(c);
  worn->setVisible(true);
  hint()->Particle(worn->position(), kItemBurstDelay, false);
  worn->setTexture(wornFile(c, j));
  if (c == 5) {
    wornItemExtra()->setVisible(true);
    wornItemExtra()->setTexture(wornExtraFile(j));
  }
}

void DressupView::completeIfDressed() {
  for (int c = 1; c <= kCategoryCount; ++c)
    if (!dressed_[size_t(c)]) return;
  if (dressCompleted_) return;
  dressCompleted_ = true;
  cameraButton_->runAction(
      act::moveTo(kCameraSlide, {kCameraShownX - mrXMaxGap, kCameraY - mrYMaxGap}));
  complete(kPhaseBurstDelay);
}

bool DressupView::onTouchBegan(Touch* t) {
  kit::Activity::onTouchBegan(t);
  if (cameraButton_->boundingBox().contains(touchPoint) && cameraButton_->opacity() == 255) {
    Tap_Sound();
    if (!SavePhoto()) return true;   // nothing to hand over; the camera stays usable
    cameraButton_->setOpacity(254);  // a photo is on its way to the host
    runAction(act::seq({act::delay(kToGallery), act::call([] { AdCall_Jni::SaveImageToJNI(); }),
                        act::delay(kToPopup), act::call([this] {
                          AdCall_Jni::PhotoCallPopup();
                          cameraButton_->setOpacity(255);
                        })}));
  }
  return true;
}

bool DressupView::SavePhoto() {
  // A render texture for this photo only: it is let go once the file is written, so photos
  // neither grow memory nor keep a full-canvas picture for the rest of the visit.
  if (!photoTexture_) {
    photoTexture_ = RenderTexture::create(kPhotoWidth, kPhotoHeight);
    photoTexture_->setPosition(568, 320);
    // It is only drawn into, never shown: cleared after each photo, it would draw nothing.
    photoTexture_->setVisible(false);
    addChild(photoTexture_);
  }
  auto& textures = Director::get().textures();
  textures.removeUnused();
  textures.removeAll();

  photoTexture_->begin(true, {0, 0, 0, 0});

  // The controls stay out of the picture and are all shown again afterwards, the done button
  // included: a photo taken before the HUD reveals it leaves it showing early, still under the
  // rate button, until the reveal slides it out.
  setting_panel* panel = hud();
  Node* controls[] = {itemPanel_,
                      panel ? panel->homeButton() : nullptr,
                      panel ? panel->rateButton() : nullptr,
                      categoryStrip_,
                      cameraButton_,
                      panel ? panel->doneButton() : nullptr};
  for (Node* n : controls)
    if (n) n->setVisible(false);

  // The canvas is drawn 1:1; the fit scale only places it on the screen.
  setScale(1);
  photoTexture_->visitNode(this);
  applyFitScale();

  for (Node* n : controls)
    if (n) n->setVisible(true);
  itemLists_[size_t(currentCategory_)]->setVisible(true);

  photoTexture_->end();
  // Written under a temporary name and renamed into place, so the host never sees half a file.
  bool saved = photoTexture_->saveToFile(kPhotoFile);
  photoTexture_->removeFromParent();
  photoTexture_ = nullptr;
  return saved;
}
