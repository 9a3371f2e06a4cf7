/*
 * Runs a touch-driven scene as eight steps in a fixed order: four that clean and repair the dog
 * house, then four that decorate it. Each step has a row in one table naming its touch handlers
 * and its ending; the handlers add to steps.counter, call steps.finish() at the target, and the
 * ending goes through finishStep, which readies the next button. A sprite's opacity doubles as
 * state: pieces, tools and repair spots respond only at kEnabled, and dirt spots record in it how
 * far they are cleaned. The order in which nodes are created matters, since siblings of equal
 * z-order draw in that order.
 */
#include "activities/doghouse/doghouse_view.h"

#include <functional>
#include <string>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "kit/hand_indication.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace doghouse;

namespace {

constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";
// Sprites made from this picture are hidden as soon as they are created; only their bounding
// boxes, and for the repair spots their opacity, are used.
constexpr const char* kHitBox = "CloseNormal.png";
// The splashes' fade-in, told apart from their drip.
constexpr int kSplashFadeTag = 1;

std::string numbered(const char* prefix, int n, const char* suffix = ".png") {
  return prefix + std::to_string(n) + suffix;
}
std::string twoNumbers(const char* prefix, int a, int b) {
  return prefix + std::to_string(a) + "_" + std::to_string(b) + ".png";
}
// List 2, item 3 gives "DH_UseItem2_3.png".
std::string usedItemFile(int list, int item) { return twoNumbers("DH_UseItem", list, item); }

// A tool starts here, sideways from its resting place, and the pipe and the repair tool come back
// here when their step ends.
Vec2 parked(int tool) { return kToolRest[size_t(tool)] + Vec2(kToolParkDx, 0); }

// The towel and the repair tool pulse while they wait to be taken; the pipe breathes slowly.
Action* toolPulse() {
  // This never ends by itself, so the handlers that pick a tool up stop its actions first. A
  // release starts a fresh pulse.
  return act::forever(
      act::seq({act::scaleTo(kToolPulseHalf, kToolPulse), act::scaleTo(kToolPulseHalf, 1.0f)}));
}
Action* pipeBreathe() {
  return act::forever(act::seq(
      {act::scaleTo(kPipeBreatheHalf, kPipeBreathe), act::scaleTo(kPipeBreatheHalf, 1.0f)}));
}

}  // namespace

Scene* DogHouseView::createScene() { return makeScene<DogHouseView>(); }

// The stage is built before the steps are put to use, because the step handlers use the sprites
// without checking for null.
DogHouseView::DogHouseView() : kit::Activity("DogHouseView", {&DH_Hint, &DogHouse_Setting}) {
  buildStage();
  useSteps(steps);
  finishBuilding();
}

// Row order is step order: row 0 is step 1, and finishStep, chooseTool and confirmList rely on
// that match. The decoration rows have no move or up handler, since thumbnails and the done button
// handle their own touches.
std::span<const kit::Step<DogHouseView>> DogHouseView::stepTable() {
  using V = DogHouseView;
  // Static, because the returned span only points at the rows and is used long after this call.
  static constexpr kit::Step<V> kSteps[] = {
      {"rubbish", &V::rubbishDown, &V::rubbishMoved, &V::rubbishUp, &V::rubbishDone},
      {"wash", &V::washDown, &V::washMoved, &V::washUp, &V::washDone},
      {"wipe", &V::wipeDown, &V::wipeMoved, &V::wipeUp, &V::wipeDone},
      {"repair", &V::repairDown, &V::repairMoved, &V::repairUp, &V::repairDone},
      {"decoration 1", &V::chooseToolAt, nullptr, nullptr, &V::decorationDone},
      {"decoration 2", &V::chooseToolAt, nullptr, nullptr, &V::decorationDone},
      {"decoration 3", &V::chooseToolAt, nullptr, nullptr, &V::decorationDone},
      {"decoration 4", &V::chooseToolAt, nullptr, nullptr, &V::decorationDone},
  };
  return kSteps;
}

// --- Building the stage -----------------------------------------------------------------------

void DogHouseView::buildStage() {
  backdrop = createSprite(this, "DH_BG2.png", kCanvasCentre, 1, 1, 0);
  tree = createSprite(this, "DH_Tree.png", kTreeAt, 1, 1, 0);
  // Anchored at the middle of its bottom edge, the tree swings about its foot instead of its
  // centre.
  tree->setAnchorPoint({0.5f, 0.0f});
  // The four legs go right, upright, left, upright, so each round ends at angle 0 and the next one
  // starts without a jump.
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

  // With equal z-orders a higher number at first lies on top, which agrees with rubbishDown
  // holding the highest-numbered piece under the finger.
  for (int t = 1; t <= kRubbishCount; ++t)
    rubbish[size_t(t)] =
        createSprite(this, numbered("DH_DustbinItem", t), kRubbishHomes[size_t(t)], 1, 1, 0);
  for (int d = 1; d <= kDirtCount; ++d)
    dirtSpots[size_t(d)] =
        createSprite(this, numbered("DH_TowelDirt", d), kDirtSpots[size_t(d)], 1, 1, kDirtZ);
  houseVel = createSprite(this, kHouseVelPictures[1], kHouseVelAt, 1, 1, 1);

  // The vertical scale of 0 keeps the panel flat and unseen until openList springs it open; its
  // lists and done button are children and scale with it.
  itemPanel = createSprite(this, "DressupPanel.png", kPanelAt, 1, 0, 0);

  tray.build(this, hint(), kLook, kSlots, kTools);
  // Only the first step's button becomes usable here; finishStep readies the others one at a time.
  tray.ready(kRubbish);
  tray.arriveGroup(1, kGroupArrival, kGroupGap, kit::OnLanding::Point);

  buildPanel();
  buildTools();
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
    // Each list waits at its bottom while hidden, so that opening it can run the content up to the
    // top.
    list->scrollToBottom(kListToBottom, true);
    itemLists[size_t(c)] = list;
    for (int j = 1; j <= kThumbCount; ++j) {
      auto* thumb = Button::create(twoNumbers("DH_DecorateThumb", c, j), "", "");
      thumb->setScale(1);
      // Rows count down from the list's top value: thumbnail 1 lies one spacing below it,
      // thumbnail 3 three spacings below.
      thumb->setPosition(kThumbX[size_t(c)],
                         float(kListTopY[size_t(c)] - kListSpacing[size_t(c)] * j));
      thumb->setZoomOnPress(false);
      // The tag holds only the item number, which repeats in every list; the list itself is found
      // through listOf, so each thumbnail must also be stored in itemThumbs.
      thumb->setTag(j);
      thumb->setTouchHandler([this](Button* b, TouchPhase p) { OnButtonClickSideTool(b, p); });
      list->addChild(thumb);
      itemThumbs[size_t(c)][size_t(j)] = thumb;
    }
  }
}

void DogHouseView::buildTools() {
  pipe = createSprite(this, "DH_Tool1.png", parked(kPipe), 1, 1, kToolZ);
  towel = createSprite(this, "DH_Tool2.png", parked(kTowel), 1, 1, kToolZ);
  tool3 = createSprite(this, "DH_Tool3.png", parked(kRepairTool), 1, 1, kToolZ);

  // As a child of the pipe the water follows it without being moved separately, and z-order -1
  // draws it behind the pipe. It stays stopped until washDown restarts it.
  water = ParticleSystem::create("PipeWaterParticle.plist");
  water->setScale(1);
  water->setPosition(kNozzle);
  water->stopSystem();
  pipe->addChild(water, -1);

  for (int s = 1; s <= 2; ++s) {
    Sprite* splash =
        createSprite(this, numbered("DH_WaterSplash", s), kSplashes[size_t(s)], 1, 1, 1);
    // The drip below runs from the start but is invisible at opacity 0; washMoved only has to fade
    // it in.
    splash->setOpacity(0);
    // The splash returns to its starting height while hidden, so each round adds up to no movement
    // and it never drifts. Hiding works on visibility, which leaves opacity free for the fade.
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
  // Only the first spot responds at the start; repairMoved wakes the second, which forces the
  // order of the two repairs.
  tool3Spots[1]->setOpacity(kEnabled);

  // One box shared by the water, the towel and the repair tool. Each move handler sets both its
  // place and its scale, because the previous tool may have left another scale behind.
  toolHitBox = createSprite(this, kHitBox, {0, 0}, 1, 1, 6);
  toolHitBox->setVisible(false);

  panelDoneButton = Button::create("SV_PanelDone.png", "", "");
  panelDoneButton->setScale(1);
  panelDoneButton->setPosition(kPanelDoneAt);
  panelDoneButton->setVisible(false);
  panelDoneButton->setClickHandler([this](Button*) { confirmList(); });
  itemPanel->addChild(panelDoneButton, 1);
}

// --- Tool buttons -----------------------------------------------------------------------------

void DogHouseView::comeToRest(Sprite* tool, int number) {
  // This runs alongside the pulse or breathing started by chooseTool. Picking the tool up stops
  // both, even on the way in, and a later release puts it straight at its resting place.
  tool->runAction(
      act::seq({act::delay(kToolArriveDelay), act::moveTo(kToolArrive, kToolRest[size_t(number)]),
                act::call([] { playEffect(kEntrySound); })}));
}

void DogHouseView::chooseToolAt(Vec2 p) {
  // Steps are numbered from 1, so 0 can stand for no usable button under the finger.
  if (int step = tray.toolAt(p)) chooseTool(step);
}

void DogHouseView::chooseTool(int step) {
  // The selected look and the arrow hidden, without a tap sound (the tools taken from the
  // stage have theirs); the first four are spent at once, a list's button opens it again.
  tray.button(step)->setTexture(kLook.pressed);
  hint()->HideArrow();
  if (kTools[size_t(step - 1)].spentOnPress)
    tray.retire(step);
  else
    tray.ready(step);
  switch (step) {
    case kRubbish:
      // Both halves make the same move, but the sound belongs to the back and the hint to the
      // front, so each happens once. The hint waits until the bin has arrived.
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
      comeToRest(pipe, kPipe);
      pipe->runAction(pipeBreathe());
      break;
    case kWipe:
      comeToRest(towel, kTowel);
      towel->runAction(toolPulse());
      break;
    case kRepair:
      comeToRest(tool3, kRepairTool);
      tool3->runAction(toolPulse());
      break;
    default:
      openList(listOfStep(step));
      break;
  }
  tray.icon(step)->setVisible(false);
  // This must follow the pressed look set above, which it replaces for this one button.
  if (step == kDecorate3) tray.button(step)->setTexture(kButton7Selected);
}

bool DogHouseView::grabbed(const Sprite* tool, Vec2 p) const {
  // The opacity test is what shuts a tool or a thrown piece off: step endings and throws set
  // kWaiting, after which no touch can pick it up.
  return tool->opacity() == kEnabled && tool->boundingBox().contains(p);
}

// --- Step 1: rubbish into the dustbin ---------------------------------------------------------

void DogHouseView::rubbishDown(Vec2 p) {
  chooseToolAt(p);
  // Overlapping pieces all come up; the highest-numbered one is held.
  for (int t = 1; t <= kRubbishCount; ++t) {
    Sprite* piece = rubbish[size_t(t)];
    if (!grabbed(piece, p)) continue;
    Tap_Sound();
    heldRubbish = t;
    rubbishHeld = true;
    piece->setLocalZOrder(kHeldRubbishZ);
  }
}

void DogHouseView::rubbishMoved(Vec2 p) {
  if (!rubbishHeld) return;
  Sprite* piece = rubbish[size_t(heldRubbish)];
  piece->setPosition(p);
  // Touching the back half is enough; the piece is thrown during the drag, without waiting for the
  // finger to lift.
  if (!piece->boundingBox().intersects(dustbinBack->boundingBox())) return;
  piece->setLocalZOrder(0);
  // From here on grabbed refuses the piece and ShowHint passes over it, so it cannot be thrown or
  // counted twice.
  piece->setOpacity(kWaiting);
  piece->setPosition(kThrowAt);
  playEffect(kEntrySound);
  // The jump has no net offset, so the piece hops on the spot, then shrinks, sinks and vanishes at
  // scale 0.
  piece->runAction(
      act::seq({act::jumpBy(kThrowJump, {0, 0}, kThrowJumpHeight, 1),
                act::scaleTo(kThrowShrink, kThrowShrinkTo),
                act::moveBy(kThrowSinkTime, {0, -kThrowSink}), act::scaleTo(kThrowVanish, 0)}));
  // Letting go here makes the coming rubbishUp return early; otherwise it would put the thrown
  // piece back at its home.
  rubbishHeld = false;
  ++steps.counter;
  hint()->HideHand();
  // Asked for only after the thrown piece has changed opacity, so the hand starts from the next
  // one. After the last piece nothing matches and the hand stays hidden.
  ShowHint(0);
  if (steps.counter == kRubbishCount) steps.finish();
}

void DogHouseView::rubbishUp(Vec2) {
  // Only a piece that missed the bin gets past this; it goes back to its home.
  if (!rubbishHeld) return;
  Sprite* piece = rubbish[size_t(heldRubbish)];
  piece->setPosition(kRubbishHomes[size_t(heldRubbish)]);
  piece->setLocalZOrder(heldRubbish);
  rubbishHeld = false;
}

// --- Step 2: washing with the pipe ------------------------------------------------------------

void DogHouseView::washDown(Vec2 p) {
  chooseToolAt(p);
  if (!grabbed(pipe, p)) return;
  Tap_Sound();
  pipeHeld = true;
  water->resetSystem();
  // Ends the breathing and also any arrival still under way, either of which would work against
  // the drag.
  pipe->stopAllActions();
  ShowHint(1);
  // One stream only: a second finger on the pipe replaces the sound instead of adding one.
  startLoop("Shower.mp3");
}

void DogHouseView::washMoved(Vec2 p) {
  if (!pipeHeld) return;
  // The pipe and the box for its water sit at different offsets from the finger, so what washes is
  // the water's place, not the pipe's.
  pipe->setPosition(p + kPipeFromFinger);
  toolHitBox->setPosition(p + kWaterFromFinger);
  toolHitBox->setScale(kWaterBoxScale);
  // Threshold and final value are the same, so washing leaves every spot at kWashed and the towel
  // still has a stain to wipe.
  lowerSpots(kWashed, kWashed, 1, [this] {
    if (splashesShown) return;
    for (size_t s = 1; s < splashes.size(); ++s) {
      Action* fade = act::seq({act::delay(kSplashFadeDelay), act::fadeTo(kSplashFade, 255)});
      // The tag lets washDone stop this fade while the drip on the same sprite goes on.
      fade->setTag(kSplashFadeTag);
      splashes[s]->runAction(fade);
    }
    splashesShown = true;
  });
}

void DogHouseView::lowerSpots(int above, uint8_t finished, int hintOf,
                              const std::function<void()>& onContact) {
  for (int d = 1; d <= kDirtCount; ++d) {
    Sprite* spot = dirtSpots[size_t(d)];
    // Spots at or below the threshold are skipped, so a finished one is not counted again however
    // often the tool passes over it.
    if (!spot->boundingBox().intersects(toolHitBox->boundingBox()) || spot->opacity() <= above)
      continue;
    // Kept as an int for the comparison below. With a step of 4, opacity 3 gives -1, which counts
    // as below a threshold of 0; as a uint8_t it would read 255. The wrapped opacity is replaced
    // by `finished` within the same pass.
    int o = spot->opacity() - kRubStep;
    spot->setOpacity(uint8_t(o));
    if (onContact) onContact();
    if (o >= above) continue;
    // ShowHint recognises a finished spot by this exact value, so `finished` must match the level
    // it tests for the same hint: kWashed for 1 and 0 for 2. It must also be set before ShowHint
    // is called.
    spot->setOpacity(finished);
    ++steps.counter;
    hint()->HideArrow();
    ShowHint(hintOf);
    if (steps.counter == kDirtCount) {
      steps.finish();
      // The step is over, so the remaining spots must not be lowered or counted in this same move.
      return;
    }
  }
}

void DogHouseView::washUp(Vec2) {
  // When the last spot ended the step in mid-drag, washDone has already cleared the flag, and this
  // lift must not pull the leaving pipe back.
  if (!pipeHeld) return;
  pipe->setPosition(kToolRest[kPipe]);
  pipeHeld = false;
  water->stopSystem();
  pipe->runAction(pipeBreathe());
  stopLoop();
}

// --- Step 3: wiping with the towel ------------------------------------------------------------

void DogHouseView::wipeDown(Vec2 p) {
  chooseToolAt(p);
  if (!grabbed(towel, p)) return;
  Tap_Sound();
  towelHeld = true;
  towel->stopAllActions();
  ShowHint(2);
}

void DogHouseView::wipeMoved(Vec2 p) {
  if (!towelHeld) return;
  towel->setPosition(p);
  toolHitBox->setPosition(p);
  toolHitBox->setScale(1);
  // The towel need not rub a stain away completely: once it falls below kWipeAbove it is set
  // straight to 0.
  lowerSpots(kWipeAbove, 0, 2);
}

void DogHouseView::releaseTool(Sprite* tool, int number, bool& held) {
  // The flag is passed by reference and may have been cleared in mid-drag by wipeDone or
  // repairMoved. The tool is then leaving or at work, and the lift must not move it.
  if (!held) return;
  tool->setPosition(kToolRest[size_t(number)]);
  held = false;
  tool->runAction(toolPulse());
}

void DogHouseView::wipeUp(Vec2) { releaseTool(towel, kTowel, towelHeld); }

// --- Step 4: repairing the board --------------------------------------------------------------

void DogHouseView::repairDown(Vec2 p) {
  chooseToolAt(p);
  if (!grabbed(tool3, p)) return;
  Tap_Sound();
  tool3Held = true;
  tool3->stopAllActions();
  // Caught in the middle of its work, it shows its resting picture again.
  tool3->setTexture("DH_Tool3.png");
  hint()->ArrowHint(tool3Spots[1]->position(), 0, 0, kArrowScale, -1);
}

void DogHouseView::repairMoved(Vec2 p) {
  if (!tool3Held) return;
  tool3->setPosition(p + kRepairFromFinger);
  toolHitBox->setPosition(p + kRepairTipFromFinger);
  toolHitBox->setScale(1);
  Rect tip = toolHitBox->boundingBox();
  Sprite* first = tool3Spots[1];
  Sprite* second = tool3Spots[2];
  // The opacity test makes each spot count once, and keeps the second closed until the first has
  // been repaired.
  if (tip.intersects(first->boundingBox()) && first->opacity() == kEnabled) {
    tool3->setPosition(kRepairToolOnSpot[1]);
    first->setOpacity(kWaiting);
    houseVel->runAction(act::seq({act::delay(kHouseVelChange), act::call([this] {
                                    houseVel->setTexture(kHouseVelPictures[2]);
                                  })}));
    // The spot stays invisible; the zero-length fade only switches its opacity to kEnabled after
    // the delay, so a continued drag cannot set off both repairs at once.
    second->runAction(act::seq({act::delay(kRepairSpotWakes), act::fadeTo(0, kEnabled)}));
    hint()->HideArrow();
    hint()->ArrowHint(second->position(), 0, 0, kArrowScale, -1);
  } else if (tip.intersects(second->boundingBox()) && second->opacity() == kEnabled) {
    hint()->HideArrow();
    tool3->setPosition(kRepairToolOnSpot[2]);
    houseVel->runAction(act::seq({act::delay(kHouseVelChange), act::call([this] {
                                    houseVel->setTexture(kHouseVelPictures[3]);
                                  })}));
  } else {
    // Touching no open spot leaves the tool in the hand, and nothing is counted.
    return;
  }
  // Run on the layer, not on the tool, so that picking the tool up again, which stops its actions,
  // does not cut off the sounds.
  runAction(act::seq({act::delay(kNeedleFirst), act::call([] { playEffect("NiddleSound.mp3"); }),
                      act::delay(kNeedleGap), act::call([] { playEffect("NiddleSound.mp3"); })}));
  // The last frame is the resting picture, so the tool looks idle again when the work is done.
  tool3->runAction(
      act::repeat(act::animate({"DH_Tool3.png", "DH_Tool3_1.png", "DH_Tool3.png"}, kRepairFrame),
                  kRepairAnimations));
  // The tool stays where it works until it is picked up again.
  tool3Held = false;
  ++steps.counter;
  if (steps.counter == kRepairSpotCount) steps.finish();
}

void DogHouseView::repairUp(Vec2) { releaseTool(tool3, kRepairTool, tool3Held); }

// --- Hints ------------------------------------------------------------------------------------

void DogHouseView::ShowHint(int n) {
  switch (n) {
    case 0:
      for (int t = 1; t <= kRubbishCount; ++t) {
        // Thrown pieces are at kWaiting, so the lowest-numbered one still lying about is chosen.
        if (rubbish[size_t(t)]->opacity() != kEnabled) continue;
        hint()->OneWayMove(rubbish[size_t(t)]->position(), kRubbishHintTo, 0, 0, kHandScale, -1);
        return;
      }
      break;
    case 1:
    case 2: {
      int done = n == 1 ? kWashed : 0;
      for (int d = 1; d <= kDirtCount; ++d) {
        // Compared for equality, so a half-cleaned spot is still a target and keeps the arrow
        // until it is finished.
        if (dirtSpots[size_t(d)]->opacity() == done) continue;
        hint()->ArrowHint(dirtSpots[size_t(d)]->position(), 0, 0, kArrowScale, -1);
        return;
      }
      break;
    }
    case 3:
      hint()->ArrowHint(tool3Spots[1]->position(), 0, 0, kArrowScale, -1);
      break;
    default:
      break;
  }
}

// --- The decoration panel ---------------------------------------------------------------------

void DogHouseView::openList(int list) {
  hint()->HideArrow();
  // The list appears only once the panel is fully open, then scrolls up from the bottom where
  // buildPanel left it.
  itemPanel->runAction(
      act::seq({act::easeBackOut(act::scaleTo(kPanelOpen, 1.0f, 1.0f)), act::call([this, list] {
                  itemLists[size_t(list)]->setVisible(true);
                  itemLists[size_t(list)]->scrollToTop(kListToTop, true);
                })}));
  panelDoneButton->setVisible(true);
  // Set at once, not when the panel has opened, so that confirmList knows the list even during the
  // opening.
  currentList = list;
}

int DogHouseView::listOf(const Button* thumb) const {
  for (int c = 1; c <= kListCount; ++c)
    for (int j = 1; j <= kThumbCount; ++j)
      if (itemThumbs[size_t(c)][size_t(j)] == thumb) return c;
  // Lists are numbered from 1, so 0 tells the caller that the button is no thumbnail of these
  // lists.
  return 0;
}

void DogHouseView::OnButtonClickSideTool(Button* sender, TouchPhase phase) {
  if (phase != TouchPhase::Ended) return;
  const int j = sender->tag();
  // The list the thumbnail sits in, whatever list is current by the time anything lands.
  const int list = listOf(sender);
  if (list == 0 || j < 1 || j > kThumbCount) return;
  if (sender->numberOfRunningActions() > 0) return;  // the chosen one, pulsing

  // Stopping a pulse can leave a thumbnail at any size in between, so the scale is reset too. Only
  // this list is touched; the other lists keep their chosen items pulsing.
  for (int i = 1; i <= kThumbCount; ++i) {
    itemThumbs[size_t(list)][size_t(i)]->stopAllActions();
    itemThumbs[size_t(list)][size_t(i)]->setScale(1);
  }
  sender->runAction(act::forever(
      act::seq({act::scaleTo(kThumbPulseHalf, kThumbPulse), act::scaleTo(kThumbPulseHalf, 1.0f)})));

  // The touch position is converted into this layer's space, where the flying item and the
  // decorations are placed.
  Vec2 from = toLocal(itemLists[size_t(list)]->touchEndPosition());
  Sprite* flying = createSprite(this, kFlyingSeed, from, 1, 1, kFlyingZ);
  flying->setTexture(usedItemFile(list, j));
  TouchMethod(kQuietAfterChoice);
  // List and item are captured by value, so the item lands on the right decoration even if another
  // list has been opened meanwhile. The flying sprite removes itself only after the landing has
  // run.
  flying->runAction(
      act::seq({act::moveTo(kFlight, decorations[size_t(list)]->position()),
                act::call([this, list, j] { landDecoration(list, j); }), act::removeSelf()}));
}

void DogHouseView::landDecoration(int list, int item) {
  Sprite* deco = decorations[size_t(list)];
  // Some decorations start hidden and first appear when an item lands on them.
  deco->setVisible(true);
  hint()->Particle(deco->position(), kBurstDelay, false);
  deco->setTexture(usedItemFile(list, item));
}

void DogHouseView::confirmList() {
  // Hidden once used: a second click must never end a step again.
  if (!panelDoneButton->isVisible() || currentList < 1) return;
  Tap_Sound();
  for (int c = 1; c <= kListCount; ++c) itemLists[size_t(c)]->setVisible(false);
  // A panel still opening must not spring open again after the confirm.
  itemPanel->stopAllActions();
  itemPanel->setScale(1, 0);
  panelDoneButton->setVisible(false);
  // The list's own step ends (the current one: only its button can open a list).
  if (int(steps.index()) + 1 == stepOfList(currentList)) steps.finish();
}

// --- Step endings -----------------------------------------------------------------------------

// What every step's end shares: its button spent with its tick, and the next button usable with
// the arrow at it, or, after the last of a group, the group shrinking away and the next arriving.
void DogHouseView::finishStep(int step) {
  tray.finish(step);
  // The last step has no successor, so it is handled before anything looks up step + 1.
  if (step == kStepCount) {
    for (int k = 1; k <= kStepCount; ++k)
      if (kTools[size_t(k - 1)].group == kGroupCount) tray.leave(k, kShrinkFirst, kButtonShrink);
    complete(kLevelBurstDelay);
    return;
  }
  int next = step + 1;
  tray.ready(next);
  int group = kTools[size_t(step - 1)].group;
  if (kTools[size_t(next - 1)].group == group) {
    tray.pointAt(next);
    return;
  }
  hint()->HideArrow();
  // The groups are cleared only up to the step just ended, and its own button waits for
  // kShrinkLast where the earlier ones use kShrinkFirst.
  for (int k = 1; k <= step; ++k)
    if (kTools[size_t(k - 1)].group == group)
      tray.leave(k, k == step ? kShrinkLast : kShrinkFirst, kButtonShrink);
  tray.arriveGroup(group + 1, kGroupArrival, kGroupGap, kit::OnLanding::Point);
}

void DogHouseView::rubbishDone() {
  hint()->HideHand();
  // Hidden rather than removed, because wipeDone shows the same bin again for the towel.
  for (Sprite* bin : {dustbinBack, dustbinFront})
    bin->runAction(act::seq({act::delay(kDustbinHideDelay), act::hide()}));
  finishStep(kRubbish);
}

void DogHouseView::washDone() {
  hint()->Particle(decorations[1]->position(), kBurstDelay, false);
  hint()->HideArrow();
  // The finger may still be down. Clearing the flag makes washUp return early, so everything it
  // would do, such as stopping the water and the sound, has to happen here.
  pipeHeld = false;
  pipe->setPosition(kToolRest[kPipe]);
  pipe->setOpacity(kWaiting);
  for (size_t s = 1; s < splashes.size(); ++s) {
    // A fade still in its delay would otherwise bring the splashes back after their opacity is set
    // to 0.
    splashes[s]->stopActionByTag(kSplashFadeTag);
    splashes[s]->setOpacity(0);
  }
  water->stopSystem();
  pipe->runAction(act::seq({act::delay(kPipeLeaveDelay), act::moveTo(kToolLeave, parked(kPipe))}));
  stopLoop();
  finishStep(kWash);
}

void DogHouseView::wipeDone() {
  hint()->Particle(decorations[1]->position(), kBurstDelay, false);
  dustbinBack->setVisible(true);
  dustbinFront->setVisible(true);
  hint()->HideArrow();
  towelHeld = false;
  towel->setOpacity(kWaiting);
  // This value and the front half's kDustbinFrontLateZ together decide how the towel is layered
  // against the bin, so change them as a pair.
  towel->setLocalZOrder(kTowelInBinZ);
  Vec2 rest = kToolRest[kTowel];
  // The first move goes to a fixed point, so it works from wherever the finger left the towel; the
  // fall is relative to that point.
  towel->runAction(act::seq(
      {act::delay(kTowelDropDelay), act::moveTo(kTowelToBin, {rest.x + kTowelDropDx, rest.y}),
       act::moveBy(kTowelFallTime, {0, kTowelFall}), act::delay(kTowelHideDelay), act::hide()}));
  // Nothing links the bin's departure to the towel's fall except the delays; changing one
  // sequence's times means checking the other.
  for (Sprite* bin : {dustbinBack, dustbinFront})
    bin->runAction(act::seq(
        {act::delay(kDustbinLeaveDelay), act::moveBy(kDustbinLeave, {kDustbinLeaveDx, 0})}));
  dustbinFront->setLocalZOrder(kDustbinFrontLateZ);
  finishStep(kWipe);
}

void DogHouseView::repairDone() {
  // With the tool no longer grabbable, no touch can stop its actions and strand it before it
  // leaves.
  tool3->setOpacity(kWaiting);
  tool3->runAction(
      act::seq({act::delay(kRepairToolLeaveDelay), act::moveTo(kToolLeave, parked(kRepairTool))}));
  // The picture change started by the last repair is still pending on this same sprite, so both
  // delays count from the same touch.
  houseVel->runAction(
      act::seq({act::delay(kHouseVelFallDelay), act::moveBy(kHouseVelFall, {0, kHouseVelFallDy})}));
  finishStep(kRepair);
}

// The steps have moved on already: the one just finished is the one before the current.
void DogHouseView::decorationDone() { finishStep(int(steps.index())); }
