#include "activities/doghouse/doghouse_view.h"

#include <string>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace doghouse;

namespace {

constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";
constexpr const char* kHitBox = "CloseNormal.png";
// The splashes' fade-in, told apart from their drip.
constexpr int kSplashFadeTag = 1;

std::string numbered(const char* prefix, int n, const char* suffix = ".png") {
  return prefix + std::to_string(n) + suffix;
}
std::string twoNumbers(const char* prefix, int a, int b) {
  return prefix + std::to_string(a) + "_" + std::to_string(b) + ".png";
}
std::string usedItemFile(int list, int item) { return twoNumbers("DH_UseItem", list, item); }

Vec2 parked(int tool) { return kToolRest[size_t(tool)] + Vec2(kToolParkDx, 0); }

}  // namespace

Scene* DogHouseView::createScene() { return makeScene<DogHouseView>(); }

DogHouseView::DogHouseView() {
  setName("DogHouseView");
  buildStage();
}

DogHouseView::~DogHouseView() {
  // The globals point at this scene's overlay and HUD only while it lives.
  if (DH_Hint && DH_Hint->parent() == this) DH_Hint = nullptr;
  if (DogHouse_Setting && DogHouse_Setting->parent() == this) DogHouse_Setting = nullptr;
}

// --- Building the stage -----------------------------------------------------------------------

void DogHouseView::buildStage() {
  DH_Hint = Hand_Indication::create();
  addChild(DH_Hint, 50);
  DogHouse_Setting = setting_panel::create();
  addChild(DogHouse_Setting, 50);

  backdrop = createSprite(this, "DH_BG2.png", kCanvasCentre, 1, 1, 0);
  tree = createSprite(this, "DH_Tree.png", kTreeAt, 1, 1, 0);
  tree->setAnchorPoint({0.5f, 0.0f});
  tree->runAction(act::forever(
      act::seq({act::rotateTo(kTreeSwayTime, kTreeSway), act::rotateTo(kTreeSwayTime, 0),
                act::rotateTo(kTreeSwayTime, -kTreeSway), act::rotateTo(kTreeSwayTime, 0)})));
  background = createSprite(this, "DH_BG1.png", kCanvasCentre, 1, 1, 0);

  for (int c = 1; c <= kListCount; ++c) {
    const Decoration& d = kDecorations[size_t(c)];
    decorations[size_t(c)] = createSprite(this, d.startPicture, d.at, 1, 1, d.z);
    decorations[size_t(c)]->setVisible(d.shown);
  }

  // The dustbin goes in before the rubbish: a thrown piece, back at z-order 0, then draws over
  // the bin's back picture and under its front one, as if inside.
  dustbinBack = createSprite(this, "DH_DustbinBack.png", kDustbinParked, 1, 1, 0);
  dustbinFront = createSprite(this, "DH_DustbinFront.png", kDustbinParked, 1, 1, 1);

  for (int t = 1; t <= kRubbishCount; ++t)
    rubbish[size_t(t)] =
        createSprite(this, numbered("DH_DustbinItem", t), kRubbishHomes[size_t(t)], 1, 1, 0);
  for (int d = 1; d <= kDirtCount; ++d)
    dirtSpots[size_t(d)] =
        createSprite(this, numbered("DH_TowelDirt", d), kDirtSpots[size_t(d)], 1, 1, kDirtZ);
  houseVel = createSprite(this, kHouseVelPictures[1], kHouseVelAt, 1, 1, 1);

  itemPanel = createSprite(this, "DressupPanel.png", kPanelAt, 1, 0, 0);
  buildToolButtons();
  buildPanel();
  buildTools();

  registerInput();
  applyFitScale();
}

void DogHouseView::buildToolButtons() {
  for (int k = 1; k <= kStepCount; ++k) {
    Vec2 slot = slotOf(k);
    Sprite* b = createSprite(this, kButtonIdle, {slot.x + kOffScreenDx, slot.y}, 1, 1, 0);
    b->setOpacity(kWaiting);
    toolButtons[size_t(k)] = b;
    doneSigns[size_t(k)] = createSprite(b, kDoneSign, kDoneSignAt, 0, 0, 1);
    Size s = b->contentSize();
    toolIcons[size_t(k)] =
        createSprite(b, numbered("DH_MainIcon", k), {s.width / 2, s.height / 2}, 1, 1, 0);
  }
  toolButtons[1]->setOpacity(kEnabled);
  const Group& first = kGroups[0];
  for (int k = first.first; k <= first.last; ++k)
    bringIn(k, first.arrival[size_t(k - first.first)], k == first.first);
}

void DogHouseView::buildPanel() {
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
    for (int j = 1; j <= kThumbCount; ++j) {
      auto* thumb = Button::create(twoNumbers("DH_DecorateThumb", c, j), "", "");
      thumb->setScale(1);
      thumb->setPosition(kThumbX[size_t(c)],
                         float(kListTopY[size_t(c)] - kListSpacing[size_t(c)] * j));
      thumb->setZoomOnPress(false);
      thumb->setTag(j);
      thumb->setTouchHandler([this](Button* b, TouchPhase p) { OnButtonClickSideTool(b, p); });
      list->addChild(thumb);
      itemThumbs[size_t(c)][size_t(j)] = thumb;
    }
  }
  panelDoneButton = Button::create("SV_PanelDone.png", "", "");
  panelDoneButton->setScale(1);
  panelDoneButton->setPosition(kPanelDoneAt);
  panelDoneButton->setVisible(false);
  panelDoneButton->setClickHandler([this](Button*) { confirmList(); });
  itemPanel->addChild(panelDoneButton, 1);
}

void DogHouseView::buildTools() {
  pipe = createSprite(this, "DH_Tool1.png", parked(kPipe), 1, 1, kToolZ);
  towel = createSprite(this, "DH_Tool2.png", parked(kTowel), 1, 1, kToolZ);
  tool3 = createSprite(this, "DH_Tool3.png", parked(kRepairTool), 1, 1, kToolZ);

  water = ParticleSystem::create("PipeWaterParticle.plist");
  water->setScale(1);
  water->setPosition(kNozzle);
  water->stopSystem();
  pipe->addChild(water, -1);

  for (int s = 1; s <= 2; ++s) {
    Sprite* splash =
        createSprite(this, numbered("DH_WaterSplash", s), kSplashes[size_t(s)], 1, 1, 1);
    splash->setOpacity(0);
    splash->runAction(act::forever(
        act::seq({act::moveBy(kSplashDripTime, {0, -kSplashDrip}), act::hide(),
                  act::moveBy(0, {0, kSplashDrip}), act::delay(kSplashPause), act::show()})));
    splashes[size_t(s)] = splash;
  }
  for (int s = 1; s <= kRepairSpotCount; ++s) {
    Sprite* spot = createSprite(this, kHitBox, kRepairSpots[size_t(s)], 1, 1, 0);
    spot->setOpacity(kWaiting);
    spot->setVisible(false);
    tool3Spots[size_t(s)] = spot;
  }
  tool3Spots[1]->setOpacity(kEnabled);

  toolHitBox = createSprite(this, kHitBox, {0, 0}, 1, 1, 6);
  toolHitBox->setVisible(false);
}

// --- Tool buttons -----------------------------------------------------------------------------

void DogHouseView::arrowAtSlot(int slot) {
  Vec2 s = kSlots[size_t(slot)];
  DH_Hint->ArrowHint({s.x - kArrowFromSlot, s.y}, kArrowToTool, 0, kArrowScale, -1);
}

void DogHouseView::tick(int step) {
  doneSigns[size_t(step)]->runAction(
      act::seq({act::scaleTo(kTickGrow, 1.0f), act::rotateBy(kTickSpin, 360),
                act::scaleTo(kTickBounceHalf, kTickBounce), act::scaleTo(kTickBounceHalf, 1.0f)}));
}

void DogHouseView::shrinkAway(int step, float delay) {
  toolButtons[size_t(step)]->runAction(
      act::seq({act::delay(delay), act::easeBackOut(act::scaleTo(kButtonShrink, 0)),
                act::call([] { playEffect(kEntrySound); })}));
}

void DogHouseView::bringIn(int step, float delay, bool arrow) {
  int slot = kStepSlot[size_t(step)];
  toolButtons[size_t(step)]->runAction(
      act::seq({act::delay(delay), act::easeBackOut(act::moveTo(kButtonArrive, slotOf(step))),
                act::call([this, slot, arrow] {
                  playEffect(kEntrySound);
                  if (arrow) arrowAtSlot(slot);
                })}));
}

Action* DogHouseView::toolPulse() const {
  return act::forever(
      act::seq({act::scaleTo(kToolPulseHalf, kToolPulse), act::scaleTo(kToolPulseHalf, 1.0f)}));
}

Action* DogHouseView::pipeBreathe() const {
  return act::forever(act::seq(
      {act::scaleTo(kPipeBreatheHalf, kPipeBreathe), act::scaleTo(kPipeBreatheHalf, 1.0f)}));
}

void DogHouseView::comeToRest(Sprite* tool, int number) {
  tool->runAction(
      act::seq({act::delay(kToolArriveDelay), act::moveTo(kToolArrive, kToolRest[size_t(number)]),
                act::call([] { playEffect(kEntrySound); })}));
}

void DogHouseView::chooseTool(int step) {
  DH_Hint->HideArrow();
  Sprite* button = toolButtons[size_t(step)];
  switch (step) {
    case kRubbish:
      button->setOpacity(kWaiting);
      for (Sprite* bin : {dustbinBack, dustbinFront}) {
        bool back = bin == dustbinBack;
        bin->runAction(act::seq({act::delay(kDustbinDelay),
                                 act::easeBackOut(act::moveTo(kDustbinArrive, kDustbinAt)),
                                 act::call([this, back] {
                                   if (back)
                                     playEffect(kEntrySound);
                                   else
                                     ShowHint(0);
                                 })}));
      }
      break;
    case kWash:
      button->setOpacity(kWaiting);
      comeToRest(pipe, kPipe);
      pipe->runAction(pipeBreathe());
      break;
    case kWipe:
      button->setOpacity(kWaiting);
      comeToRest(towel, kTowel);
      towel->runAction(toolPulse());
      break;
    case kRepair:
      button->setOpacity(kWaiting);
      comeToRest(tool3, kRepairTool);
      tool3->runAction(toolPulse());
      break;
    default:
      openList(listOfStep(step));
      break;
  }
  toolIcons[size_t(step)]->setVisible(false);
  button->setTexture(step == kDecorate3 ? kButton7Selected : kButtonSelected);
}

// --- Touches ----------------------------------------------------------------------------------

bool DogHouseView::onTouchBegan(Touch* t) {
  touchPoint = toLocal(t->location());
  for (int k = 1; k <= kStepCount; ++k) {
    Sprite* b = toolButtons[size_t(k)];
    if (b->opacity() == kEnabled && b->boundingBox().contains(touchPoint)) {
      Tap_Sound();
      chooseTool(k);
      break;
    }
  }
  grabRubbish();
  grabTool();
  return true;
}

void DogHouseView::grabRubbish() {
  for (int t = 1; t <= kRubbishCount; ++t) {
    Sprite* piece = rubbish[size_t(t)];
    if (piece->opacity() != kEnabled || !piece->boundingBox().contains(touchPoint)) continue;
    Tap_Sound();
    heldRubbish = t;
    rubbishHeld = true;
    piece->setLocalZOrder(kHeldRubbishZ);
  }
}

void DogHouseView::grabTool() {
  auto grabbed = [this](Sprite* tool) {
    return tool->opacity() == kEnabled && tool->boundingBox().contains(touchPoint);
  };
  if (grabbed(pipe)) {
    Tap_Sound();
    pipeHeld = true;
    water->resetSystem();
    pipe->stopAllActions();
    ShowHint(1);
    // Only one stream of water is ever heard: a second finger on the pipe must not leave the
    // first loop playing where nothing can stop it.
    stopShower();
    showerSoundId = playEffect("Shower.mp3", true);
  } else if (grabbed(towel)) {
    Tap_Sound();
    towelHeld = true;
    towel->stopAllActions();
    ShowHint(2);
  } else if (grabbed(tool3)) {
    Tap_Sound();
    tool3Held = true;
    tool3->stopAllActions();
    // Caught in the middle of its work, it shows its resting picture again.
    tool3->setTexture("DH_Tool3.png");
    DH_Hint->ArrowHint(tool3Spots[1]->position(), 0, 0, kArrowScale, -1);
  }
}

void DogHouseView::onTouchMoved(Touch* t) {
  touchPoint = toLocal(t->location());
  if (rubbishHeld)
    dragRubbish();
  else if (pipeHeld)
    washWithPipe();
  else if (towelHeld)
    wipeWithTowel();
  else if (tool3Held)
    repairWithTool();
}

void DogHouseView::dragRubbish() {
  Sprite* piece = rubbish[size_t(heldRubbish)];
  piece->setPosition(touchPoint);
  if (!piece->boundingBox().intersects(dustbinBack->boundingBox())) return;
  piece->setLocalZOrder(0);
  piece->setOpacity(kWaiting);
  piece->setPosition(kThrowAt);
  playEffect(kEntrySound);
  piece->runAction(
      act::seq({act::jumpBy(kThrowJump, {0, 0}, kThrowJumpHeight, 1),
                act::scaleTo(kThrowShrink, kThrowShrinkTo),
                act::moveBy(kThrowSinkTime, {0, -kThrowSink}), act::scaleTo(kThrowVanish, 0)}));
  rubbishHeld = false;
  ++stepCount;
  DH_Hint->HideHand();
  ShowHint(0);
  if (stepCount == kRubbishCount) rubbishDone();
}

void DogHouseView::washWithPipe() {
  pipe->setPosition(touchPoint + kPipeFromFinger);
  toolHitBox->setPosition(touchPoint + kWaterFromFinger);
  toolHitBox->setScale(kWaterBoxScale);
  for (int d = 1; d <= kDirtCount; ++d) {
    Sprite* spot = dirtSpots[size_t(d)];
    if (!spot->boundingBox().intersects(toolHitBox->boundingBox()) || spot->opacity() <= kWashed)
      continue;
    int o = spot->opacity() - kRubStep;
    spot->setOpacity(uint8_t(o));
    if (!splashesShown) {
      for (size_t s = 1; s < splashes.size(); ++s) {
        Action* fade = act::seq({act::delay(kSplashFadeDelay), act::fadeTo(kSplashFade, 255)});
        fade->setTag(kSplashFadeTag);
        splashes[s]->runAction(fade);
      }
      splashesShown = true;
    }
    if (o < kWashed) {
      spot->setOpacity(kWashed);
      ++stepCount;
      DH_Hint->HideArrow();
      ShowHint(1);
      if (stepCount == kDirtCount) washDone();
    }
  }
}

void DogHouseView::wipeWithTowel() {
  towel->setPosition(touchPoint);
  toolHitBox->setPosition(touchPoint);
  toolHitBox->setScale(1);
  for (int d = 1; d <= kDirtCount; ++d) {
    Sprite* spot = dirtSpots[size_t(d)];
    if (!spot->boundingBox().intersects(toolHitBox->boundingBox()) || spot->opacity() <= kWipeAbove)
      continue;
    int o = spot->opacity() - kRubStep;
    spot->setOpacity(uint8_t(o));
    if (o < kWipeAbove) {
      spot->setOpacity(0);
      ++stepCount;
      DH_Hint->HideArrow();
      ShowHint(2);
      if (stepCount == kDirtCount) wipeDone();
    }
  }
}

void DogHouseView::repairWithTool() {
  tool3->setPosition(touchPoint + kRepairFromFinger);
  toolHitBox->setPosition(touchPoint + kRepairTipFromFinger);
  toolHitBox->setScale(1);
  Rect tip = toolHitBox->boundingBox();
  Sprite* first = tool3Spots[1];
  Sprite* second = tool3Spots[2];
  if (tip.intersects(first->boundingBox()) && first->opacity() == kEnabled) {
    tool3->setPosition(kRepairToolOnSpot[1]);
    first->setOpacity(kWaiting);
    houseVel->runAction(act::seq({act::delay(kHouseVelChange), act::call([this] {
                                    houseVel->setTexture(kHouseVelPictures[2]);
                                  })}));
    second->runAction(act::seq({act::delay(kRepairSpotWakes), act::fadeTo(0, kEnabled)}));
    DH_Hint->HideArrow();
    DH_Hint->ArrowHint(second->position(), 0, 0, kArrowScale, -1);
  } else if (tip.intersects(second->boundingBox()) && second->opacity() == kEnabled) {
    DH_Hint->HideArrow();
    tool3->setPosition(kRepairToolOnSpot[2]);
    houseVel->runAction(act::seq({act::delay(kHouseVelChange), act::call([this] {
                                    houseVel->setTexture(kHouseVelPictures[3]);
                                  })}));
  } else {
    return;
  }
  runAction(act::seq({act::delay(kNeedleFirst), act::call([] { playEffect("NiddleSound.mp3"); }),
                      act::delay(kNeedleGap), act::call([] { playEffect("NiddleSound.mp3"); })}));
  tool3->runAction(
      act::repeat(act::animate({"DH_Tool3.png", "DH_Tool3_1.png", "DH_Tool3.png"}, kRepairFrame),
                  kRepairAnimations));
  tool3Held = false;
  ++stepCount;
  if (stepCount == kRepairSpotCount) repairDone();
}

void DogHouseView::onTouchEnded(Touch* t) {
  touchPoint = toLocal(t->location());
  releaseHeld();
  logTouch(touchPoint);
}

void DogHouseView::releaseHeld() {
  if (rubbishHeld) {
    Sprite* piece = rubbish[size_t(heldRubbish)];
    piece->setPosition(kRubbishHomes[size_t(heldRubbish)]);
    piece->setLocalZOrder(heldRubbish);
    rubbishHeld = false;
  } else if (pipeHeld) {
    pipe->setPosition(kToolRest[kPipe]);
    pipeHeld = false;
    water->stopSystem();
    pipe->runAction(pipeBreathe());
    stopShower();
  } else if (towelHeld) {
    towel->setPosition(kToolRest[kTowel]);
    towelHeld = false;
    towel->runAction(toolPulse());
  } else if (tool3Held) {
    tool3->setPosition(kToolRest[kRepairTool]);
    tool3Held = false;
    tool3->runAction(toolPulse());
  }
}

void DogHouseView::stopShower() {
  if (showerSoundId != 0) Director::get().audio().stopEffect(showerSoundId);
  showerSoundId = 0;
}

void DogHouseView::onExit() {
  stopShower();
  ActivityLayer::onExit();
}

// --- Hints ------------------------------------------------------------------------------------

void DogHouseView::ShowHint(int n) {
  switch (n) {
    case 0:
      for (int t = 1; t <= kRubbishCount; ++t) {
        if (rubbish[size_t(t)]->opacity() != kEnabled) continue;
        DH_Hint->OneWayMove(rubbish[size_t(t)]->position(), kRubbishHintTo, 0, 0, kHandScale, -1);
        return;
      }
      break;
    case 1:
    case 2: {
      int done = n == 1 ? kWashed : 0;
      for (int d = 1; d <= kDirtCount; ++d) {
        if (dirtSpots[size_t(d)]->opacity() == done) continue;
        DH_Hint->ArrowHint(dirtSpots[size_t(d)]->position(), 0, 0, kArrowScale, -1);
        return;
      }
      break;
    }
    case 3:
      DH_Hint->ArrowHint(tool3Spots[1]->position(), 0, 0, kArrowScale, -1);
      break;
    default:
      break;
  }
}

// --- The decoration panel ---------------------------------------------------------------------

void DogHouseView::openList(int list) {
  DH_Hint->HideArrow();
  itemPanel->runAction(
      act::seq({act::easeBackOut(act::scaleTo(kPanelOpen, 1.0f, 1.0f)), act::call([this, list] {
                  itemLists[size_t(list)]->setVisible(true);
                  itemLists[size_t(list)]->scrollToTop(kListToTop, true);
                })}));
  panelDoneButton->setVisible(true);
  currentList = list;
}

int DogHouseView::listOf(const Button* thumb) const {
  for (int c = 1; c <= kListCount; ++c)
    for (int j = 1; j <= kThumbCount; ++j)
      if (itemThumbs[size_t(c)][size_t(j)] == thumb) return c;
  return 0;
}

void DogHouseView::OnButtonClickSideTool(Button* sender, TouchPhase phase) {
  if (phase != TouchPhase::Ended) return;
  const int j = sender->tag();
  // The list the thumbnail sits in, whatever list is current by the time anything lands.
  const int list = listOf(sender);
  if (list == 0 || j < 1 || j > kThumbCount) return;
  if (sender->numberOfRunningActions() > 0) return;  // the chosen one, pulsing

  for (int i = 1; i <= kThumbCount; ++i) {
    itemThumbs[size_t(list)][size_t(i)]->stopAllActions();
    itemThumbs[size_t(list)][size_t(i)]->setScale(1);
  }
  sender->runAction(act::forever(
      act::seq({act::scaleTo(kThumbPulseHalf, kThumbPulse), act::scaleTo(kThumbPulseHalf, 1.0f)})));

  Vec2 from = toLocal(itemLists[size_t(list)]->touchEndPosition());
  Sprite* flying = createSprite(this, kFlyingSeed, from, 1, 1, kFlyingZ);
  flying->setTexture(usedItemFile(list, j));
  TouchMethod(kQuietAfterChoice);
  flying->runAction(
      act::seq({act::moveTo(kFlight, decorations[size_t(list)]->position()),
                act::call([this, list, j] { landDecoration(list, j); }), act::removeSelf()}));
}

void DogHouseView::landDecoration(int list, int item) {
  Sprite* deco = decorations[size_t(list)];
  deco->setVisible(true);
  DH_Hint->Particle(deco->position(), kBurstDelay, false);
  deco->setTexture(usedItemFile(list, item));
}

void DogHouseView::confirmList() {
  // Hidden once used: a second click must never end the same step again.
  if (!panelDoneButton->isVisible() || currentList < 1) return;
  Tap_Sound();
  for (int c = 1; c <= kListCount; ++c) itemLists[size_t(c)]->setVisible(false);
  // A panel still opening must not spring open again after the confirm.
  itemPanel->stopAllActions();
  itemPanel->setScale(1, 0);
  panelDoneButton->setVisible(false);
  finishStep(stepOfList(currentList));
}

// --- Step endings -----------------------------------------------------------------------------

void DogHouseView::finishStep(int step) {
  Sprite* button = toolButtons[size_t(step)];
  button->setOpacity(kWaiting);
  button->setTexture(kButtonIdle);
  toolIcons[size_t(step)]->setVisible(true);
  tick(step);
  if (step == kStepCount) {
    for (int k = kGroups[2].first; k <= kGroups[2].last; ++k) shrinkAway(k, kShrinkFirst);
    DH_Hint->Particle(kCanvasCentre, kLevelBurstDelay, true);
    DogHouse_Setting->levelComplete_Setting();
    return;
  }
  toolButtons[size_t(step + 1)]->setOpacity(kEnabled);
  for (size_t g = 0; g + 1 < kGroups.size(); ++g) {
    const Group& group = kGroups[g];
    if (step != group.last) continue;
    // The spent group shrinks away and the next one comes in, its first button with the arrow.
    DH_Hint->HideArrow();
    for (int k = group.first; k <= group.last; ++k)
      shrinkAway(k, k == group.last ? kShrinkLast : kShrinkFirst);
    const Group& next = kGroups[g + 1];
    for (int k = next.first; k <= next.last; ++k)
      bringIn(k, next.arrival[size_t(k - next.first)], k == next.first);
    return;
  }
  arrowAtSlot(kStepSlot[size_t(step + 1)]);
}

void DogHouseView::rubbishDone() {
  stepCount = 0;
  DH_Hint->HideHand();
  for (Sprite* bin : {dustbinBack, dustbinFront})
    bin->runAction(act::seq({act::delay(kDustbinHideDelay), act::hide()}));
  finishStep(kRubbish);
}

void DogHouseView::washDone() {
  DH_Hint->Particle(decorations[1]->position(), kBurstDelay, false);
  stepCount = 0;
  DH_Hint->HideArrow();
  pipeHeld = false;
  pipe->setPosition(kToolRest[kPipe]);
  pipe->setOpacity(kWaiting);
  for (size_t s = 1; s < splashes.size(); ++s) {
    splashes[s]->stopActionByTag(kSplashFadeTag);
    splashes[s]->setOpacity(0);
  }
  water->stopSystem();
  pipe->runAction(act::seq({act::delay(kPipeLeaveDelay), act::moveTo(kToolLeave, parked(kPipe))}));
  stopShower();
  finishStep(kWash);
}

void DogHouseView::wipeDone() {
  DH_Hint->Particle(decorations[1]->position(), kBurstDelay, false);
  dustbinBack->setVisible(true);
  dustbinFront->setVisible(true);
  DH_Hint->HideArrow();
  stepCount = 0;
  towelHeld = false;
  towel->setOpacity(kWaiting);
  towel->setLocalZOrder(kTowelInBinZ);
  Vec2 rest = kToolRest[kTowel];
  towel->runAction(act::seq(
      {act::delay(kTowelDropDelay), act::moveTo(kTowelToBin, {rest.x + kTowelDropDx, rest.y}),
       act::moveBy(kTowelFallTime, {0, kTowelFall}), act::delay(kTowelHideDelay), act::hide()}));
  for (Sprite* bin : {dustbinBack, dustbinFront})
    bin->runAction(act::seq(
        {act::delay(kDustbinLeaveDelay), act::moveBy(kDustbinLeave, {kDustbinLeaveDx, 0})}));
  dustbinFront->setLocalZOrder(kDustbinFrontLateZ);
  finishStep(kWipe);
}

void DogHouseView::repairDone() {
  stepCount = 0;
  tool3->setOpacity(kWaiting);
  tool3->runAction(
      act::seq({act::delay(kRepairToolLeaveDelay), act::moveTo(kToolLeave, parked(kRepairTool))}));
  houseVel->runAction(
      act::seq({act::delay(kHouseVelFallDelay), act::moveBy(kHouseVelFall, {0, kHouseVelFallDy})}));
  finishStep(kRepair);
}
