#include "activities/bath/bath_view.h"

#include <algorithm>
#include <string>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/random.h"
#include "engine/render/node_grid.h"
#include "engine/render/particles.h"
#include "engine/render/progress_timer.h"
#include "engine/ui/button.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace bath;

namespace {

constexpr const char* kButtonUp = "BV_PanelBtn1.png";
constexpr const char* kButtonDown = "BV_PanelBtn2.png";
constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";
constexpr const char* kBubbleTimer = "BubbleGenrate";

std::string numbered(const char* prefix, int n, const char* suffix = ".png") {
  return prefix + std::to_string(n) + suffix;
}

// Scale to s in 0.2 s and back to 1, forever: a selected or waiting thing pulses.
Action* pulse(float low) {
  return act::forever(act::seq({act::scaleTo(0.2f, low), act::scaleTo(0.2f, 1.0f)}));
}

Action* breathe() {
  return act::forever(act::seq({act::scaleTo(1.0f, 0.98f), act::scaleTo(1.0f, 1.0f)}));
}

Color4F colour(Rgb c) { return {float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, 1}; }

}  // namespace

Scene* BathView::createScene() { return makeScene<BathView>(); }

BathView::BathView() {
  setName("BathView");
  buildStage();
}

BathView::~BathView() {
  // The globals point at this scene's overlay and HUD only while it lives (a bath built since
  // keeps its own).
  if (Bath_hint && Bath_hint->parent() == this) Bath_hint = nullptr;
  if (Bath_Setting && Bath_Setting->parent() == this) Bath_Setting = nullptr;
}

// --- Building the stage -----------------------------------------------------------------------

void BathView::buildStage() {
  Bath_hint = Hand_Indication::create();
  addChild(Bath_hint, 50);
  Bath_Setting = setting_panel::create();
  addChild(Bath_Setting, 50);

  background = createSprite(this, "BV_BG.png", {568, 320}, 1, 1, 0);
  tubBack = createSprite(this, "BV_TubBack.png", {554, 136}, 1, 1, 0);

  waterGrid = NodeGrid::create();
  addChild(waterGrid, 0);
  tubWater = createSprite(waterGrid, "BV_TubWater.png", {554, 136}, 1, 1, 0);
  waterGrid->runAction(act::forever(act::waves(15, 30, 30, 5, 5, true, true)));

  schedule([this](float) { BubbleGenrate(); }, kBubbleTimer, kBubbleEvery, kRepeatForever,
           kBubbleFirst);

  for (int i = 1; i <= 2; ++i) {
    waterToys[size_t(i)] = createSprite(waterGrid, "BV_Toy1.png", kWaterToys[size_t(i)], 1, 1, 1);
    waterToys[size_t(i)]->setRotation(kWaterToyRotation[size_t(i)]);
    waterToys[size_t(i)]->setVisible(false);
  }
  waterToys[1]->setFlippedX(true);

  tubFront = createSprite(this, "BV_TubFront.png", {554, 136}, 1, 1, 2);

  puppy = createSprite(this, "BV_Charecter.png", kPuppyAt, 1, 1, 0);
  puppy->setAnchorPoint({0.5f, 0.0f});
  puppy->runAction(breathe());
  puppy->setOpacity(kWaiting);

  shampooBlob = createSprite(puppy, "BV_Shampoo.png", kShampooBlobAt, 0, 0, 1);
  for (int i = 1; i <= 8; ++i)
    dirtSpots[size_t(i)] =
        createSprite(puppy, numbered("BV_BodyDirt", i), kDirtSpots[size_t(i)], 1, 1, 0);
  for (int i = 1; i <= 7; ++i) {
    soapBubbles[size_t(i)] =
        createSprite(puppy, numbered("BV_ShopBubble", i), kSoapBubbles[size_t(i)], 1, 1, 0);
    soapBubbles[size_t(i)]->setOpacity(0);
    spongeBubbles[size_t(i)] =
        createSprite(puppy, "BV_SpunchBubble.png", kSpongeBubbles[size_t(i)], 1, 1, 0);
    spongeBubbles[size_t(i)]->setOpacity(0);
  }
  for (int i = 1; i <= 8; ++i) {
    shampooBubbles[size_t(i)] =
        createSprite(puppy, "BV_ShampooBubble.png", kShampooBubbles[size_t(i)], 1, 1, 1);
    shampooBubbles[size_t(i)]->setOpacity(0);
  }
  for (int i = 1; i <= 6; ++i) {
    bodySplashes[size_t(i)] =
        createSprite(puppy, numbered("BV_ShowerSplash", i), kBodySplashes[size_t(i)], 1, 1, 0);
    bodySplashes[size_t(i)]->setOpacity(0);
  }

  buildTools();
  buildGerms();
  buildPanelAndDryLayer();

  progressBack = createSprite(this, "BV_ProgressBack.png", kProgressBackAt, 1, 1, 1);
  progressBar = ProgressTimer::create(Sprite::create("BV_ProgressFront.png"));
  progressBar->setMidpoint({0, 0.5f});
  progressBar->setBarChangeRate({1, 0});
  progressBar->setPosition(kProgressBarAt);
  progressBar->setPercentage(0);
  addChild(progressBar, 1);
  progressStar = createSprite(this, "BV_ProgressStar.png", kStarStart, 1, 1, 1);
  progressBack->setVisible(false);
  progressBar->setVisible(false);
  progressStar->setVisible(false);

  registerInput();
  applyFitScale();
}

void BathView::buildTools() {
  for (int t = 1; t <= kToolCount; ++t) {
    Vec2 slot = toolSlot(t);
    auto* button = createSprite(this, kButtonUp, {slot.x + kOffScreenDx, slot.y}, 1, 1, 0);
    toolButtons[size_t(t)] = button;
    Size bs = button->contentSize();
    toolIcons[size_t(t)] =
        createSprite(button, kToolIconFiles[size_t(t)], {bs.width / 2, bs.height / 2}, 1, 1, 0);
    button->setOpacity(kWaiting);
    doneSigns[size_t(t)] = createSprite(button, "BV_DoneSign.png", {105, 35}, 0, 0, 0);
    toolSprites[size_t(t)] = createSprite(this, kToolSpriteFiles[size_t(t)], {0, 0}, 1, 1, 10);
    toolSprites[size_t(t)]->setVisible(false);
  }
  enable(kSoap);
  for (int head : {kFirstShower, kSecondShower}) {
    toolSprites[size_t(head)]->setVisible(true);
    toolSprites[size_t(head)]->setPosition(kHeadParked);
  }

  for (int t = 1; t <= 3; ++t) {
    slideIn(t, kFirstGroupDelay[size_t(t)], [this, t] {
      playEffect(kEntrySound);
      if (t == 1) ToolHint(1);
    });
  }

  for (int i = 1; i <= 2; ++i) {
    auto* spray = ParticleSystem::create("ShowerParticle.plist");
    spray->setPosition(50, -10);
    spray->stopSystem();
    toolSprites[size_t(i == 1 ? kFirstShower : kSecondShower)]->addChild(spray);
    showerSprays[size_t(i)] = spray;
  }
  soapFoam = ParticleSystem::create("bubblesSoap.plist");
  toolSprites[kSoap]->addChild(soapFoam, -1);
}

void BathView::buildGerms() {
  germsLayer = Layer::create();
  germsLayer->setScale(0);
  addChild(germsLayer, 5);

  germsBlocker = Button::create("Black_BG.png", "", "");
  germsBlocker->setZoomOnPress(false);
  germsBlocker->setPosition(568, 320);
  germsBlocker->setOpacity(0);
  germsLayer->addChild(germsBlocker);

  germsPopup = createSprite(germsLayer, "BV_GermsPopup.png", kPopupAt, 1, 1, 0);
  createSprite(germsLayer, "BV_GermsPopupChar.png", kPopupAt, 1, 1, 0);

  for (int g = 1; g <= 3; ++g) {
    auto* germ = Button::create(numbered("BV_Germs", g), "", "");
    germ->setZoomOnPress(false);
    germ->setPosition(germPositions[size_t(g)]);
    germsLayer->addChild(germ);
    germButtons[size_t(g)] = germ;
    auto* burst = ParticleSystem::create("GermsKill.plist");
    Size gs = germ->contentSize();
    burst->setPosition(gs.width / 2, gs.height / 2);
    burst->stopSystem();
    germ->addChild(burst);
    germBursts[size_t(g)] = burst;
    shampooDrops[size_t(g)] = createSprite(this, "BV_ShampooDrop.png", kDropStart, 0, 0, 1);
    germ->setClickHandler([this, g](Button*) { germClicked(g); });
  }
  createSprite(germsLayer, "BV_GermsPopupChar.png", kPopupAt, 1, 1, 0);
  germButtons[1]->setLocalZOrder(1);
  germButtons[3]->setLocalZOrder(1);

  for (int g = 1; g <= 3; ++g) {
    Color4F c = colour(kGermBurstColours[size_t(g)]);
    germBursts[size_t(g)]->setStartColor(c);
    germBursts[size_t(g)]->setEndColor(c);
    float half = kGermPulseHalf[size_t(g)];
    germButtons[size_t(g)]->runAction(
        act::forever(act::seq({act::scaleTo(half, 0.8f), act::scaleTo(half, 1.0f)})));
  }

  contactProbe = createSprite(this, "CloseNormal.png", kProbeAt, 1, 1, 10);
  contactProbe->setVisible(false);
}

void BathView::buildPanelAndDryLayer() {
  toyPanel = createSprite(this, "BV_Panel.png", kToyPanelAt, 1, 0, 5);
  panelDoneButton = Button::create("SV_PanelDone.png", "", "");
  panelDoneButton->setPosition(kPanelDoneAt);
  panelDoneButton->setVisible(false);
  panelDoneButton->setClickHandler([this](Button*) { toyPanelDone(); });
  toyPanel->addChild(panelDoneButton, 1);
  for (int k = 1; k <= 3; ++k)
    panelToys[size_t(k)] =
        createSprite(toyPanel, numbered("BV_Toy", k), kPanelToys[size_t(k)], 1, 1, 0);

  dryLayer = Layer::create();
  dryLayer->setAnchorPoint({0.5f, 0.0f});
  dryLayer->setPosition(kDryLayerAt);
  dryLayer->setScale(0);
  addChild(dryLayer, 1);
  createSprite(dryLayer, "Dressup_CharShadow.png", {591, 95}, 1, 1, 0);
  dryBody = createSprite(dryLayer, "Dressup_CharBody.png", kDryBodyAt, 1, 1, 0);
  createSprite(dryLayer, "Dressup_CharWhitePart.png", {551, 269}, 1, 1, 0);
  createSprite(dryLayer, "Dressup_CharEyeBall.png", {550, 268}, 1, 1, 0);
  dryFace = createSprite(dryLayer, "Dressup_CharFace.png", kDryFaceAt, 1, 1, 1);
  for (int i = 1; i <= 6; ++i)
    waterDrops[size_t(i)] =
        createSprite(dryLayer, numbered("BV_ShowerSplash", i), kWaterDrops[size_t(i)], 1, 1, 2);
  for (int i = 1; i <= 5; ++i) {
    furTufts[size_t(i)] =
        createSprite(dryLayer, numbered("SV_TrimmerHair", i), kFurTufts[size_t(i)], 1, 1, 1);
    furTufts[size_t(i)]->setOpacity(0);
  }
  dryerAir = ParticleSystem::create("DryerParticle.plist");
  dryerAir->setPosition(78, 84);
  toolSprites[kDryer]->addChild(dryerAir);
}

// --- Small procedures -------------------------------------------------------------------------

void BathView::BubbleGenrate() {
  Random& rnd = Director::get().random();
  int n = rnd.between(1, 7);
  auto* bubble = createSprite(this, numbered("BV_BubbleMove", n), {0, 0}, 1, 1, 0);
  bubble->setPosition(float(rnd.between(kBubbleXMin, kBubbleXMax)), float(kBubbleY));
  float dx = float(rnd.between(kBubbleDxMin, kBubbleDxMax));
  float dy = float(rnd.between(kBubbleDyMin, kBubbleDyMax));
  bubble->runAction(act::seq({act::moveBy(kBubbleRise, {dx, dy}), act::removeSelf()}));
}

void BathView::arrowAtSlot(int slot) {
  Vec2 s = kSlots[size_t(slot)];
  Bath_hint->ArrowHint({s.x - 70, s.y}, -90, 0, 0.8f, -1);
}

void BathView::ToolHint(int n) {
  if (n < 1 || n > kToolCount) return;
  arrowAtSlot(kToolSlot[size_t(n)]);
}

void BathView::ShowHint(int n) {
  switch (n) {
    case kSoap:
    case kSponge:
    case kFirstShower:
    case kSecondShower:
      Bath_hint->TowMove({448, 289}, {532, 383}, {599, 264}, 0, 0, 0.5f, -1);
      break;
    case kShampoo:
      Bath_hint->ArrowHint({530, 387}, 0, 0, 0.8f, -1);
      break;
    case kTowel:
    case kDryer:
      Bath_hint->TowMove({501, 215}, {580, 351}, {670, 178}, 0, 0, 0.5f, -1);
      break;
    default:
      break;
  }
}

void BathView::GermsGint() {
  for (int g = 1; g <= 3; ++g) {
    if (germButtons[size_t(g)]->opacity() == kEnabled) {
      Bath_hint->Tap_Effect(germPositions[size_t(g)], 0, 0, 0.5f, -1, 0, 10);
      return;
    }
  }
}

void BathView::showProgress() {
  progressBack->setVisible(true);
  progressBar->setVisible(true);
  progressStar->setVisible(true);
  progressBar->setPercentage(0);
  progressStar->setPosition(kStarStart);
}

void BathView::resetProgress() {
  progressBack->setVisible(false);
  progressBar->setVisible(false);
  progressStar->setVisible(false);
  progressBar->setPercentage(0);
  progressStar->setPosition(kStarStart);
}

void BathView::advanceProgress(float percent, float starDx) {
  // The bar and its star stop at the end: the second rinse and the shampoo rub have more
  // contacts than the bar has room for.
  progressBar->setPercentage(std::min(100.0f, progressBar->percentage() + percent));
  progressStar->setPositionX(std::min(kStarEndX, progressStar->position().x + starDx));
}

void BathView::fillProgress() {
  progressBar->setPercentage(100);
  progressStar->setPosition(kStarEndX, kStarStart.y);
}

void BathView::putBack(int t) {
  toolIcons[size_t(t)]->setVisible(true);
  toolSprites[size_t(t)]->setVisible(false);
  toolButtons[size_t(t)]->setTexture(kButtonUp);
}

void BathView::retire(int t) {
  toolButtons[size_t(t)]->setOpacity(kWaiting);
  toolIcons[size_t(t)]->setOpacity(kWaiting);
}

void BathView::enable(int t) { toolButtons[size_t(t)]->setOpacity(kEnabled); }

void BathView::doneSignSpin(int t, std::function<void()> then) {
  doneSigns[size_t(t)]->runAction(
      act::seq({act::scaleTo(0.3f, 1.0f), act::rotateBy(0.5f, 360), act::scaleTo(0.2f, 1.1f),
                act::scaleTo(0.2f, 1.0f), act::call([then] {
                  if (then) then();
                })}));
}

void BathView::slideIn(int t, float delay, std::function<void()> then) {
  toolButtons[size_t(t)]->runAction(
      act::seq({act::delay(delay), act::easeBackOut(act::moveTo(kSlideInTime, toolSlot(t))),
                act::call([then] {
                  if (then) then();
                })}));
}

void BathView::slideOut(int t, float delay, float seconds, std::function<void()> then) {
  toolButtons[size_t(t)]->runAction(
      act::seq({act::delay(delay), act::easeBackOut(act::scaleTo(seconds, 0)), act::call([then] {
                  playEffect(kEntrySound);
                  if (then) then();
                })}));
}

void BathView::rubSound(int tool) {
  const char* file = kRubSound[size_t(tool)];
  if (!file || background->numberOfRunningActions() > 0) return;
  playEffect(file);
  background->runAction(act::delay(kRubThrottle[size_t(tool)]));
}

void BathView::startLoop(const std::string& file) {
  // Only one loop is ever held: a second press must not leave the first playing unstoppable.
  stopLoop();
  loopSoundId = playEffect(file, true);
}

void BathView::stopLoop() {
  if (loopSoundId != 0) Director::get().audio().stopEffect(loopSoundId);
  loopSoundId = 0;
}

bool BathView::toyPanelOpen() const {
  // Both axes: the collapsed panel keeps its horizontal scale of 1.
  return toyPanel->scaleX() > 0 && toyPanel->scaleY() > 0;
}

bool BathView::germsPopupOpen() const {
  return germsLayer->scaleX() > 0 && germsLayer->scaleY() > 0;
}

// --- Touches ----------------------------------------------------------------------------------

Vec2 BathView::toLayer(Touch* t) const { return toLocal(t->location()); }

bool BathView::onTouchBegan(Touch* t) {
  Vec2 world = t->location();
  touchPoint = toLocal(world);
  touchInPuppy = puppy->toLocal(world);
  touchInPanel = toyPanel->toLocal(world);

  if (bodySplashes[2]->tag() == 1 && bodySplashes[2]->boundingBox().contains(touchInPuppy))
    openGermsPopup();

  for (int tool = 1; tool <= kToolCount; ++tool) {
    Sprite* b = toolButtons[size_t(tool)];
    if (b->opacity() == kEnabled && b->boundingBox().contains(touchPoint)) pressTool(tool);
  }

  Sprite* head1 = toolSprites[kFirstShower];
  if (head1->opacity() == kEnabled && head1->boundingBox().contains(touchPoint))
    grabHead(kFirstShower);

  if (toyPanelOpen()) {
    for (int k = 1; k <= 3; ++k) {
      Sprite* toy = panelToys[size_t(k)];
      if (toy->boundingBox().contains(touchInPanel) && toy->numberOfRunningActions() == 0)
        chooseToy(k);
    }
  }

  Sprite* head2 = toolSprites[kSecondShower];
  if (head2->opacity() == kEnabled && head2->boundingBox().contains(touchPoint)) {
    grabHead(kSecondShower);
  } else if (shampooBlob->tag() == 1 && shampooBlob->boundingBox().contains(touchInPuppy)) {
    blobRubActive = true;
    if (currentTool == kShampoo && !progressShown[kShampoo]) {
      progressShown[kShampoo] = true;
      showProgress();
    }
  } else if (puppy->opacity() == kEnabled && puppy->tag() == kNoTag &&
             puppy->boundingBox().contains(touchPoint)) {
    leaveTub();
  }
  return true;
}

void BathView::pressTool(int t) {
  Tap_Sound();
  toolActive[size_t(t)] = true;
  currentTool = t;
  toolButtons[size_t(t)]->setTexture(kButtonDown);
  Bath_hint->HideArrow();
  ShowHint(t);
  if (t != kToys && t != kShampoo && !progressShown[size_t(t)]) {
    progressShown[size_t(t)] = true;
    showProgress();
  }
  if (t == kFirstShower || t == kSecondShower) {
    Sprite* head = toolSprites[size_t(t)];
    toolIcons[size_t(t)]->setVisible(false);
    head->setVisible(true);
    head->runAction(
        act::seq({act::moveTo(1.0f, kHeadWorking), act::call([] { playEffect(kEntrySound); })}));
    retire(t);
    head->runAction(pulse(0.9f));
  } else if (t == kToys) {
    openToyPanel();
  } else if (t == kDryer) {
    startLoop("Dryer.mp3");
  }
}

void BathView::grabHead(int t) {
  Tap_Sound();
  toolActive[size_t(t)] = true;
  currentTool = t;
  toolButtons[size_t(t)]->setTexture(kButtonDown);
  toolButtons[size_t(t)]->setTag(1);
  showerSprays[t == kFirstShower ? 1 : 2]->resetSystem();
  toolSprites[size_t(t)]->stopAllActions();
  startLoop("Spa_shower.mp3");
}

void BathView::leaveWithHead(int t) {
  Sprite* head = toolSprites[size_t(t)];
  // The water keeps running as the head flies off. The spent head can no longer be grabbed:
  // caught on its way out it would stay on the stage, and the first one would take the second
  // rinse's touches away from the second head.
  head->setOpacity(kWaiting);
  head->runAction(act::moveTo(0.5f, kHeadGone));
}

void BathView::dragTool() {
  toolIcons[size_t(currentTool)]->setVisible(false);
  toolSprites[size_t(currentTool)]->setVisible(true);
  toolSprites[size_t(currentTool)]->setPosition(touchPoint);
}

void BathView::moveHead(int t) {
  Sprite* head = toolSprites[size_t(t)];
  head->setPositionX(touchPoint.x);
  if (touchPoint.y > kHeadFollowAbove) head->setPositionY(touchPoint.y + kHeadLift);
}

template <size_t N>
bool BathView::rub(const std::array<Sprite*, N>& targets, Vec2 point, Rub direction, int tool) {
  for (size_t i = 1; i < N; ++i) {
    Sprite* target = targets[i];
    if (!Object_Touch(this, target, point)) continue;
    int o = target->opacity();
    if (direction == Rub::Raise) {
      if (o >= kRaiseFullAbove) continue;
      Bath_hint->HideHand();
      o += kRubStep;
      advanceProgress(kRubPercent, kRubStarDx);
      rubSound(tool);
      if (o > kRaiseFullAbove) {
        target->setOpacity(kEnabled);
        ++stepCounter;
      } else {
        target->setOpacity(uint8_t(o));
      }
    } else {
      if (o <= kWashEmptyBelow) continue;
      Bath_hint->HideHand();
      o -= kRubStep;
      advanceProgress(kRubPercent, kRubStarDx);
      rubSound(tool);
      if (o < kWashEmptyBelow) {
        target->setOpacity(0);
        ++stepCounter;
      } else {
        target->setOpacity(uint8_t(o));
      }
    }
    if (stepCounter == kFinishCount[size_t(tool)]) {
      stepFinished(tool);
      return true;
    }
  }
  return false;
}

void BathView::dryerContact() {
  contactProbe->setScale(kDryerProbeScaleX, kDryerProbeScaleY);
  contactProbe->setPosition(touchPoint + kDryerProbeOffset);
  // The face's box is taken in the dry layer's own space, not where the face shows.
  if (!contactProbe->boundingBox().intersects(dryFace->boundingBox())) return;
  Bath_hint->HideHand();
  ++stepCounter;
  advanceProgress(kDryerPercent, kDryerStarDx);
  for (int k = 1; k <= 5; ++k)
    furTufts[size_t(k)]->runAction(act::seq({act::delay(1.0f), act::fadeTo(5.0f, 0)}));
  if (stepCounter >= kFinishCount[kDryer]) dryerFinished();
}

void BathView::onTouchMoved(Touch* t) {
  touchPoint = toLayer(t);
  if (toolActive[kSoap]) {
    dragTool();
    rub(soapBubbles, toolSprites[kSoap]->position(), Rub::Raise, kSoap);
  } else if (toolActive[kSponge]) {
    dragTool();
    rub(spongeBubbles, toolSprites[kSponge]->position(), Rub::Raise, kSponge);
  } else if (toolActive[kFirstShower] && toolButtons[kFirstShower]->tag() == 1) {
    moveHead(kFirstShower);
    contactProbe->setPosition(touchPoint.x, touchPoint.y - kShowerReach[kFirstShower]);
    rub(spongeBubbles, contactProbe->position(), Rub::Wash, kFirstShower);
  } else if (toolActive[kShampoo]) {
    dragTool();
    if (toolSprites[kShampoo]->boundingBox().intersects(puppy->boundingBox())) pourShampoo();
  } else if (blobRubActive) {
    contactProbe->setPosition(touchPoint);
    rub(shampooBubbles, contactProbe->position(), Rub::Raise, kShampoo);
  } else if (toolActive[kSecondShower] && toolButtons[kSecondShower]->tag() == 1) {
    moveHead(kSecondShower);
    contactProbe->setPosition(touchPoint.x, touchPoint.y - kShowerReach[kSecondShower]);
    rub(shampooBubbles, contactProbe->position(), Rub::Wash, kSecondShower);
  } else if (toolActive[kTowel]) {
    dragTool();
    contactProbe->setPosition(touchPoint);
    rub(waterDrops, contactProbe->position(), Rub::Wash, kTowel);
  } else if (toolActive[kDryer]) {
    dragTool();
    dryerContact();
  }
}

void BathView::onTouchEnded(Touch* t) {
  touchPoint = toLayer(t);
  auto releaseHead = [this](int h) {
    Sprite* head = toolSprites[size_t(h)];
    head->setPosition(kHeadWorking);
    showerSprays[h == kFirstShower ? 1 : 2]->stopSystem();
    toolActive[size_t(h)] = false;
    head->runAction(pulse(0.9f));
    stopLoop();
  };
  if (toolActive[kSoap]) {
    putBack(kSoap);
    toolActive[kSoap] = false;
    ToolHint(kSoap);
    Bath_hint->HideHand();
  } else if (toolActive[kSponge]) {
    putBack(kSponge);
    toolActive[kSponge] = false;
    ToolHint(kSponge);
    Bath_hint->HideHand();
  } else if (toolActive[kFirstShower] && toolButtons[kFirstShower]->tag() == 1) {
    releaseHead(kFirstShower);
  } else if (toolActive[kShampoo]) {
    putBack(kShampoo);
    Bath_hint->HideArrow();
    ToolHint(kShampoo);
    toolActive[kShampoo] = false;
  } else if (toolActive[kSecondShower] && toolButtons[kSecondShower]->tag() == 1) {
    releaseHead(kSecondShower);
  } else if (toolActive[kTowel]) {
    putBack(kTowel);
    toolActive[kTowel] = false;
    Bath_hint->HideHand();
  } else if (toolActive[kDryer]) {
    putBack(kDryer);
    toolActive[kDryer] = false;
    Bath_hint->HideHand();
    stopLoop();
  }
  logTouch(touchPoint);
}

void BathView::onTouchCancelled(Touch* t) { onTouchEnded(t); }

void BathView::onExit() {
  stopLoop();
  ActivityLayer::onExit();
}

// --- Steps ------------------------------------------------------------------------------------

void BathView::stepFinished(int tool) {
  switch (tool) {
    case kSoap:
      soapFinished();
      break;
    case kSponge:
      spongeFinished();
      break;
    case kFirstShower:
      firstRinseFinished();
      break;
    case kShampoo:
      shampooFinished();
      break;
    case kSecondShower:
      secondRinseFinished();
      break;
    case kTowel:
      towelFinished();
      break;
    default:
      break;
  }
}

void BathView::handToolFinished(int t, int next) {
  Bath_hint->HideHand();
  Bath_hint->Particle(kBurstAt, 0.2f, false);
  stepCounter = 0;
  putBack(t);
  retire(t);
  doneSignSpin(t, [this, next] {
    resetProgress();
    enable(next);
  });
  toolActive[size_t(t)] = false;
  ToolHint(next);
}

void BathView::soapFinished() { handToolFinished(kSoap, kSponge); }

void BathView::spongeFinished() {
  handToolFinished(kSponge, kFirstShower);
  for (size_t k = 1; k < dirtSpots.size(); ++k) dirtSpots[k]->setOpacity(0);
  for (size_t k = 1; k < soapBubbles.size(); ++k) soapBubbles[k]->setOpacity(0);
}

void BathView::showerDone(int t) {
  toolIcons[size_t(t)]->setVisible(true);
  leaveWithHead(t);
  toolButtons[size_t(t)]->setTexture(kButtonUp);
  retire(t);
  doneSignSpin(t, [this] { resetProgress(); });
}

void BathView::firstRinseFinished() {
  stopLoop();
  Bath_hint->HideHand();
  Bath_hint->Particle(kBurstAt, 0.2f, false);
  stepCounter = 0;

  showerDone(kFirstShower);
  toolActive[kFirstShower] = false;

  for (size_t k = 1; k < bodySplashes.size(); ++k)
    bodySplashes[k]->runAction(act::fadeTo(1.0f, 255));

  slideOut(1, 0.3f, 0.5f);
  slideOut(2, 0.5f, 0.5f);
  slideOut(3, 0.7f, 0.5f);

  bodySplashes[2]->setTag(1);
  Bath_hint->Tap_Effect(kSplashTapAt, 0, 0, 0.5f, -1, 0, 10);
}

void BathView::openGermsPopup() {
  Tap_Sound();
  bodySplashes[2]->setTag(0);
  Bath_hint->HideHand();
  germsLayer->runAction(act::seq({act::scaleTo(0.4f, 1.0f), act::call([this] {
                                    germsBlocker->setOpacity(255);
                                    GermsGint();
                                  })}));
}

void BathView::germClicked(int g) {
  Button* germ = germButtons[size_t(g)];
  // A germ counts once, and only while the popup is open.
  if (germ->opacity() != kEnabled || !germsPopupOpen()) return;
  Tap_Sound();
  germ->stopAllActions();
  germ->runAction(act::seq({act::delay(0.3f), act::scaleTo(0.3f, 0)}));
  ++stepCounter;
  germBursts[size_t(g)]->resetSystem();
  playEffect("germstap.mp3");
  germ->setOpacity(kWaiting);
  Bath_hint->HideHand();
  GermsGint();
  if (stepCounter != 3) return;

  Bath_hint->HideHand();
  stepCounter = 0;
  germsLayer->runAction(act::seq({act::delay(0.5f), act::scaleTo(0.4f, 0),
                                  act::call([this] { germsBlocker->setOpacity(0); })}));
  slideIn(kToys, 1.3f, [this] {
    playEffect(kEntrySound);
    ToolHint(kToys);
    enable(kToys);
  });
  slideIn(kShampoo, 1.5f, [] { playEffect(kEntrySound); });
  slideIn(kSecondShower, 1.7f, [] { playEffect(kEntrySound); });
}

void BathView::openToyPanel() {
  retire(kToys);
  toyPanel->runAction(act::easeBackOut(act::scaleTo(0.3f, 1.0f, 1.0f)));
  Bath_hint->Tap_Effect(kToyTapAt, 0, 0, 0.5f, -1, 0, 10);
}

void BathView::chooseToy(int k) {
  Tap_Sound();
  for (size_t i = 1; i < panelToys.size(); ++i) {
    panelToys[i]->stopAllActions();
    panelToys[i]->setScale(1);
  }
  Bath_hint->HideHand();
  for (int i = 1; i <= 2; ++i) {
    Sprite* toy = waterToys[size_t(i)];
    toy->setVisible(true);
    toy->runAction(act::seq({act::jumpBy(1.0f, {0, 0}, 70, 1),
                             act::call([toy, k] { toy->setTexture(numbered("BV_ToyDrop", k)); })}));
  }
  panelToys[size_t(k)]->runAction(pulse(0.85f));
  for (int i = 1; i <= 2; ++i) waterToys[size_t(i)]->setTexture(numbered("BV_Toy", k));
  Bath_hint->Particle(kPuppyAt, 0.2f, false);
  panelDoneButton->setVisible(true);
}

void BathView::toyPanelDone() {
  if (!panelDoneButton->isVisible()) return;
  Tap_Sound();
  toyPanel->setScale(0);
  panelDoneButton->setVisible(false);
  toolButtons[kToys]->setTexture(kButtonUp);
  ToolHint(kShampoo);
  enable(kShampoo);
  retire(kToys);
  doneSignSpin(kToys);
}

void BathView::pourShampoo() {
  Sprite* bottle = toolSprites[kShampoo];
  bottle->setTexture("BV_UseTool5_1.png");
  bottle->setPosition(kBottlePourAt);
  Bath_hint->HideArrow();
  for (int g = 1; g <= 3; ++g) {
    shampooDrops[size_t(g)]->runAction(act::seq(
        {act::delay(kDropDelay[size_t(g)]), act::scaleTo(0.1f, 0.3f), act::moveBy(1.0f, {0, -60}),
         act::call([] { playEffect("Drop.mp3"); }), act::hide()}));
  }
  toolIcons[kShampoo]->setOpacity(kWaiting);
  toolButtons[kShampoo]->setOpacity(kWaiting);
  shampooBlob->runAction(act::seq(
      {act::delay(0.7f), act::scaleTo(1.0f, 1.0f), act::delay(0.3f), act::call([this, bottle] {
         bottle->setTexture("BV_UseTool5.png");
         bottle->runAction(act::seq({act::delay(0.2f), act::hide()}));
         toolIcons[kShampoo]->runAction(act::seq({act::delay(0.2f), act::show()}));
         toolButtons[kShampoo]->setTexture(kButtonUp);
         shampooBlob->setTag(1);
         Bath_hint->OneWayMove({467, 357}, {590, 373}, 0, 0, 0.8f, -1);
       })}));
  toolActive[kShampoo] = false;
}

void BathView::shampooFinished() {
  shampooBlob->setPosition(Hand_Indication::kOffScreen);
  stepCounter = 0;
  for (size_t k = 1; k < shampooBubbles.size(); ++k) shampooBubbles[k]->setOpacity(255);
  Bath_hint->Particle(kShampooBurstAt, 0.2f, false);
  doneSignSpin(kShampoo, [this] {
    resetProgress();
    enable(kSecondShower);
    ToolHint(kSecondShower);
  });
  blobRubActive = false;
}

void BathView::secondRinseFinished() {
  stepCounter = 0;
  stopLoop();
  showerDone(kSecondShower);
  slideOut(kToys, 0.3f, 0.2f);
  toolActive[kSecondShower] = false;
  slideOut(kShampoo, 0.5f, 0.2f);
  slideOut(kSecondShower, 0.7f, 0.2f, [this] { puppy->setOpacity(kEnabled); });
  Bath_hint->Tap_Effect(kPuppyTapAt, 0, 0, 0.5f, -1, 0, 10);
}

void BathView::leaveTub() {
  puppy->setTag(1);
  Tap_Sound();
  puppy->setOpacity(kWaiting);
  unschedule(kBubbleTimer);
  Bath_hint->HideHand();

  for (Sprite* s : {puppy, tubBack, tubFront, waterToys[1], waterToys[2]}) s->setVisible(false);
  dryLayer->setScale(1);
  dryLayer->runAction(breathe());

  slideIn(kTowel, 0.5f, [this] {
    playEffect(kEntrySound);
    ToolHint(kTowel);
    enable(kTowel);
  });
  slideIn(kDryer, 0.7f, [] { playEffect(kEntrySound); });

  waterGrid->setPosition(Hand_Indication::kOffScreen);
  waterGrid->removeFromParent();
  // The water toys went with the grid.
  waterGrid = nullptr;
  tubWater = nullptr;
  waterToys = {};
}

void BathView::dryingToolDone(int t) {
  toolButtons[size_t(t)]->setTexture(kButtonUp);
  retire(t);
  toolIcons[size_t(t)]->setVisible(true);
  toolSprites[size_t(t)]->setVisible(false);
  Bath_hint->Particle(kDryBodyAt, 0.2f, false);
  toolActive[size_t(t)] = false;
}

void BathView::towelFinished() {
  stepCounter = 0;
  fillProgress();
  dryingToolDone(kTowel);
  doneSignSpin(kTowel, [this] {
    resetProgress();
    ToolHint(kDryer);
    enable(kDryer);
  });
  for (size_t k = 1; k < furTufts.size(); ++k) furTufts[k]->setOpacity(255);
}

void BathView::dryerFinished() {
  stepCounter = 0;
  fillProgress();
  stopLoop();
  dryingToolDone(kDryer);
  doneSignSpin(kDryer, [this] { resetProgress(); });
  slideOut(kTowel, 1.5f, 0.2f);
  slideOut(kDryer, 1.7f, 0.2f);
  Bath_hint->Particle({568, 320}, 1.0f, true);
  Bath_Setting->levelComplete_Setting();
}
