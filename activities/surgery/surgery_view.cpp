#include "activities/surgery/surgery_view.h"

#include <string>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/render/clipping_node.h"
#include "engine/render/progress_timer.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace surgery;

namespace {

constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";

std::string numbered(const char* prefix, int n, const char* suffix = ".png") {
  return prefix + std::to_string(n) + suffix;
}

Action* breathe() {
  return act::forever(act::seq(
      {act::scaleTo(kBreathHalf, kBreathScale), act::scaleTo(kBreathHalf, 1.0f)}));
}

}  // namespace

Scene* SurgeryView::createScene() { return makeScene<SurgeryView>(); }

SurgeryView::SurgeryView() {
  setName("SurgeryView");
  buildStage();
}

SurgeryView::~SurgeryView() {
  // The globals point at this scene's overlay and HUD only while it lives.
  if (Surgery_hint && Surgery_hint->parent() == this) Surgery_hint = nullptr;
  if (Surgery_Setting && Surgery_Setting->parent() == this) Surgery_Setting = nullptr;
}

// --- Building the stage -----------------------------------------------------------------------

void SurgeryView::buildStage() {
  touchCounter = 1;
  Surgery_hint = Hand_Indication::create();
  addChild(Surgery_hint, 50);
  Surgery_Setting = setting_panel::create();
  addChild(Surgery_Setting, 50);

  background = createSprite(this, "Surgery_BG.png", kCanvasCentre, 1, 1, 0);
  buildCharacter();
  buildTools();
  buildBonePuzzle();

  registerInput();
  applyFitScale();
}

void SurgeryView::buildCharacter() {
  characterLayer = Layer::create();
  addChild(characterLayer, 1);
  characterLayer->setPosition(kCharacterStart);
  characterLayer->runAction(
      act::seq({act::delay(kRiseDelay), act::easeBackOut(act::moveTo(kRiseTime, kCharacterAt))}));
  characterLayer->setAnchorPoint({0.5f, 0.0f});
  characterLayer->runAction(breathe());
  for (size_t p = 0; p < kPuppyParts.size(); ++p) {
    Sprite* s = createSprite(characterLayer, kPuppyParts[p].file, kPuppyParts[p].at, 1, 1, 0);
    for (int e = 1; e <= kEyeCount; ++e)
      if (kRedEyePart[size_t(e)] == int(p)) redEyes[size_t(e)] = s;
  }

  lips = createSprite(this, "Surgery_Lips.png", kLipsAt, 1, 1, kLipsZ);
  lips->setVisible(false);
  redHead = createSprite(characterLayer, "Surgery_RedHead.png", kRedHeadAt, 1, 1, 0);

  // The X-ray picture shows only through the scanner (its stencil, set once the scanner exists).
  xrayClip = ClippingNode::create();
  xrayClip->setAlphaThreshold(0);
  xrayClip->setPosition(0, 0);
  characterLayer->addChild(xrayClip, 0);
  xrayImage = createSprite(xrayClip, "Surgery_XrayImg.png", kXrayAt, 1, 1, 0);
}

void SurgeryView::buildTools() {
  for (int n = 1; n <= kToolCount; ++n) {
    Vec2 slot = kToolSlots[size_t(n)];
    Sprite* button = createSprite(this, kButtonIdle, {slot.x + kOffScreenDx, slot.y}, 1, 1, 0);
    button->setOpacity(kInactive);
    toolButtons[size_t(n)] = button;
    Size bs = button->contentSize();
    toolIcons[size_t(n)] =
        createSprite(button, kToolIconFiles[size_t(n)], {bs.width / 2, bs.height / 2}, 1, 1, 0);
    doneSigns[size_t(n)] = createSprite(button, "BV_DoneSign.png", kDoneSignAt, 0, 0, 0);
    if (n >= 2) {
      toolSprites[size_t(n)] =
          createSprite(this, kToolSpriteFiles[size_t(n)], {0, 0}, 1, 1, kToolSpriteZ);
      toolSprites[size_t(n)]->setVisible(false);
    }
  }

  toolButtons[kMedicine]->setOpacity(kActive);
  for (int n = 1; n <= 3; ++n)
    slideIn(n, [this, n] {
      if (n == kMedicine) ToolHint(kMedicine);
    });

  medicinePanel = createSprite(this, "CV_SidePanel.png", kMedicinePanelAt, 1, 0, 2);
  for (int i = 1; i <= kMedicineCount; ++i) {
    std::string file = numbered("CV_Medicen", i);
    medicines[size_t(i)] = createSprite(medicinePanel, file, medicineAt(i), 1, 1, 1);
    medicineDrags[size_t(i)] = createSprite(this, file, {0, 0}, 1, 1, kToolSpriteZ);
    medicineDrags[size_t(i)]->setVisible(false);
  }

  toolHitBox = createSprite(this, "CloseNormal.png", {0, 0}, 1, 1, kToolSpriteZ);
  toolHitBox->setVisible(false);
  toolHitBox2 = createSprite(this, "CloseNormal.png", {0, 0}, 1, 1, kToolSpriteZ);
  toolHitBox2->setVisible(false);

  Sprite* mask = toolSprites[kMask];
  maskGaugeBack = createSprite(mask, "CV_UseTool7_1.png", kMaskGaugeAt, 1, 1, 1);
  maskGauge = ProgressTimer::create(Sprite::create("CV_UseTool7_2.png"));
  maskGauge->setMidpoint({0, 0.5f});
  maskGauge->setBarChangeRate({1, 0});
  maskGauge->setPosition(kMaskGaugeAt);
  maskGauge->setPercentage(0);
  mask->addChild(maskGauge, 1);

  Sprite* syringe = toolSprites[kSyringe];
  syringeFill = createSprite(syringe, "CV_UseTool10_1.png", kSyringeFillAt, 1, 1, -1);
  syringeFill->setAnchorPoint({0, 0.5f});
  syringePlunger = createSprite(syringe, "CV_UseTool10_2.png", kSyringePlungerAt, 1, 1, -1);

  chestTarget = createSprite(this, "CloseNormal.png", kChestTargetAt, 1, 1, kToolSpriteZ);
  chestTarget->setVisible(false);
  mouthTarget = createSprite(this, "CloseNormal.png", kMouthTargetAt, 1, 1, kToolSpriteZ);
  mouthTarget->setVisible(false);

  for (int k = 1; k <= kDirtCount; ++k)
    eyeDirt[size_t(k)] =
        createSprite(characterLayer, numbered("Surgery_EyeDirt", k), kEyeDirt[size_t(k)], 1, 1, 0);
  for (int d = 1; d <= kDropCount; ++d) {
    Vec2 at = kDropStart[d <= 3 ? 1 : 2];
    eyeDrops[size_t(d)] = createSprite(this, "CV_EyeDrop.png", at, kDropScale, kDropScale, kDropZ);
    eyeDrops[size_t(d)]->setVisible(false);
  }

  Sprite* scanner = toolSprites[kScanner];
  scannerWindow = createSprite(scanner, "Surgery_UseTool7_1.png", kScannerWindowAt, 1, 1, -1);
  scannerWindow->setOpacity(kScannerWindowOpacity);
  xrayClip->setStencil(scanner);
}

void SurgeryView::buildBonePuzzle() {
  boneLayer = Layer::create();
  boneLayer->setScale(0);
  addChild(boneLayer, kBoneLayerZ);
  blackOverlay = createSprite(this, "Black_BG.png", kCanvasCentre, 1, 1, 0);
  blackOverlay->setOpacity(0);
  bonePanel = createSprite(boneLayer, "Surgery_BonePanel.png", kBonePanelAt, 1, 1, 0);
  bonePanel->setVisible(false);
  bonePopup = createSprite(boneLayer, "Surgery_BonePopup.png", kBonePopupAt, 1, 1, 0);
  skeleton = createSprite(boneLayer, "Surgery_Bone.png", kSkeletonAt, 1, 1, 0);
  for (int i = 1; i <= kBoneCount; ++i) {
    boneThumbs[size_t(i)] =
        createSprite(boneLayer, numbered("Surgery_BoneThumb", i), kBoneHomes[size_t(i)], 0, 0, 0);
    placedBones[size_t(i)] =
        createSprite(boneLayer, numbered("Surgery_BoneUse", i), kBonePlaces[size_t(i)], 1, 1, 0);
    placedBones[size_t(i)]->setVisible(false);
  }
}

// --- Buttons and hints ------------------------------------------------------------------------

void SurgeryView::ToolHint(int n) {
  if (n < 1 || n > kToolCount) return;
  // Buttons 1 to 3 stay at their slots after they have shrunk away.
  Vec2 p = toolButtons[size_t((n - 1) % 3 + 1)]->position();
  Surgery_hint->ArrowHint({p.x - 70, p.y}, -90, 0, 0.8f, -1);
}

void SurgeryView::ShowHint(int n) {
  Vec2 at;
  switch (n) {
    case kMask:
      at = mouthTarget->position();
      break;
    case kSyringe:
    case kScanner:
      at = chestTarget->position();
      break;
    case kTowel:
      at = redEyes[1]->position();
      break;
    case kDrops: {
      int eye = redEyes[1]->opacity() == kActive ? 1 : redEyes[2]->opacity() == kActive ? 2 : 0;
      if (eye == 0) return;
      at = redEyes[size_t(eye)]->position() + Vec2(0, 30);
      break;
    }
    default:
      return;
  }
  Surgery_hint->ArrowHint(at, 0, 0, 0.8f, -1);
}

void SurgeryView::idleLook(int n) {
  toolButtons[size_t(n)]->setTexture(kButtonIdle);
  toolIcons[size_t(n)]->setTexture(kToolIconFiles[size_t(n)]);
  toolIcons[size_t(n)]->setVisible(true);
}

void SurgeryView::inUseLook(int n) {
  toolButtons[size_t(n)]->setTexture(kButtonInUse);
  if (n == kMedicine)
    toolIcons[size_t(n)]->setTexture(kMedicineIconInUse);
  else
    toolIcons[size_t(n)]->setVisible(false);
}

void SurgeryView::popDoneSign(int n, std::function<void()> then) {
  doneSigns[size_t(n)]->runAction(
      act::seq({act::scaleTo(0.3f, 1.0f), act::rotateBy(0.5f, 360), act::scaleTo(0.2f, 1.1f),
                act::scaleTo(0.2f, 1.0f), act::call([then] {
                  if (then) then();
                })}));
}

bool SurgeryView::usable(int n) const {
  // A button shrunk away has an empty box; one at the same slot shown now takes the tap.
  const Sprite* b = toolButtons[size_t(n)];
  return b->opacity() == kActive && b->scaleX() > 0 && b->scaleY() > 0;
}

void SurgeryView::slideIn(int n, std::function<void()> then) {
  toolButtons[size_t(n)]->runAction(act::seq(
      {act::delay(kSlideInDelay[size_t(n)]),
       act::easeBackOut(act::moveTo(kSlideInTime, kToolSlots[size_t(n)])), act::call([then] {
         playEffect(kEntrySound);
         if (then) then();
       })}));
}

void SurgeryView::shrinkAway(int n, float delay) {
  toolButtons[size_t(n)]->runAction(
      act::seq({act::delay(delay), act::easeBackOut(act::scaleTo(kShrinkTime, 0)),
                act::call([] { playEffect(kEntrySound); })}));
}

void SurgeryView::toolSetChange() {
  for (int n = 1; n <= 3; ++n) shrinkAway(n, kShrinkDelay[size_t(n)]);
  for (int n = 4; n <= 6; ++n)
    slideIn(n, [this, n] {
      if (n == kTowel) ShowHint(kTowel);
    });
}

bool SurgeryView::medicinePanelOpen() const {
  return medicinePanel->scaleX() > 0 && medicinePanel->scaleY() > 0;
}

bool* SurgeryView::heldFlag(int n) {
  switch (n) {
    case kMask:
      return &maskHeld;
    case kSyringe:
      return &syringeHeld;
    case kTowel:
      return &towelHeld;
    case kDrops:
      return &dropsHeld;
    case kScanner:
      return &scannerHeld;
    default:
      return nullptr;
  }
}

// --- Touch began ------------------------------------------------------------------------------

bool SurgeryView::onTouchBegan(Touch* t) {
  Vec2 world = t->location();
  touchPoint = toLocal(world);

  for (int n = 1; n <= kToolCount; ++n) {
    if (usable(n) && toolButtons[size_t(n)]->boundingBox().contains(touchPoint)) {
      pressTool(n);
      break;
    }
  }

  // Nothing in the collapsed panel can be hit (and its space has no inverse then).
  if (medicinePanelOpen()) {
    Vec2 inPanel = medicinePanel->toLocal(world);
    for (int i = 1; i <= kMedicineCount; ++i) {
      Sprite* m = medicines[size_t(i)];
      if (m->opacity() == kActive && m->isVisible() && m->boundingBox().contains(inPanel)) {
        pickMedicine(i);
        break;
      }
    }
  }

  for (int i = 1; i <= kBoneCount; ++i) {
    Sprite* b = boneThumbs[size_t(i)];
    if (b->opacity() == kActive && b->boundingBox().contains(touchPoint)) {
      pickBone(i);
      break;
    }
  }
  return true;
}

void SurgeryView::pressTool(int n) {
  Tap_Sound();
  Surgery_hint->HideArrow();
  if (n == kMedicine) {
    medicinePanel->runAction(act::scaleTo(kPanelOpenTime, 1, 1));
    Sprite* first = medicines[1];
    first->stopAllActions();
    first->runAction(act::forever(
        act::seq({act::scaleTo(kPulseHalf, kPulseLow), act::scaleTo(kPulseHalf, 1.0f)})));
    inUseLook(n);
    return;
  }
  *heldFlag(n) = true;
  ShowHint(n);
  inUseLook(n);
}

void SurgeryView::pickMedicine(int i) {
  Tap_Sound();
  medicines[1]->stopAllActions();
  medicines[size_t(i)]->setVisible(false);
  medicineDrags[size_t(i)]->setVisible(true);
  medicineDrags[size_t(i)]->setPosition(touchPoint);
  medicineHeld = true;
  chosenMedicine = i;
  Surgery_hint->ArrowHint(mouthTarget->position(), 0, 0, 0.8f, -1);
}

void SurgeryView::pickBone(int i) {
  Tap_Sound();
  boneHeld = true;
  chosenBone = i;
  Sprite* place = placedBones[size_t(i)];
  place->setOpacity(kBoneHintOpacity);
  place->runAction(act::blink(kBoneHintTime, kBoneHintBlinks));
}

// --- Touch moved ------------------------------------------------------------------------------

void SurgeryView::onTouchMoved(Touch* t) {
  touchPoint = toLocal(t->location());
  if (medicineHeld)
    moveMedicine();
  else if (maskHeld)
    moveMask();
  else if (syringeHeld)
    moveSyringe();
  else if (towelHeld)
    moveTowel();
  else if (dropsHeld)
    moveDrops();
  else if (scannerHeld)
    moveScanner();
  else if (boneHeld)
    moveBone();
}

void SurgeryView::carry(int n) {
  toolIcons[size_t(n)]->setVisible(false);
  toolSprites[size_t(n)]->setVisible(true);
  toolSprites[size_t(n)]->setPosition(touchPoint);
  toolHitBox->setPosition(touchPoint + kHitBoxOffset[size_t(n)]);
  if (n == kTowel) toolHitBox2->setPosition(touchPoint + kTowelSecondHitBoxOffset);
}

void SurgeryView::moveMedicine() {
  Sprite* drag = medicineDrags[size_t(chosenMedicine)];
  drag->setPosition(touchPoint);
  if (drag->boundingBox().intersects(mouthTarget->boundingBox())) giveMedicine();
}

void SurgeryView::giveMedicine() {
  Surgery_hint->HideArrow();
  Sprite* drag = medicineDrags[size_t(chosenMedicine)];
  drag->setPosition(mouthTarget->position());
  drag->runAction(act::scaleTo(kMedicineShrinkTime, 0));
  medicineHeld = false;
  TouchMethod(kMedicineQuiet);
  playEffect("pop_up_open.mp3");
  Surgery_hint->Particle(mouthTarget->position(), 0.2f, false);
  medicinePanel->runAction(act::scaleTo(kMedicineShrinkTime, 0, 0));
  toolButtons[kMedicine]->setOpacity(kInactive);
  toolButtons[kMask]->setOpacity(kActive);
  popDoneSign(kMedicine);
  ToolHint(kMask);
  idleLook(kMedicine);
}

void SurgeryView::moveMask() {
  carry(kMask);
  if (mouthTarget->opacity() == kActive &&
      toolHitBox->boundingBox().intersects(mouthTarget->boundingBox()))
    maskOn();
}

void SurgeryView::maskOn() {
  Surgery_hint->HideArrow();
  mouthTarget->setOpacity(kInactive);
  lips->setVisible(true);
  Sprite* mask = toolSprites[kMask];
  mask->setPosition(kMaskOnMouth);
  maskGauge->runAction(
      act::seq({act::delay(kGaugeDelay), act::progressTo(kGaugeFillTime, 100)}));
  maskHeld = false;
  toolButtons[kMask]->setOpacity(kInactive);
  playEffect("A_Breathing.mp3");
  characterLayer->stopAllActions();
  characterLayer->setScale(1);
  mask->runAction(act::seq({act::delay(kMaskOnTime), act::call([this, mask] {
                              mask->setVisible(false);
                              toolIcons[kMask]->setVisible(true);
                              lips->setVisible(false);
                              characterLayer->runAction(breathe());
                              toolButtons[kSyringe]->setOpacity(kActive);
                              Surgery_hint->Particle(mouthTarget->position(), 0.2f, false);
                              popDoneSign(kMask);
                              ToolHint(kSyringe);
                              idleLook(kMask);
                            })}));
}

void SurgeryView::moveSyringe() {
  carry(kSyringe);
  if (toolHitBox->boundingBox().intersects(chestTarget->boundingBox())) inject();
}

void SurgeryView::inject() {
  Surgery_hint->HideArrow();
  // One injection only: the button is spent at the moment of contact, so the tool set change
  // cannot run twice however quickly the syringe is taken again.
  toolButtons[kSyringe]->setOpacity(kInactive);
  redHead->runAction(
      act::seq({act::delay(kRedHeadFadeDelay), act::fadeTo(kRedHeadFadeTime, 0)}));
  Sprite* syringe = toolSprites[kSyringe];
  syringe->setPosition(kSyringeAtChest);
  syringeHeld = false;
  playEffect("injection_levels11.mp3");
  syringeFill->runAction(
      act::seq({act::delay(kInjectDelay), act::scaleTo(kInjectTime, 0, 1)}));
  syringePlunger->runAction(
      act::seq({act::delay(kInjectDelay), act::moveBy(kInjectTime, {kPlungerTravel, 0})}));
  TouchMethod(kInjectionQuiet);
  syringe->runAction(act::seq({act::delay(kSyringeStay),
                               act::moveBy(kSyringeLeaveTime, kSyringeLeave), act::call([this] {
                                 toolIcons[kSyringe]->setVisible(true);
                                 toolButtons[kSyringe]->setOpacity(kInactive);
                                 toolButtons[kTowel]->setOpacity(kActive);
                                 popDoneSign(kSyringe);
                                 idleLook(kSyringe);
                                 Surgery_hint->Particle(chestTarget->position(), 0.2f, false);
                                 toolSetChange();
                               })}));
}

void SurgeryView::moveTowel() {
  carry(kTowel);
  for (int k = 1; k <= kDirtCount; ++k) {
    Sprite* dirt = eyeDirt[size_t(k)];
    Rect box = dirt->boundingBox();
    bool touched = box.intersects(toolHitBox->boundingBox()) ||
                   box.intersects(toolHitBox2->boundingBox());
    if (!touched || dirt->opacity() == 0) continue;
    Surgery_hint->HideArrow();
    int o = dirt->opacity() - kDirtRubStep;
    towelRubSound();
    if (o <= kDirtGoneAt) {
      dirt->setOpacity(0);
      ++stepCounter;
    } else {
      dirt->setOpacity(uint8_t(o));
    }
    if (stepCounter == kDirtCount) {
      stepCounter = 0;
      toolIcons[kTowel]->setVisible(true);
      toolSprites[kTowel]->setVisible(false);
      idleLook(kTowel);
      popDoneSign(kTowel);
      Surgery_hint->Particle(eyeDirt[1]->position(), 0.2f, false);
      toolButtons[kTowel]->setOpacity(kInactive);
      toolButtons[kDrops]->setOpacity(kActive);
      ToolHint(kDrops);
      towelHeld = false;
      return;
    }
  }
}

void SurgeryView::towelRubSound() {
  // The background's delay is only a timer: the rub sound starts at most once per throttle.
  if (background->numberOfRunningActions() > 0) return;
  playEffect("towel rub.mp3");
  background->runAction(act::delay(kTowelRubThrottle));
}

void SurgeryView::moveDrops() {
  carry(kDrops);
  for (int k = 1; k <= kEyeCount; ++k) {
    Sprite* eye = redEyes[size_t(k)];
    if (eye->opacity() == kActive &&
        toolHitBox->boundingBox().intersects(eye->boundingBox())) {
      // One eye per squeeze: the bottle is let go once it has dropped into one.
      dropsInto(k);
      return;
    }
  }
}

void SurgeryView::dropsInto(int k) {
  Surgery_hint->HideArrow();
  Sprite* bottle = toolSprites[kDrops];
  bottle->setPosition(kBottleOverEye[size_t(k)]);
  redEyes[size_t(k)]->setOpacity(kInactive);
  int first = k == 1 ? 1 : 4;
  for (int d = first; d < first + 3; ++d)
    eyeDrops[size_t(d)]->runAction(
        act::seq({act::delay(kDropDelay[size_t(d)]), act::show(),
                  act::moveBy(kDropFallTime, kDropFall), act::call([] { playEffect("Drop.mp3"); }),
                  act::hide()}));
  bottle->runAction(
      act::seq({act::delay(kBottleStay[size_t(k)]), act::hide(), act::call([this, bottle] {
                  bottle->setTexture(kToolSpriteFiles[kDrops]);
                  toolIcons[kDrops]->setTexture(kToolIconFiles[kDrops]);
                  toolIcons[kDrops]->setVisible(true);
                })}));
  redEyes[size_t(k)]->runAction(
      act::seq({act::delay(kRedEyeFadeDelay), act::fadeTo(kRedEyeFadeTime, 0)}));
  TouchMethod(kDropsQuiet);
  ++stepCounter;
  bottle->runAction(act::seq(
      {act::delay(kSqueezeDelay),
       act::animate({kSqueezeFrames.begin(), kSqueezeFrames.end()}, kSqueezeFrame)}));
  if (stepCounter == kEyeCount) {
    Surgery_hint->HideArrow();
    stepCounter = 0;
    Surgery_hint->Particle(kPuppyBody, kDropsBurstDelay, false);
    doneSigns[kDrops]->runAction(act::seq({act::delay(kDropsDoneDelay), act::call([this] {
                                             popDoneSign(kDrops, [this] {
                                               toolButtons[kDrops]->setOpacity(kInactive);
                                               toolButtons[kScanner]->setOpacity(kActive);
                                               idleLook(kDrops);
                                               ToolHint(kScanner);
                                             });
                                           })}));
  }
  dropsHeld = false;
}

void SurgeryView::moveScanner() {
  carry(kScanner);
  if (toolHitBox->boundingBox().intersects(chestTarget->boundingBox())) scan();
}

void SurgeryView::scan() {
  Surgery_hint->HideArrow();
  Sprite* scanner = toolSprites[kScanner];
  scanner->setPosition(kScannerAtChest);
  scanner->runAction(act::repeat(
      act::seq({act::scaleTo(kScanHalf, kScanLow), act::call([] { playEffect("beep.mp3"); }),
                act::scaleTo(kScanHalf, 1.0f)}),
      kScanPulses));
  scanner->runAction(
      act::seq({act::delay(kScanStay),
                act::moveTo(kScannerBackTime, toolButtons[kScanner]->position()),
                act::call([this] { openBonePuzzle(); })}));
  toolButtons[kScanner]->setOpacity(kInactive);
  scannerHeld = false;
}

void SurgeryView::openBonePuzzle() {
  toolSprites[kScanner]->setVisible(false);
  blackOverlay->runAction(act::seq({act::delay(kShadeDelay), act::fadeTo(kShadeTime, 255)}));
  boneLayer->runAction(act::seq({act::delay(kPuzzleDelay),
                                 act::call([] { playEffect("pop_up_open.mp3"); }),
                                 act::easeBackOut(act::scaleTo(kPuzzleTime, 1.0f))}));
  bonePanel->setVisible(true);
  bonePanel->runAction(
      act::seq({act::delay(kPanelSlideDelay), act::moveTo(kPanelSlideTime, kBonePanelOpen)}));
  for (int i = 1; i <= kBoneCount; ++i)
    boneThumbs[size_t(i)]->runAction(
        act::seq({act::delay(kThumbsDelay), act::scaleTo(kThumbGrowTime[size_t(i)], 1.0f)}));
}

void SurgeryView::moveBone() {
  int i = chosenBone;
  Rect place = placedBones[size_t(i)]->boundingBox();
  Rect square{place.midX(), place.midY(), kBoneSquare, kBoneSquare};
  boneThumbs[size_t(i)]->setPosition(touchPoint);
  if (boneThumbs[size_t(i)]->boundingBox().intersects(square)) placeBone(i);
}

void SurgeryView::placeBone(int i) {
  Sprite* piece = placedBones[size_t(i)];
  boneThumbs[size_t(i)]->setOpacity(0);
  piece->stopAllActions();
  piece->setOpacity(255);
  piece->setVisible(true);
  boneHeld = false;
  ++stepCounter;
  Surgery_hint->Particle(piece->position(), 0.1f, false);
  playEffect("Puzzle Put.mp3");
  if (stepCounter < kBoneCount) return;
  stepCounter = 0;
  doneSigns[kScanner]->runAction(
      act::seq({act::delay(kBonesDoneSignDelay), act::call([this] { popDoneSign(kScanner); })}));
  blackOverlay->runAction(act::seq({act::delay(kShadeOutDelay), act::fadeTo(kShadeOutTime, 0)}));
  boneLayer->runAction(act::seq({act::delay(kPuzzleCloseDelay),
                                 act::scaleTo(kPuzzleCloseTime, 0),
                                 act::call([this] { completion(); })}));
  idleLook(kScanner);
}

void SurgeryView::completion() {
  Surgery_hint->Particle(kCanvasCentre, 1.0f, true);
  Surgery_Setting->levelComplete_Setting();
  for (int n = 4; n <= 6; ++n) shrinkAway(n, kShrinkDelay[size_t(n - 3)]);
}

// --- Touch ended ------------------------------------------------------------------------------

void SurgeryView::putBack(int n) {
  toolIcons[size_t(n)]->setVisible(true);
  toolSprites[size_t(n)]->setVisible(false);
  *heldFlag(n) = false;
  Surgery_hint->HideArrow();
  ToolHint(n);
  idleLook(n);
}

void SurgeryView::onTouchEnded(Touch* t) {
  touchPoint = toLocal(t->location());
  if (medicineHeld) {
    medicines[size_t(chosenMedicine)]->setVisible(true);
    medicineDrags[size_t(chosenMedicine)]->setVisible(false);
    medicineHeld = false;
    Surgery_hint->HideArrow();
  } else if (maskHeld) {
    putBack(kMask);
  } else if (syringeHeld) {
    putBack(kSyringe);
  } else if (towelHeld) {
    putBack(kTowel);
  } else if (dropsHeld) {
    putBack(kDrops);
  } else if (scannerHeld) {
    putBack(kScanner);
  } else if (boneHeld) {
    placedBones[size_t(chosenBone)]->stopAllActions();
    boneThumbs[size_t(chosenBone)]->setPosition(kBoneHomes[size_t(chosenBone)]);
    boneHeld = false;
  }
  logTouch(touchPoint);
}
