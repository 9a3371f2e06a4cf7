/*
 * Builds the surgery stage and runs its seven touch-driven steps, from the medicine to the bone
 * puzzle. The constructor creates the nodes up front, and the step table names the handlers for a
 * touch's beginning, moves and end. A press sets a held flag, moves carry the tool with an
 * invisible hit box, and meeting the target clears the flag, starts the timed actions and leads,
 * at once or later, to steps.finish(). The table's last column then prepares what comes next.
 * Opacity doubles as state: 255 means usable, anything lower waiting or spent.
 */
#include "activities/surgery/surgery_view.h"

#include <string>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/render/clipping_node.h"
#include "engine/render/progress_timer.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace surgery;

namespace {

// Joins a numbered picture name: ("CV_Medicen", 2) gives "CV_Medicen2.png".
std::string numbered(const char* prefix, int n, const char* suffix = ".png") {
  return prefix + std::to_string(n) + suffix;
}

// One breath takes 2 s: 1 s down to 0.98 and 1 s back to full size. It repeats until maskOn stops
// the layer's actions, and maskDone starts a new one.
Action* breathe() {
  return act::forever(
      act::seq({act::scaleTo(kBreathHalf, kBreathScale), act::scaleTo(kBreathHalf, 1.0f)}));
}

}  // namespace

// Row order is play order: rows 1 to 6 match the Tool numbers, and row 7 is the puzzle that the
// scan opens. The towel has no last entry because towelMoved does its closing work itself before
// it calls steps.finish().
std::span<const kit::Step<SurgeryView>> SurgeryView::stepTable() {
  using V = SurgeryView;
  // Static storage keeps the rows alive after the return, since the span only points at them.
  static constexpr kit::Step<V> kSteps[] = {
      {"medicine", &V::medicineBegan, &V::medicineMoved, &V::medicineEnded, &V::medicineDone},
      {"breathing mask", &V::pressAt, &V::maskMoved, &V::toolEnded, &V::maskDone},
      {"injection", &V::pressAt, &V::syringeMoved, &V::toolEnded, &V::injectionDone},
      {"towel", &V::pressAt, &V::towelMoved, &V::toolEnded, nullptr},
      {"eye drops", &V::pressAt, &V::dropsMoved, &V::toolEnded, &V::dropsDone},
      {"x-ray scan", &V::pressAt, &V::scannerMoved, &V::toolEnded, &V::openBonePuzzle},
      {"bone puzzle", &V::boneBegan, &V::boneMoved, &V::boneEnded, &V::bonesDone},
  };
  return kSteps;
}

Scene* SurgeryView::createScene() { return makeScene<SurgeryView>(); }

SurgeryView::SurgeryView() : kit::Activity("SurgeryView", {&Surgery_hint, &Surgery_Setting}) {
  useSteps(steps);
  background = createSprite(this, "Surgery_BG.png", kCanvasCentre, 1, 1, 0);
  // The character comes before the tools: buildTools hangs the eye dirt on characterLayer and
  // hands xrayClip its stencil, so both must exist by then.
  buildCharacter();
  buildTools();
  buildBonePuzzle();
  finishBuilding();
}

// --- Building the stage -----------------------------------------------------------------------

void SurgeryView::buildCharacter() {
  characterLayer = Layer::create();
  addChild(characterLayer, 1);
  characterLayer->setPosition(kCharacterStart);
  // Rise and breath can run side by side because one changes the position and the other the scale.
  // The rise lasts from 0.7 s to 1.4 s, and its back easing overshoots a little before settling.
  characterLayer->runAction(
      act::seq({act::delay(kRiseDelay), act::easeBackOut(act::moveTo(kRiseTime, kCharacterAt))}));
  // Scaling from the bottom centre keeps the puppy's lower edge still while it breathes.
  characterLayer->setAnchorPoint({0.5f, 0.0f});
  characterLayer->runAction(breathe());
  for (size_t p = 0; p < kPuppyParts.size(); ++p) {
    Sprite* s = createSprite(characterLayer, kPuppyParts[p].file, kPuppyParts[p].at, 1, 1, 0);
    // Picks the red eyes out of the parts by index: part 3 becomes redEyes[1] and part 4
    // redEyes[2]. Reordering kPuppyParts therefore means updating kRedEyePart too.
    for (int e = 1; e <= kEyeCount; ++e)
      if (kRedEyePart[size_t(e)] == int(p)) redEyes[size_t(e)] = s;
  }

  // The lips belong to the view, not to characterLayer, and their z of 21 is one above the held
  // tools' 20, so they are drawn over the mask.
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
  tray.build(this, hint(), kLook, kSlots, kTools);
  tray.ready(kMedicine);
  tray.arriveGroup(1, kFirstGroupDelay, kFirstGroupGap, kit::OnLanding::Point);

  // A vertical scale of 0 keeps the panel, and the medicines inside it, collapsed until the
  // medicine button is pressed.
  medicinePanel = createSprite(this, "CV_SidePanel.png", kMedicinePanelAt, 1, 0, 2);
  for (int i = 1; i <= kMedicineCount; ++i) {
    std::string file = numbered("CV_Medicen", i);
    medicines[size_t(i)] = createSprite(medicinePanel, file, medicineAt(i), 1, 1, 1);
    // Each medicine has a second sprite in the view itself. It can follow the finger in layer
    // coordinates at the held tools' z, while the one in the panel keeps its place for a medicine
    // that is let go too early.
    medicineDrags[size_t(i)] = createSprite(this, file, {0, 0}, 1, 1, kToolSpriteZ);
    medicineDrags[size_t(i)]->setVisible(false);
  }

  // These sprites are never shown; only their bounding boxes matter. carry() moves them along with
  // the finger, and the move handlers test them against the targets.
  toolHitBox = createSprite(this, "CloseNormal.png", {0, 0}, 1, 1, kToolSpriteZ);
  toolHitBox->setVisible(false);
  toolHitBox2 = createSprite(this, "CloseNormal.png", {0, 0}, 1, 1, kToolSpriteZ);
  toolHitBox2->setVisible(false);

  Sprite* mask = tray.held(kMask);
  maskGaugeBack = createSprite(mask, "CV_UseTool7_1.png", kMaskGaugeAt, 1, 1, 1);
  maskGauge = ProgressTimer::create(Sprite::create("CV_UseTool7_2.png"));
  // The gauge grows from its left end and in width only.
  maskGauge->setMidpoint({0, 0.5f});
  maskGauge->setBarChangeRate({1, 0});
  maskGauge->setPosition(kMaskGaugeAt);
  maskGauge->setPercentage(0);
  mask->addChild(maskGauge, 1);

  Sprite* syringe = tray.held(kSyringe);
  syringeFill = createSprite(syringe, "CV_UseTool10_1.png", kSyringeFillAt, 1, 1, -1);
  // With the anchor on the left edge, shrinking the width to 0 in inject() draws the liquid's
  // right end to the left, the same way the plunger travels.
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
    // Drops 1 to 3 start at eye 1 and drops 4 to 6 at eye 2; dropsInto relies on the same split.
    Vec2 at = kDropStart[d <= 3 ? 1 : 2];
    eyeDrops[size_t(d)] = createSprite(this, "CV_EyeDrop.png", at, kDropScale, kDropScale, kDropZ);
    eyeDrops[size_t(d)]->setVisible(false);
  }

  Sprite* scanner = tray.held(kScanner);
  scannerWindow = createSprite(scanner, "Surgery_UseTool7_1.png", kScannerWindowAt, 1, 1, -1);
  scannerWindow->setOpacity(kScannerWindowOpacity);
  // The stencil is the very sprite the finger drags, so the visible part of the X-ray picture
  // moves with it and needs no update of its own.
  xrayClip->setStencil(scanner);
}

void SurgeryView::buildBonePuzzle() {
  boneLayer = Layer::create();
  // Scale 0 hides the whole puzzle and leaves its pieces nothing to hit until openBonePuzzle grows
  // the layer.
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
  // Buttons 1 to 3 stay at their slots after they have shrunk away, so the arrow always points
  // at tool n's slot.
  tray.pointAt(n);
}

// Points the arrow at the place where tool n is used, whereas ToolHint points at its button. For
// the drops it takes the first eye still at 255 and aims 30 points above it: eye 1 at (483, 307)
// gives (483, 337). With both eyes treated the arrow is left as it is. The medicine has no case
// because medicineBegan sets that arrow.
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
  hint()->ArrowHint(at, 0, 0, 0.8f, -1);
}

// Undoes the changes pressAt made to the button and its icon. The tool table starts at 0, hence n
// - 1.
void SurgeryView::idleLook(int n) {
  tray.button(n)->setTexture(kLook.button);
  tray.icon(n)->setTexture(kTools[size_t(n - 1)].icon);
  tray.icon(n)->setVisible(true);
}

// Both axes are tested because the panel starts at scale (1, 0) but is closed to (0, 0).
bool SurgeryView::medicinePanelOpen() const {
  return medicinePanel->scaleX() > 0 && medicinePanel->scaleY() > 0;
}

// The medicine has no flag here, as it is tracked by medicineHeld. Callers must therefore not
// dereference the result for tool 1: pressAt returns before that point, and toolEnded passes on
// only what heldTool() found.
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

// The array must list the flags in the order of the Tool enum from kMask to kScanner, since n -
// kMask is the index. The result is 0 when none is held.
int SurgeryView::heldTool() const {
  const bool held[] = {maskHeld, syringeHeld, towelHeld, dropsHeld, scannerHeld};
  for (int n = kMask; n <= kScanner; ++n)
    if (held[n - kMask]) return n;
  return 0;
}

// --- Touches ----------------------------------------------------------------------------------

// A tap on a usable tool button (a button shrunk away has an empty box, so a tap at its slot
// reaches only the one shown there now).
void SurgeryView::pressAt(Vec2 p) {
  int n = tray.toolAt(p);
  if (n == 0) return;
  tray.press(n);
  if (n == kMedicine) {
    medicinePanel->runAction(act::scaleTo(kPanelOpenTime, 1, 1));
    Sprite* first = medicines[1];
    first->stopAllActions();
    first->runAction(act::forever(
        act::seq({act::scaleTo(kPulseHalf, kPulseLow), act::scaleTo(kPulseHalf, 1.0f)})));
    tray.icon(n)->setTexture(kMedicineIconInUse);
    return;
  }
  *heldFlag(n) = true;
  ShowHint(n);
  tray.icon(n)->setVisible(false);
}

// Moves the tool and its hit box together. The offset puts the box on the working part of the
// picture: with the mask and the finger at (600, 230), the box is centred at (550, 230), close to
// the mouth target at (542, 226).
void SurgeryView::carry(int n, Vec2 p) {
  tray.follow(n, p);
  toolHitBox->setPosition(p + kHitBoxOffset[size_t(n)]);
  if (n == kTowel) toolHitBox2->setPosition(p + kTowelSecondHitBoxOffset);
}

// Contact with a target clears the held flag, so heldTool() gives 0 when the finger then lifts,
// and the settled tool is not pulled back into its button.
void SurgeryView::toolEnded(Vec2) {
  int n = heldTool();
  if (n == 0) return;
  // Let go short of its target: the tool goes back into its button, still usable.
  tray.putBack(n);
  *heldFlag(n) = false;
  hint()->HideArrow();
  ToolHint(n);
  idleLook(n);
}

// --- 1. Medicine ------------------------------------------------------------------------------

void SurgeryView::medicineBegan(Vec2 p) {
  pressAt(p);
  // Nothing in the collapsed panel can be hit (and its space has no inverse then).
  if (!medicinePanelOpen()) return;
  // The medicines' boxes are in the panel's space, so the touch is converted to it; p itself only
  // serves the dragged sprite in the view.
  Vec2 inPanel = medicinePanel->toLocal(touchWorld());
  for (int i = 1; i <= kMedicineCount; ++i) {
    Sprite* m = medicines[size_t(i)];
    if (m->opacity() != kActive || !m->boundingBox().contains(inPanel)) continue;
    Tap_Sound();
    // Only medicine 1 pulses as an invitation, so it is stopped whichever medicine was chosen.
    medicines[1]->stopAllActions();
    m->setVisible(false);
    medicineDrags[size_t(i)]->setVisible(true);
    medicineDrags[size_t(i)]->setPosition(p);
    medicineHeld = true;
    chosenMedicine = i;
    hint()->ArrowHint(mouthTarget->position(), 0, 0, 0.8f, -1);
    return;
  }
}

void SurgeryView::medicineMoved(Vec2 p) {
  if (!medicineHeld) return;
  Sprite* drag = medicineDrags[size_t(chosenMedicine)];
  drag->setPosition(p);
  if (drag->boundingBox().intersects(mouthTarget->boundingBox())) giveMedicine();
}

// Runs its body only when the mouth was not reached, because giveMedicine clears medicineHeld. The
// medicine reappears in the panel, which stays open for another try.
void SurgeryView::medicineEnded(Vec2) {
  if (!medicineHeld) return;
  medicines[size_t(chosenMedicine)]->setVisible(true);
  medicineDrags[size_t(chosenMedicine)]->setVisible(false);
  medicineHeld = false;
  hint()->HideArrow();
}

// The step finishes at once, while the medicine and the panel are still shrinking for 0.3 s
// through actions on their own nodes.
void SurgeryView::giveMedicine() {
  hint()->HideArrow();
  Sprite* drag = medicineDrags[size_t(chosenMedicine)];
  drag->setPosition(mouthTarget->position());
  drag->runAction(act::scaleTo(kMedicineShrinkTime, 0));
  medicineHeld = false;
  TouchMethod(kMedicineQuiet);
  playEffect("pop_up_open.mp3");
  hint()->Particle(mouthTarget->position(), 0.2f, false);
  medicinePanel->runAction(act::scaleTo(kMedicineShrinkTime, 0, 0));
  steps.finish();
}

void SurgeryView::medicineDone() {
  tray.ready(kMask);
  tray.finish(kMedicine);
  ToolHint(kMask);
  idleLook(kMedicine);
}

// --- 2. Breathing mask ------------------------------------------------------------------------

void SurgeryView::maskMoved(Vec2 p) {
  if (!maskHeld) return;
  carry(kMask, p);
  if (mouthTarget->opacity() == kActive &&
      toolHitBox->boundingBox().intersects(mouthTarget->boundingBox()))
    maskOn();
}

void SurgeryView::maskOn() {
  hint()->HideArrow();
  // The mouth takes the mask once.
  mouthTarget->setOpacity(kInactive);
  lips->setVisible(true);
  Sprite* mask = tray.held(kMask);
  mask->setPosition(kMaskOnMouth);
  // The gauge is full after 0.2 + 5.5 = 5.7 s, just before the mask comes off at 6 s. Changing one
  // of these times means checking the other.
  maskGauge->runAction(act::seq({act::delay(kGaugeDelay), act::progressTo(kGaugeFillTime, 100)}));
  maskHeld = false;
  tray.retire(kMask);
  playEffect("A_Breathing.mp3");
  // The puppy holds still under the mask.
  characterLayer->stopAllActions();
  // The breath may have been stopped halfway, so the scale is set back to full size.
  characterLayer->setScale(1);
  mask->runAction(act::seq({act::delay(kMaskOnTime), act::call([this] { steps.finish(); })}));
}

void SurgeryView::maskDone() {
  tray.held(kMask)->setVisible(false);
  tray.icon(kMask)->setVisible(true);
  lips->setVisible(false);
  characterLayer->runAction(breathe());
  tray.ready(kSyringe);
  hint()->Particle(mouthTarget->position(), 0.2f, false);
  tray.finish(kMask);
  ToolHint(kSyringe);
  idleLook(kMask);
}

// --- 3. Injection -----------------------------------------------------------------------------

void SurgeryView::syringeMoved(Vec2 p) {
  if (!syringeHeld) return;
  carry(kSyringe, p);
  if (toolHitBox->boundingBox().intersects(chestTarget->boundingBox())) inject();
}

// The liquid and plunger are done after 0.2 + 2.0 = 2.2 s. The syringe stays until 3 s, leaves to
// the right in 0.8 s, and the step finishes at 3.8 s.
void SurgeryView::inject() {
  hint()->HideArrow();
  // One injection only: the button is spent at the moment of contact, so taking the syringe
  // again before it has left can neither inject twice nor run the tool set change twice.
  tray.retire(kSyringe);
  redHead->runAction(act::seq({act::delay(kRedHeadFadeDelay), act::fadeTo(kRedHeadFadeTime, 0)}));
  Sprite* syringe = tray.held(kSyringe);
  syringe->setPosition(kSyringeAtChest);
  syringeHeld = false;
  playEffect("injection_levels11.mp3");
  syringeFill->runAction(act::seq({act::delay(kInjectDelay), act::scaleTo(kInjectTime, 0, 1)}));
  syringePlunger->runAction(
      act::seq({act::delay(kInjectDelay), act::moveBy(kInjectTime, {kPlungerTravel, 0})}));
  TouchMethod(kInjectionQuiet);
  syringe->runAction(
      act::seq({act::delay(kSyringeStay), act::moveBy(kSyringeLeaveTime, kSyringeLeave),
                act::call([this] { steps.finish(); })}));
}

void SurgeryView::injectionDone() {
  tray.icon(kSyringe)->setVisible(true);
  tray.ready(kTowel);
  tray.finish(kSyringe);
  idleLook(kSyringe);
  hint()->Particle(chestTarget->position(), 0.2f, false);
  // The tool set change: the first three shrink away at their slots, the next three take them.
  tray.leaveGroup(1, kLeaveDelay, kLeaveGap, kLeaveTime);
  // The old buttons have gone by 0.3 + 2 * 0.2 + 0.5 = 1.2 s, and the new ones start at 1.3, 1.5
  // and 1.7 s, so no slot is shared. The callback copies n because it runs after the loop has
  // ended.
  for (int n = kTowel; n <= kScanner; ++n)
    tray.arrive(n, kSecondGroupDelay + kSecondGroupGap * float(n - kTowel), [this, n] {
      if (n == kTowel) ShowHint(kTowel);
    });
}

// --- 4. Towel ---------------------------------------------------------------------------------

void SurgeryView::towelMoved(Vec2 p) {
  if (!towelHeld) return;
  carry(kTowel, p);
  Rect box1 = toolHitBox->boundingBox(), box2 = toolHitBox2->boundingBox();
  for (int k = 1; k <= kDirtCount; ++k) {
    Sprite* dirt = eyeDirt[size_t(k)];
    // The dirt's box is in characterLayer's space and the hit boxes are in the view's. Comparing
    // them directly relies on that layer resting near the origin, at (5, 5), and at nearly full
    // scale.
    Rect box = dirt->boundingBox();
    // Both hit boxes on one spot count as one rub.
    if (dirt->opacity() == 0 || !(box.intersects(box1) || box.intersects(box2))) continue;
    hint()->HideArrow();
    // A spot that starts at 255 disappears on its 122nd rub, when 255 - 2 * 122 = 11 reaches the
    // threshold. Setting it to 0 also makes the test above skip it, so it is counted once.
    int o = dirt->opacity() - kDirtRubStep;
    tray.rubSound(kTowel, background);
    if (o <= kDirtGoneAt) {
      dirt->setOpacity(0);
      ++steps.counter;
    } else {
      dirt->setOpacity(uint8_t(o));
    }
    if (steps.counter < kDirtCount) continue;
    tray.held(kTowel)->setVisible(false);
    tray.finish(kTowel);
    idleLook(kTowel);
    hint()->Particle(eyeDirt[1]->position(), 0.2f, false);
    tray.ready(kDrops);
    ToolHint(kDrops);
    towelHeld = false;
    steps.finish();
    return;
  }
}

// --- 5. Eye drops -----------------------------------------------------------------------------

void SurgeryView::dropsMoved(Vec2 p) {
  if (!dropsHeld) return;
  carry(kDrops, p);
  for (int k = 1; k <= kEyeCount; ++k) {
    Sprite* eye = redEyes[size_t(k)];
    if (eye->opacity() == kActive && toolHitBox->boundingBox().intersects(eye->boundingBox()))
      dropsInto(k);
  }
}

// Treats eye k with its own three drops. For eye 2 the last drop lands at 1.8 + 0.7 = 2.5 s,
// before the bottle hides at 3 s; for eye 1 it lands at 1.6 s, before 2.6 s. An eye is treated
// once, so the drops need not return to their start.
void SurgeryView::dropsInto(int k) {
  hint()->HideArrow();
  Sprite* bottle = tray.held(kDrops);
  bottle->setPosition(kBottleOverEye[size_t(k)]);
  // Going from 255 to 254 can't be seen, but it fails the kActive tests in dropsMoved and
  // ShowHint, so the eye is spent at once and not only when its fade begins 0.6 s later.
  redEyes[size_t(k)]->setOpacity(kInactive);
  int first = k == 1 ? 1 : 4;
  for (int d = first; d < first + 3; ++d)
    eyeDrops[size_t(d)]->runAction(act::seq(
        {act::delay(kDropDelay[size_t(d)]), act::show(), act::moveBy(kDropFallTime, kDropFall),
         act::call([] { playEffect("Drop.mp3"); }), act::hide()}));
  // The squeeze animation changes the bottle's texture, so the normal picture is restored once the
  // bottle is hidden, ready for the other eye.
  bottle->runAction(
      act::seq({act::delay(kBottleStay[size_t(k)]), act::hide(), act::call([this, bottle] {
                  bottle->setTexture(kTools[kDrops - 1].held);
                  tray.icon(kDrops)->setTexture(kTools[kDrops - 1].icon);
                  tray.icon(kDrops)->setVisible(true);
                })}));
  redEyes[size_t(k)]->runAction(
      act::seq({act::delay(kRedEyeFadeDelay), act::fadeTo(kRedEyeFadeTime, 0)}));
  TouchMethod(kDropsQuiet);
  ++steps.counter;
  bottle->runAction(
      act::seq({act::delay(kSqueezeDelay),
                act::animate({kSqueezeFrames.begin(), kSqueezeFrames.end()}, kSqueezeFrame)}));
  // After the second eye, the delay and the pop add up to 2.3 + 0.3 + 0.5 + 0.2 + 0.2 = 3.5 s
  // before the step finishes, by which time the bottle has been hidden.
  if (steps.counter == kEyeCount) {
    hint()->HideArrow();
    steps.counter = 0;
    hint()->Particle(kPuppyBody, kDropsBurstDelay, false);
    // The badge pops after 2.3 s; the button stays usable, with its look, until the pop is over.
    tray.badge(kDrops)->runAction(
        act::seq({act::delay(kDropsDoneDelay), act::scaleTo(0.3f, 1.0f), act::rotateBy(0.5f, 360),
                  act::scaleTo(0.2f, 1.1f), act::scaleTo(0.2f, 1.0f),
                  act::call([this] { steps.finish(); })}));
  }
  dropsHeld = false;
}

void SurgeryView::dropsDone() {
  // A bottle taken again meanwhile stays spent when it is let go.
  tray.retire(kDrops);
  tray.ready(kScanner);
  idleLook(kDrops);
  ToolHint(kScanner);
}

// --- 6. X-ray scan and the bone puzzle --------------------------------------------------------

void SurgeryView::scannerMoved(Vec2 p) {
  if (!scannerHeld) return;
  // The X-ray picture shows through the scanner wherever it covers the puppy.
  carry(kScanner, p);
  if (toolHitBox->boundingBox().intersects(chestTarget->boundingBox())) scan();
}

// The three pulses last 3 * 0.6 = 1.8 s and change only the scale, so they can share the sprite
// with the second action, which waits 3 s, moves back to the button in 0.5 s and then finishes the
// step.
void SurgeryView::scan() {
  hint()->HideArrow();
  Sprite* scanner = tray.held(kScanner);
  scanner->setPosition(kScannerAtChest);
  scanner->runAction(act::repeat(
      act::seq({act::scaleTo(kScanHalf, kScanLow), act::call([] { playEffect("beep.mp3"); }),
                act::scaleTo(kScanHalf, 1.0f)}),
      kScanPulses));
  scanner->runAction(act::seq({act::delay(kScanStay),
                               act::moveTo(kScannerBackTime, tray.button(kScanner)->position()),
                               act::call([this] { steps.finish(); })}));
  tray.retire(kScanner);
  scannerHeld = false;
}

// The opening is staged by delays counted from the same moment: shade at 0.2 s, puzzle at 0.3 s,
// panel at 1.0 s, pieces at 1.4 s. The pieces start together but take 0.1 to 0.5 s, so they reach
// full size one after another, the last at 1.9 s.
void SurgeryView::openBonePuzzle() {
  tray.held(kScanner)->setVisible(false);
  blackOverlay->runAction(act::seq({act::delay(kShadeDelay), act::fadeTo(kShadeTime, 255)}));
  boneLayer->runAction(
      act::seq({act::delay(kPuzzleDelay), act::call([] { playEffect("pop_up_open.mp3"); }),
                act::easeBackOut(act::scaleTo(kPuzzleTime, 1.0f))}));
  bonePanel->setVisible(true);
  bonePanel->runAction(
      act::seq({act::delay(kPanelSlideDelay), act::moveTo(kPanelSlideTime, kBonePanelOpen)}));
  for (int i = 1; i <= kBoneCount; ++i)
    boneThumbs[size_t(i)]->runAction(
        act::seq({act::delay(kThumbsDelay), act::scaleTo(kThumbGrowTime[size_t(i)], 1.0f)}));
}

void SurgeryView::boneBegan(Vec2 p) {
  for (int i = 1; i <= kBoneCount; ++i) {
    Sprite* b = boneThumbs[size_t(i)];
    // Placed pieces have opacity 0 and are skipped. The layer point can be tested directly because
    // boneLayer, once open, is at scale 1 and was never moved.
    if (b->opacity() != kActive || !b->boundingBox().contains(p)) continue;
    Tap_Sound();
    boneHeld = true;
    chosenBone = i;
    // Its place on the skeleton flashes faintly.
    Sprite* place = placedBones[size_t(i)];
    place->setOpacity(kBoneHintOpacity);
    place->runAction(act::blink(kBoneHintTime, kBoneHintBlinks));
    return;
  }
}

void SurgeryView::boneMoved(Vec2 p) {
  if (!boneHeld) return;
  int i = chosenBone;
  Rect place = placedBones[size_t(i)]->boundingBox();
  // Bone 1's place is centred at (492, 234), so its square reaches from there to (572, 314). The
  // box is usable even while the blink hides the sprite.
  Rect square{place.midX(), place.midY(), kBoneSquare, kBoneSquare};
  boneThumbs[size_t(i)]->setPosition(p);
  if (boneThumbs[size_t(i)]->boundingBox().intersects(square)) placeBone(i);
}

// Reached with boneHeld set only if the piece missed its place. It goes home at full opacity, so
// it can be picked again.
void SurgeryView::boneEnded(Vec2) {
  if (!boneHeld) return;
  placedBones[size_t(chosenBone)]->stopAllActions();
  boneThumbs[size_t(chosenBone)]->setPosition(kBoneHomes[size_t(chosenBone)]);
  boneHeld = false;
}

void SurgeryView::placeBone(int i) {
  Sprite* piece = placedBones[size_t(i)];
  // The thumbnail stays where it was dropped, invisible, and can no longer be picked.
  boneThumbs[size_t(i)]->setOpacity(0);
  // The blink has to stop before the piece is shown, or it would go on switching its visibility.
  piece->stopAllActions();
  piece->setOpacity(255);
  piece->setVisible(true);
  boneHeld = false;
  ++steps.counter;
  hint()->Particle(piece->position(), 0.1f, false);
  playEffect("Puzzle Put.mp3");
  if (steps.counter == kBoneCount) steps.finish();
}

void SurgeryView::bonesDone() {
  // The badge only serves as a timer here. It fires at 2.3 s, after completion() has run at 1.5 +
  // 0.2 = 1.7 s, but before the scanner's button starts to shrink at 1.7 + 0.3 + 2 * 0.2 = 2.4 s.
  tray.badge(kScanner)->runAction(
      act::seq({act::delay(kBonesDoneSignDelay), act::call([this] { tray.finish(kScanner); })}));
  blackOverlay->runAction(act::seq({act::delay(kShadeOutDelay), act::fadeTo(kShadeOutTime, 0)}));
  boneLayer->runAction(act::seq({act::delay(kPuzzleCloseDelay), act::scaleTo(kPuzzleCloseTime, 0),
                                 act::call([this] { completion(); })}));
  idleLook(kScanner);
}

void SurgeryView::completion() {
  complete(1.0f);
  tray.leaveGroup(2, kLeaveDelay, kLeaveGap, kLeaveTime);
}
