#include "activities/salon/salon_view.h"

#include <cmath>
#include <string>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/platform/audio.h"
#include "engine/render/particles.h"
#include "engine/ui/scroll_view.h"
#include "kit/hand_indication.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace salon;

namespace {

constexpr const char* kButtonNormal = "SV_Btn2.png";
constexpr const char* kButtonChosen = "SV_Btn1.png";
constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";
constexpr const char* kTrimmerSound = "HairTrimmer.mp3";
constexpr const char* kTrimmerFile = "SV_Trimmer1.png";
constexpr const char* kTrimmerBuzzFile = "SV_Trimmer1_1.png";

std::string iconFile(int k) { return "SV_MainIcon" + std::to_string(k) + ".png"; }
std::string chosenIconFile(int k) { return "SV_MainIcon" + std::to_string(k) + "_1.png"; }
std::string thumbFile(int list, int j) {
  return "SV_ItemThumb" + std::to_string(list) + "_" + std::to_string(j) + ".png";
}
std::string useFile(int kind, int j) {
  return "SV_UseItem" + std::to_string(kind) + "_" + std::to_string(j) + ".png";
}
std::string hairOverlayFile(int j) { return "SV_UseItem3_" + std::to_string(j) + "_1.png"; }
std::string movingHairFile(int j) { return "SV_MoveHair_" + std::to_string(j) + ".png"; }
std::string tuftFile(int t) { return "SV_TrimmerHair" + std::to_string(t) + ".png"; }

// A chosen tool, item or the resting trimmer pulses: to 0.85 and back, 0.2 s each, forever.
Action* pulse() {
  return act::forever(
      act::seq({act::scaleTo(kPulseHalf, kPulseScale), act::scaleTo(kPulseHalf, 1.0f)}));
}

}  // namespace

Scene* SalonView::createScene() { return makeScene<SalonView>(); }

SalonView::SalonView() : kit::Activity("SalonView", {&Salon_Hint, &Salon_Setting}) {
  // 1, 2. The base has built the overlay and the HUD above the stage; then the wheel's colours.
  wheelColours = kWheelColours;

  // 3, 4. Background, and the wheel with its pointer, hidden until the hairstyle mode.
  background = createSprite(this, "SV_BG.png", kCentre, 1, 1, 0);
  colourWheel = createSprite(this, "SV_ColoerWheel.png", kWheelAt, kWheelScale, kWheelScale, 0);
  colourWheel->setVisible(false);
  colourSelector = createSprite(this, "SV_ColoerSelector.png", kSelectorAt, 1, 1, 0);
  colourSelector->setVisible(false);

  buildStrip();
  buildPanel();
  buildPuppy();

  // 14. The panel's done button closes the hairstyle mode.
  panelDoneButton = Button::create("SV_PanelDone.png", "", "");
  panelDoneButton->setScale(1);
  panelDoneButton->setPosition(kPanelDoneAt);
  panelDoneButton->setVisible(false);
  panelDoneButton->setClickHandler([this](Button*) { closeHairstyles(); });
  itemPanel->addChild(panelDoneButton, 1);

  // 15. The trimmer waits off stage; its tip is a hidden hit box.
  trimmer = createSprite(this, kTrimmerFile, kTrimmerWait, 1, 1, 1);
  trimmerTip = createSprite(this, "CloseNormal.png", kTrimmerRest, kTipScale, kTipScale, 1);
  trimmerTip->setVisible(false);

  // 16, 17. Input, then the fit scale.
  finishBuilding();
}

void SalonView::buildStrip() {
  // 5. The strip starts at its bottom and scrolls up to its top during the intro.
  toolStrip = ScrollView::create(kStripSize);
  toolStrip->setPosition(kStripAt);
  toolStrip->setBounceEnabled(true);
  toolStrip->setTouchEnabled(true);
  toolStrip->setInnerContainerSize(kStripInnerSize);
  addChild(toolStrip, 0);
  toolStrip->scrollToBottom(0, false);
  runAction(act::seq({act::delay(kStripScrollDelay),
                      act::call([this] { toolStrip->scrollToTop(kStripScrollUp, false); })}));

  // 6. The four buttons wait right of the strip's window, each with its icon.
  for (int k = 1; k <= kToolCount; ++k) {
    auto* button = Button::create(kButtonNormal, "", "");
    button->setScale(1);
    button->setPosition(kToolWaitX, toolPlace(k).y);
    button->setZoomOnPress(false);
    button->setTag(k);
    button->setTouchHandler([this](Button* b, TouchPhase p) { OnButtonClickBottomTool(b, p); });
    toolStrip->addChild(button);
    toolButtons[size_t(k)] = button;
    Size bs = button->contentSize();
    toolIcons[size_t(k)] =
        createSprite(button, iconFile(k), {bs.width / 2, bs.height / 2}, 1, 1, 0);
  }
}

void SalonView::buildPanel() {
  // 7. The item panel, flat until a tool opens it.
  itemPanel = createSprite(this, "SV_Panel.png", kPanelAt, 1, 0, 0);

  // 8. The hairstyle tool is locked until the trimming is finished.
  toolButtons[kHairstyle]->setOpacity(kSpent);

  // 9. The buttons slide in one after another; each arrival rings and, 2 s later, shows the
  // arrow at the strip again.
  for (int k = 1; k <= kToolCount; ++k) {
    toolButtons[size_t(k)]->runAction(
        act::seq({act::delay(kToolDelayStep * float(k)), act::moveTo(kToolSlide, toolPlace(k)),
                  act::call([] { playEffect(kEntrySound); }), act::delay(kArrowAfterSlide),
                  act::call([this] { showHint(1); })}));
  }

  // 10. One hidden list of ten thumbnails per item tool.
  for (int c = 1; c <= kListCount; ++c) {
    auto* list = ScrollView::create(kListSize);
    list->setPosition(kListAt);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    list->setInnerContainerSize({kListSize.width, float(kListInnerHeight[size_t(c)])});
    itemPanel->addChild(list);
    list->setVisible(false);
    list->scrollToBottom(kListToBottom, true);
    itemLists[size_t(c)] = list;
    for (int j = 1; j <= kItemCount; ++j) {
      auto* thumb = Button::create(thumbFile(c, j), "", "");
      thumb->setScale(1);
      thumb->setPosition(thumbPlace(c, j));
      thumb->setZoomOnPress(false);
      thumb->setTag(j);
      thumb->setTouchHandler([this](Button* b, TouchPhase p) { OnButtonClickSideTool(b, p); });
      list->addChild(thumb);
      itemThumbs[size_t(c)][size_t(j)] = thumb;
    }
  }
}

void SalonView::buildPuppy() {
  // 11. The puppy slides in from the left and breathes about its feet.
  characterLayer = Layer::create();
  addChild(characterLayer, 1);
  characterLayer->setAnchorPoint(kCharacterAnchor);
  characterLayer->setPosition(kCharacterStart);
  characterLayer->runAction(act::seq(
      {act::delay(kCharacterDelay), act::easeBackOut(act::moveTo(kCharacterSlide, {0, 0}))}));
  characterLayer->runAction(act::forever(
      act::seq({act::scaleTo(kBreathe, kBreatheScale), act::scaleTo(kBreathe, 1.0f)})));

  // 12. The puppy and what it wears.
  for (size_t i = 0; i < kParts.size(); ++i) {
    const PartSpec& p = kParts[i];
    Sprite* s = createSprite(characterLayer, p.file, p.position, 1, 1, p.z);
    s->setVisible(p.visible);
    parts[i] = s;
  }
  eyeBall = parts[kEyeBall];
  wornItem = parts[kWorn];
  hairStyle = parts[kHair];
  hairOverlay = parts[kHairOverlay];
  hairOverlay->setOpacity(kHairOverlayOpacity);

  // 13. The tufts, and the sparks that fly off each while it is trimmed.
  for (int t = 1; t <= kTuftCount; ++t) {
    hairTufts[size_t(t)] = createSprite(characterLayer, tuftFile(t), kTuftAt[size_t(t)], 1, 1, 1);
    auto* sparks = ParticleSystem::create("HairTrimmer.plist");
    sparks->setScale(1);
    sparks->setPosition(kSparkAt[size_t(t)]);
    characterLayer->addChild(sparks, 1);
    sparks->stopSystem();
    sparks->setDuration(kSparkDuration);
    trimSparks[size_t(t)] = sparks;
  }
}

// --- Tools ------------------------------------------------------------------------------------

void SalonView::resetToolImages() {
  for (int i = 1; i <= kToolCount; ++i) {
    toolButtons[size_t(i)]->loadTextureNormal(kButtonNormal);
    toolIcons[size_t(i)]->setTexture(iconFile(i));
  }
}

void SalonView::settleTools(int first, int last) {
  // A button stopped on its way back into the strip would stay out of reach for good: every
  // stopped button rests at its place.
  for (int i = first; i <= last; ++i) {
    Button* b = toolButtons[size_t(i)];
    b->stopAllActions();
    b->setScale(1);
    b->setPosition(toolPlace(i));
  }
}

void SalonView::hideLists(int first, int last) {
  for (int c = first; c <= last; ++c) {
    itemLists[size_t(c)]->scrollToBottom(kListToBottom, true);
    itemLists[size_t(c)]->setVisible(false);
  }
}

void SalonView::openPanel(int list) {
  // Only the newest opening shows its list: an earlier one still under way would show its own
  // list over it.
  itemPanel->stopAllActions();
  itemPanel->runAction(
      act::seq({act::easeBackOut(act::scaleTo(kPanelOpen, 1.0f, 1.0f)), act::call([this, list] {
                  itemLists[size_t(list)]->setVisible(true);
                  itemLists[size_t(list)]->scrollToTop(kListToTop, true);
                })}));
}

void SalonView::OnButtonClickBottomTool(Button* sender, TouchPhase phase) {
  if (phase != TouchPhase::Ended) return;
  const int k = sender->tag();
  hint()->HideArrow();
  Tap_Sound();
  switch (k) {
    case kEyes:
    case kFaceItem:
      selectTool(k);
      break;
    case kTrimmer:
      takeTrimmer();
      break;
    case kHairstyle:
      openHairstyles();
      break;
    default:
      break;
  }
}

void SalonView::selectTool(int k) {
  Button* button = toolButtons[size_t(k)];
  // Still sliding in, waiting to show the arrow, or already chosen and pulsing.
  if (button->numberOfRunningActions() > 0) return;
  currentTool = k;
  settleTools(1, kToolCount);
  hideLists(1, kListCount);
  button->runAction(pulse());
  itemPanel->setVisible(true);
  openPanel(listOf(k));
  resetToolImages();
  button->loadTextureNormal(kButtonChosen);
  toolIcons[size_t(k)]->setTexture(chosenIconFile(k));
}

void SalonView::takeTrimmer() {
  Button* button = toolButtons[kTrimmer];
  if (button->numberOfRunningActions() > 0 || button->opacity() != kUsable) return;
  trimmer->runAction(act::easeBackOut(act::moveTo(kTrimmerEnter, kTrimmerRest)));
  button->setOpacity(kSpent);
  toolIcons[kTrimmer]->setVisible(false);
  trimmer->runAction(pulse());
  settleTools(1, kToolCount);
  hideLists(1, kListCount);
  itemPanel->setVisible(false);
  resetToolImages();
  button->loadTextureNormal(kButtonChosen);
  // Hidden until the trimming is finished.
  toolIcons[kTrimmer]->setTexture(chosenIconFile(kTrimmer));
}

void SalonView::openHairstyles() {
  Button* button = toolButtons[kHairstyle];
  if (button->opacity() != kUsable || button->numberOfRunningActions() > 0) return;
  currentTool = kHairstyle;
  settleTools(kEyes, kFaceItem);
  hideLists(1, 2);
  button->runAction(pulse());
  openPanel(listOf(kHairstyle));
  panelDoneButton->setVisible(true);
  // The whole strip empties: every button leaves its window at once.
  for (int i = 1; i <= kToolCount; ++i)
    toolButtons[size_t(i)]->runAction(act::moveBy(0, {kStripEmptyDx, 0}));
  resetToolImages();
  itemPanel->setVisible(true);
  itemPanel->setPosition(kPanelHairAt);
  colourWheel->setVisible(true);
  colourSelector->setVisible(true);
  colourWheel->runAction(act::rotateBy(kWheelOpenSpinTime, kWheelOpenSpin));
  button->loadTextureNormal(kButtonChosen);
  toolIcons[kHairstyle]->setTexture(chosenIconFile(kHairstyle));
}

void SalonView::closeHairstyles() {
  if (!panelDoneButton->isVisible()) return;
  Tap_Sound();
  // The buttons come back into the strip one after another.
  for (int i = 1; i <= kToolCount; ++i) {
    Button* b = toolButtons[size_t(i)];
    b->runAction(act::seq({act::delay(kStripBackDelayStep * float(i)),
                           act::moveBy(kStripBack, {-kStripEmptyDx, 0}), act::call([b] {
                             b->stopAllActions();
                             b->setScale(1);
                           })}));
  }
  resetToolImages();
  itemPanel->setPosition(kPanelAt);
  itemPanel->setVisible(false);
  panelDoneButton->setVisible(false);
  colourWheel->setVisible(false);
  colourSelector->setVisible(false);
}

// --- Items ------------------------------------------------------------------------------------

void SalonView::OnButtonClickSideTool(Button* sender, TouchPhase phase) {
  if (phase != TouchPhase::Ended) return;
  const int j = sender->tag();
  Tap_Sound();
  const int list = listOf(currentTool);
  if (list == 0 || j < 1 || j > kItemCount) return;
  chooseItem(list, j);
}

void SalonView::chooseItem(int list, int j) {
  Button* thumb = itemThumbs[size_t(list)][size_t(j)];
  if (thumb->numberOfRunningActions() > 0) return;  // the chosen item, pulsing
  for (int i = 1; i <= kItemCount; ++i) {
    itemThumbs[size_t(list)][size_t(i)]->stopAllActions();
    itemThumbs[size_t(list)][size_t(i)]->setScale(1);
  }
  thumb->runAction(pulse());
  const int tool = currentTool;
  toolDone[size_t(tool)] = true;

  // A copy of the item flies from where the finger left the list onto the puppy.
  Vec2 from = toLocal(itemLists[size_t(list)]->touchEndPosition());
  Sprite* flying = nullptr;
  Sprite* target = nullptr;
  if (tool == kHairstyle) {
    flying = createSprite(this, "SV_MoveHair_2.png", from, 1, 1, 10);
    flying->setTexture(movingHairFile(j));
    target = hairStyle;
  } else {
    flying = createSprite(this, "SV_UseItem3_1.png", from, 1, 1, 10);
    flying->setTexture(useFile(tool, j));
    target = tool == kEyes ? eyeBall : wornItem;
  }
  TouchMethod(kQuietAfterItem);
  flying->runAction(
      act::seq({act::moveTo(kFlight, target->position()),
                act::call([this, tool, j] { landItem(tool, j); }), act::removeSelf()}));

  completionTest();
}

void SalonView::landItem(int tool, int j) {
  if (tool == kHairstyle) {
    hairStyle->setVisible(true);
    hairOverlay->setVisible(true);
    hint()->Particle(hairStyle->position(), kItemBurstDelay, false);
    // The colour the wheel gave the hairstyle stays with the new picture.
    hairStyle->setTexture(useFile(3, j));
    hairOverlay->setTexture(hairOverlayFile(j));
    return;
  }
  Sprite* target = tool == kEyes ? eyeBall : wornItem;
  target->setVisible(true);
  hint()->Particle(target->position(), kItemBurstDelay, false);
  target->setTexture(useFile(tool, j));
}

void SalonView::completionTest() {
  for (int k = 1; k <= kToolCount; ++k)
    if (!toolDone[size_t(k)]) return;
  if (salonCompleted) return;
  salonCompleted = true;
  complete(kPhaseBurstDelay, kCentre);
}

// --- Hints ------------------------------------------------------------------------------------

void SalonView::showHint(int n) {
  if (n == 1) {
    hint()->ArrowHint(kToolArrowAt, kToolArrowRotation, 0, kToolArrowScale, -1);
  } else if (n == 2) {
    for (int t = 1; t <= kTuftCount; ++t) {
      if (hairTufts[size_t(t)]->opacity() != 0) {
        hint()->ArrowHint(hairTufts[size_t(t)]->position(), 0, 0, 1, -1);
        return;
      }
    }
  }
}

// --- Colour wheel -----------------------------------------------------------------------------

float SalonView::touchAngle(Vec2 p) const {
  // Measured in the layer's space, where the wheel lives, so the centre is right on every
  // screen shape.
  Vec2 w = colourWheel->position();
  return float(std::atan2(w.x - p.x, w.y - p.y)) * kDegreesPerRadian;
}

void SalonView::WheelgetRotation() {
  WheelSnap snap = wheelSnap(colourWheel->rotation());
  if (!snap.turns) return;
  // A short turn to the stop; a stop reached round the full circle is then stored as 0.
  Sprite* wheel = colourWheel;
  const float to = snap.to;
  wheel->runAction(act::seq({act::rotateTo(kWheelSnapTime, snap.via),
                             act::call([wheel, to] { wheel->setRotation(to); })}));
  hairStyle->setColor(wheelColours[size_t(snap.entry)]);
}

// --- Touches ----------------------------------------------------------------------------------

bool SalonView::onTouchBegan(Touch* t) {
  kit::Activity::onTouchBegan(t);
  if (colourWheel->boundingBox().contains(touchPoint)) {
    wheelLastAngle = touchAngle(touchPoint);
    wheelDragging = true;
    // The finger takes hold of the wheel: the opening spin or a snap still under way would
    // turn it away from the finger and from the colour it gives.
    colourWheel->stopAllActions();
    float r = colourWheel->rotation();
    if (r < -360 || r > 360) colourWheel->setRotation(0);
  } else if (trimmer->boundingBox().contains(touchPoint) && trimmer->opacity() == kUsable) {
    Tap_Sound();
    trimmerHeld = true;
    showHint(2);
    trimmer->stopAllActions();
    // The activity holds one loop: a second finger cannot leave a buzz playing for good.
    startLoop(kTrimmerSound);
  }
  return true;
}

void SalonView::onTouchMoved(Touch* t) {
  kit::Activity::onTouchMoved(t);
  if (wheelDragging && colourWheel->isVisible()) {
    float a = touchAngle(touchPoint);
    float r = colourWheel->rotation() + (a - wheelLastAngle);
    wheelLastAngle = a;
    if (r < -360 || r > 360) r = 0;
    colourWheel->setRotation(r);
    return;
  }
  if (trimmerHeld) trimAt();
}

void SalonView::trimAt() {
  trimmer->setPosition(touchPoint);
  trimmerTip->setPosition(touchPoint + kTipOffset);
  const Rect tip = trimmerTip->boundingBox();
  for (int t = 1; t <= kTuftCount; ++t) {
    Sprite* tuft = hairTufts[size_t(t)];
    if (!tuft->boundingBox().intersects(tip) || tuft->opacity() <= kTuftAlive) continue;
    hint()->HideArrow();
    int o = tuft->opacity() - kTrimStep;
    tuft->setOpacity(uint8_t(o));
    if (background->numberOfRunningActions() == 0) {
      // The sparks and the buzzing frames start at most once a second.
      background->runAction(act::delay(kTrimEffectsEvery));
      trimSparks[size_t(t)]->resetSystem();
      trimmer->runAction(act::repeat(act::animate({kTrimmerFile, kTrimmerBuzzFile}, kTrimmerFrame),
                                     kTrimmerFrameRepeats));
    }
    if (o < kTuftGoneBelow) {
      tuft->setOpacity(0);
      ++trimmedCount;
      hint()->Particle(tuft->position(), kItemBurstDelay, false);
      showHint(2);
      if (trimmedCount == kTuftCount) trimmingFinished();
    }
  }
}

void SalonView::trimmingFinished() {
  trimmedCount = 0;
  hint()->HideArrow();
  toolIcons[kTrimmer]->setVisible(true);
  toolDone[kTrimmer] = true;
  trimmerHeld = false;
  trimmer->runAction(
      act::seq({act::delay(kTrimmerLeaveDelay), act::moveBy(kTrimmerLeaveTime, kTrimmerLeave)}));
  trimmer->setOpacity(kSpent);
  toolButtons[kHairstyle]->setOpacity(kUsable);
  stopLoop();
  toolButtons[kTrimmer]->loadTextureNormal(kButtonNormal);
  toolIcons[kTrimmer]->setTexture(iconFile(kTrimmer));
  toolStrip->scrollToBottom(kStripScrollDown, true);
  completionTest();
}

void SalonView::onTouchEnded(Touch* t) {
  touchPoint = toLocal(t->location());
  if (wheelDragging) {
    wheelDragging = false;
    WheelgetRotation();
  } else if (trimmerHeld) {
    releaseTrimmer();
  }
  // Writes the touch log line.
  kit::Activity::onTouchEnded(t);
}

void SalonView::releaseTrimmer() {
  trimmer->setPosition(kTrimmerRest);
  trimmerHeld = false;
  hint()->HideArrow();
  stopLoop();
  trimmer->stopAllActions();
  trimmer->setTexture(kTrimmerFile);
  trimmer->runAction(pulse());
}
