/*
 * Runs a cake-making sequence in which the child pours the ingredients, whisks them, tips the
 * batter onto a tray, bakes it and carries the cake to a stand. No step counter exists: a sprite
 * whose opacity equals kActive accepts a touch, and tags on the oven door and light tell the later
 * oven steps apart. onTouchBegan starts a drag or performs an oven tap, onTouchMoved carries the
 * drag, and the first overlap with the target triggers the step. Each step disables its own sprite
 * and enables the next, often from the callback ending an animation, then calls ShowHint. Putting
 * the baked cake on the stand makes the view remove itself.
 */
#include "activities/feeding/cake_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/render/particles.h"
#include "engine/render/progress_timer.h"
#include "kit/hand_indication.h"
#include "kit/sprite_factory.h"
#include "kit/tool_tray.h"

using namespace eng;
using namespace feeding;

namespace {

// These are opacity values that double as state: the touch code compares opacity() with kActive
// for equality. Fading one of these sprites to another value would therefore also stop it from
// answering touches.
constexpr int kActive = kit::kUsable;
constexpr int kInactive = kit::kUnusable;

std::string numbered(const char* stem, int n) { return stem + std::to_string(n) + ".png"; }

// The arithmetic stays in int until it is clamped. Converted directly, a result of -2 would wrap
// to 254 in a uint8_t and a nearly faded sprite would flash back to almost opaque.
uint8_t clampOpacity(int v) { return uint8_t(std::clamp(v, 0, 255)); }

}  // namespace

CakeView::CakeView() : kit::Activity("CakeView", {&Cake_Hint, &Cake_Setting}) {
  background = createSprite(this, "EV_BG2.png", kCanvasCentre, 1, 1, 0);
  createSprite(this, "EV_Cake_OvenBody.png", kOvenAt, 1, 1, 0);
  createSprite(this, "EV_Cake_OvenOff.png", kOvenAt, 1, 1, 0);
  ovenGlow = createSprite(this, "EV_Cake_OvenOn.png", kOvenAt, 1, 1, 0);
  ovenGlow->setOpacity(0);
  ovenDoor = createSprite(this, "EV_Cake_OvenDor1.png", kOvenDoorAt, 1, 1, 0);
  ovenDoor->setOpacity(kInactive);
  ovenLight = createSprite(this, "EV_Cake_OvenLight2.png", kOvenLightAt, 1, 1, 0);
  ovenLight->setOpacity(kInactive);

  // Back, water, mix, second water, batter and front are all children at z 0, so their stacking
  // rests on the order in which they are created here. As children they also travel with the bowl
  // when it is dragged.
  mixingBowl = createSprite(this, "EV_Cake_BowelBack.png", kMixingBowlAt, 1, 1, 0);
  mixingBowl->setOpacity(kInactive);
  // The water and the mix start at scale 0 and are grown to 1 by pourIngredient. The batter
  // instead starts full size but transparent, because whisking reveals it through opacity.
  cakeWater = createSprite(mixingBowl, "EV_BowelWater1.png", kCakeWaterAt, 0, 0, 0);
  cakeMix = createSprite(mixingBowl, "EV_Cake_BowelItem1.png", kCakeMixAt, 0, 0, 0);
  cakeWater2 = createSprite(mixingBowl, "EV_BowelWater1.png", kCakeWaterAt, 0, 0, 0);
  cakeBatter = createSprite(mixingBowl, "EV_Cake_BowelItem2.png", kCakeBatterAt, 1, 1, 0);
  cakeBatter->setOpacity(0);
  for (int i = 1; i <= kIngredientCount; ++i) {
    ParticleSystem* s = ParticleSystem::create(kStreamFiles[size_t(i)]);
    s->setPosition(kStreamAt[size_t(i)]);
    // Stopped at once so that nothing flows while the scene is being built; pourIngredient
    // restarts the stream with resetSystem.
    s->stopSystem();
    s->setDuration(kStreamDuration);
    addChild(s, kZStream);
    streams[size_t(i)] = s;
  }
  createSprite(mixingBowl, "EV_Cake_BowelFront.png", kBowlFrontInBowlAt, 1, 1, 0);
  // This second bowl front belongs to the scene, not to the bowl, so it would stay behind when the
  // bowl moves. onTouchBegan hides it as the bowl is picked up.
  bowlFrontOverlay =
      createSprite(this, "EV_Cake_BowelFront.png", kMixingBowlAt, 1, 1, kZBowlFrontOverlay);
  mixer = createSprite(this, "EV_Cake_Tool4.png", kMixerParked, 1, 1, kZMixer);

  for (int i = 1; i <= kIngredientCount; ++i) {
    ingredients[size_t(i)] =
        createSprite(this, numbered("EV_Cake_Tool", i), kIngredientAt[size_t(i)], 1, 1, 0);
    // Only the first ingredient can be picked up at the start. The end of each pour enables the
    // next one, which fixes the order.
    ingredients[size_t(i)]->setOpacity(i == 1 ? kActive : kInactive);
  }
  for (int i = 1; i <= kIngredientCount; ++i) {
    // Hidden twins that follow the finger and do the pouring, while the ingredient itself keeps
    // its place and so remembers where the twin has to return.
    pouringIngredients[size_t(i)] =
        createSprite(this, numbered("EV_Cake_UseTool", i), {0, 0}, 1, 1, kZPouring);
    pouringIngredients[size_t(i)]->setVisible(false);
  }
  // Never shown: it only lends its bounding box to the overlap test in whisk, so the tip of the
  // mixer counts and not its whole picture.
  mixerTip = createSprite(this, "CloseNormal.png", {0, 0}, 1, 1, kZHitBox);
  mixerTip->setVisible(false);

  cakeTray = createSprite(this, "EV_Cake_Plate.png", kTrayParked, 1, 1, 0);
  cakeTray->setOpacity(kInactive);
  rawCake = createSprite(cakeTray, "EV_Cake_PlateCkae1.png", kCakeOnTrayAt, 1, 1, 0);
  bakedCake = createSprite(cakeTray, "EV_Cake_PlateCkae2.png", kCakeOnTrayAt, 1, 1, 0);
  // Both cakes share one place on the tray and start transparent. Pouring the batter fades in the
  // raw cake, and baking fades in the baked one over it.
  for (Sprite* c : {rawCake, bakedCake}) {
    c->setAnchorPoint({0.5f, 0});
    c->setOpacity(0);
  }
  pourAnim = createSprite(this, "EV_CakeAnim6.png", kPourAnimAt, 1, 1, kZPourAnim);
  pourAnim->setVisible(false);
  // The slot and the stand stay invisible; moveTray uses their boxes as drop targets, and hints
  // and particles use their positions.
  ovenSlot = createSprite(this, "CloseNormal.png", kOvenSlotAt, 1, 1, kZHitBox);
  ovenSlot->setVisible(false);
  cakeStand = createSprite(this, "CloseNormal.png", kCakeStandAt, 1, 1, kZHitBox);
  cakeStand->setVisible(false);
  bakeBarBack = createSprite(this, "EV_Cake_ProgressBack.png", kBakeBarAt, 1, 1, kZHitBox);
  bakeBarBack->setOpacity(0);
  bakeBar = ProgressTimer::create(Sprite::create("EV_Cake_ProgressFront.png"));
  // With the midpoint at the left edge and change in x only, the bar fills from left to right as
  // its percentage runs from 0 to 100.
  bakeBar->setMidpoint({0, 0.5f});
  bakeBar->setBarChangeRate({1, 0});
  bakeBar->setPercentage(0);
  bakeBar->setPosition(kBakeBarAt);
  bakeBar->setOpacity(0);
  addChild(bakeBar, kZHitBox);

  finishBuildingOver();
  // Has to come after the sprites are created, since the hint reads the positions of the first
  // ingredient and the bowl.
  ShowHint(1);
}

void CakeView::glide(Vec2 from, Vec2 to) { hint()->OneWayMove(from, to, 0, 0, 0.5f, -1); }

void CakeView::tapOn(Node* n) { hint()->Tap_Effect(n->position(), 0, 0, 0.5f, -1, 0, 10); }

// Positions are read when the hint is requested, so a target must already be in place. Numbers
// name gestures rather than unique steps: 6 points at the door before the tray goes in, after it
// is in, and after baking; 8 points at the light both to start and to end baking.
void CakeView::ShowHint(int n) {
  switch (n) {
    case 1:
    case 2:
    case 3:
      glide(ingredients[size_t(n)]->position(), mixingBowl->position());
      break;
    case 4:
      glide(kWhiskHintFrom, kWhiskHintTo);
      break;
    case 5:
      glide(mixingBowl->position(), cakeTray->position());
      break;
    case 6:
      tapOn(ovenDoor);
      break;
    case 7:
      glide(cakeTray->position(), ovenSlot->position());
      break;
    case 8:
      tapOn(ovenLight);
      break;
    case 9:
      glide(cakeTray->position(), cakeStand->position());
      break;
    default:
      break;
  }
}

// --- Touches ------------------------------------------------------------------------------

bool CakeView::onTouchBegan(Touch* t) {
  // The base handler is not called here, so touchPoint has to be set first; the hit tests and drag
  // methods below read it.
  touchPoint = toLocal(t->location());
  for (int i = 1; i <= kIngredientCount; ++i) {
    Sprite* s = ingredients[size_t(i)];
    if (s->boundingBox().contains(touchPoint) && s->opacity() == kActive) {
      Tap_Sound();
      draggingIngredient[size_t(i)] = true;
      hint()->HideHand();
      hint()->ArrowHint({mixingBowl->position().x, mixingBowl->position().y + kArrowAbove}, 0, 0,
                        0.7f, -1);
    }
  }
  // The mixer is tried before the bowl because it is held over the bowl while whisking. The oven
  // is tried only when neither takes the touch.
  if (mixer->boundingBox().contains(touchPoint) && mixer->opacity() == kActive) {
    Tap_Sound();
    draggingMixer = true;
    hint()->HideHand();
  } else if (mixingBowl->boundingBox().contains(touchPoint) && mixingBowl->opacity() == kActive) {
    Tap_Sound();
    draggingBowl = true;
    bowlFrontOverlay->setVisible(false);
    hint()->HideHand();
    hint()->ArrowHint({cakeTray->position().x, cakeTray->position().y + kArrowAbove}, 0, 0, 0.7f,
                      -1);
  } else {
    ovenTouch();
  }
  return true;
}

// Performs at most one oven step per touch. The door is opened, the tray dragged in, the door
// closed, the light tapped to bake, tapped again when done, and the door reopened. Each branch
// changes the opacity or tag it tested, so a repeated tap does not run it twice. A tray inside the
// oven is kInactive, which lets a touch on it fall through to the door. Returns false when nothing
// ready was touched.
bool CakeView::ovenTouch() {
  auto on = [this](Sprite* s) { return s->boundingBox().contains(touchPoint); };
  if (on(ovenDoor) && ovenDoor->opacity() == kActive) {
    Tap_Sound();
    hint()->HideHand();
    ovenDoor->setOpacity(kInactive);
    ovenDoor->setTexture("EV_Cake_OvenDor2.png");
    cakeTray->setOpacity(kActive);
    playEffect("oven_open.mp3");
    ShowHint(7);
  } else if (on(cakeTray) && cakeTray->opacity() == kActive) {
    Tap_Sound();
    draggingTray = true;
  } else if (on(ovenDoor) && ovenDoor->tag() == kTrayInside) {
    Tap_Sound();
    hint()->HideHand();
    ovenDoor->setTag(kClosedBaking);
    ovenDoor->setTexture("EV_Cake_OvenDor1.png");
    ovenLight->setOpacity(kActive);
    playEffect("oven_close.mp3");
    ShowHint(8);
  } else if (on(ovenLight) && ovenLight->opacity() == kActive) {
    hint()->HideHand();
    ovenLight->setOpacity(kInactive);
    ovenLight->setTexture("EV_Cake_OvenLight1.png");
    playEffect("beep.mp3");
    ovenGlow->runAction(act::seq({act::delay(kGlowDelay), act::fadeTo(kGlow, 255)}));
    // The light gets its kBakedLightOn tag only when the bar reaches 100, so taps on it during
    // baking do nothing. The baked cake begins to fade in after the same kBakeDelay, in step with
    // the bar.
    bakeBar->runAction(
        act::seq({act::delay(kBakeDelay), act::progressTo(kBake, 100), act::call([this] {
                    ovenLight->setTag(kBakedLightOn);
                    playEffect("oven_ok.mp3");
                    ShowHint(8);
                  })}));
    bakedCake->runAction(act::seq({act::delay(kBakeDelay), act::fadeTo(kCakeFadeIn, 255)}));
    bakeBarBack->setOpacity(255);
    bakeBar->setOpacity(255);
  } else if (on(ovenLight) && ovenLight->tag() == kBakedLightOn) {
    hint()->HideHand();
    ovenLight->setTag(kLightOff);
    ovenLight->setTexture("EV_Cake_OvenLight2.png");
    playEffect("beep.mp3");
    ovenDoor->setTag(kBakedWaiting);
    bakeBarBack->setOpacity(0);
    bakeBar->setOpacity(0);
    ShowHint(6);
  } else if (on(ovenDoor) && ovenDoor->tag() == kBakedWaiting) {
    Tap_Sound();
    hint()->HideHand();
    ovenDoor->setTag(kOpenedBaked);
    ovenDoor->setTexture("EV_Cake_OvenDor2.png");
    cakeTray->setOpacity(kActive);
    // From here on moveTray tests for the stand instead of the oven, and a tray released early
    // goes back into the oven.
    baked = true;
    playEffect("oven_open.mp3");
    ShowHint(9);
  } else {
    return false;
  }
  return true;
}

void CakeView::onTouchMoved(Touch* t) {
  touchPoint = toLocal(t->location());
  for (int i = 1; i <= kIngredientCount; ++i)
    if (draggingIngredient[size_t(i)]) moveIngredient(i);
  if (draggingMixer) whisk();
  if (draggingBowl) moveBowl();
  if (draggingTray) moveTray();
}

void CakeView::onTouchEnded(Touch* t) {
  // A drag that reached its target has already cleared its flag, so only unfinished drags are sent
  // home here, and most of them get their hint again.
  touchPoint = toLocal(t->location());
  for (int i = 1; i <= kIngredientCount; ++i) {
    if (!draggingIngredient[size_t(i)]) continue;
    ingredients[size_t(i)]->setVisible(true);
    pouringIngredients[size_t(i)]->setVisible(false);
    draggingIngredient[size_t(i)] = false;
    hint()->HideArrow();
    ShowHint(i);
  }
  if (draggingMixer) {
    // Only the position is reset. Whisking progress lives in the opacities of the bowl's contents,
    // so the child can let go and carry on.
    mixer->setPosition(kMixerAt);
    draggingMixer = false;
  }
  if (draggingBowl) {
    mixingBowl->setPosition(kMixingBowlAt);
    draggingBowl = false;
    hint()->HideArrow();
    ShowHint(5);
  }
  if (draggingTray) {
    if (baked) {
      // The door's z of 2 keeps it in front of the returned tray at 1, undoing the raised order
      // the tray had while dragged.
      cakeTray->setPosition(kTrayInOvenAt);
      cakeTray->setLocalZOrder(1);
      ovenDoor->setLocalZOrder(2);
    } else {
      cakeTray->setPosition(kTrayAt);
    }
    draggingTray = false;
  }
  logTouch(touchPoint);
}

// --- Ingredients --------------------------------------------------------------------------

void CakeView::moveIngredient(int i) {
  ingredients[size_t(i)]->setVisible(false);
  Sprite* pouring = pouringIngredients[size_t(i)];
  pouring->setVisible(true);
  pouring->setPosition(touchPoint);
  // Pouring begins at the first overlap, without waiting for the finger to lift.
  if (pouring->boundingBox().intersects(mixingBowl->boundingBox())) pourIngredient(i);
}

void CakeView::pourIngredient(int i) {
  Sprite* ingredient = ingredients[size_t(i)];
  Sprite* pouring = pouringIngredients[size_t(i)];
  hint()->HideArrow();
  playEffect(kPourSounds[size_t(i)]);
  if (i == 3)
    pouring->setTexture("EV_Cake_UseTool3_1.png");
  else
    pouring->setRotation(kPourAngle[size_t(i)]);
  pouring->setPosition(kPourAt[size_t(i)]);
  pouring->setLocalZOrder(0);
  ingredient->setOpacity(kInactive);
  // Cleared while the finger may still be down; otherwise lifting it would hide the pouring twin
  // halfway through its animation.
  draggingIngredient[size_t(i)] = false;

  const float grow = kGrowDelay;
  auto growIn = [grow](Sprite* s) {
    s->runAction(act::seq({act::delay(grow), act::scaleTo(kGrow, 1)}));
  };
  // The third ingredient is the water and fills both water layers, below and above the mix. The
  // others grow the mix; scaleTo 1 is absolute, so a later pour leaves it at full size.
  if (i == 3) {
    growIn(cakeWater);
    growIn(cakeWater2);
  } else {
    growIn(cakeMix);
  }
  streams[size_t(i)]->resetSystem();

  // Read before the third ingredient is raised below, so the twin glides back to the original
  // place.
  const Vec2 home = ingredient->position();
  // The third ingredient pours by changing its picture, so it ends with another picture; the
  // others were rotated and turn back to 0.
  FiniteTimeAction* turnBack = i == 3 ? act::call([this, pouring, ingredient] {
    pouring->setTexture("EV_Cake_UseTool3_2.png");
    ingredient->setTexture("EV_Cake_UseTool3_2.png");
    ingredient->setPositionY(ingredient->position().y + kIngredientRaise);
  })
                                      : act::rotateTo(kPouringTurnBack, 0);
  pouring->runAction(
      act::seq({act::delay(kPouringHold), turnBack, act::moveTo(kPouringGoBack, home), act::hide(),
                act::call([this, i, ingredient] {
                  hint()->Particle(mixingBowl->position(), 0.2f, false);
                  ingredient->setVisible(true);
                  // Runs only once the twin is back. After ingredient 1 this enables ingredient 2
                  // and shows hint 2; after the last one the mixer slides in and hint 4 follows.
                  if (i < kIngredientCount) {
                    ingredients[size_t(i + 1)]->setOpacity(kActive);
                    ShowHint(i + 1);
                  } else {
                    mixer->runAction(act::moveTo(kMixerSlide, kMixerAt));
                    ShowHint(4);
                  }
                })}));
}

// --- Whisking -----------------------------------------------------------------------------

void CakeView::whisk() {
  // Each move event with the tip over the bowl fades the contents by one kWhiskStep, so progress
  // depends on movement, and holding the mixer still does nothing.
  mixer->setPosition(touchPoint);
  mixerTip->setPosition(touchPoint + kMixerTipOffset);
  if (!mixerTip->boundingBox().intersects(mixingBowl->boundingBox()) ||
      cakeMix->opacity() <= kMixEmptyBelow)
    return;
  cakeMix->setOpacity(clampOpacity(cakeMix->opacity() - kWhiskStep));
  cakeWater->setOpacity(clampOpacity(cakeWater->opacity() - kWhiskStep));
  cakeWater2->setOpacity(clampOpacity(cakeWater->opacity() - kWhiskStep));
  cakeBatter->setOpacity(clampOpacity(cakeBatter->opacity() + kWhiskStep));
  // The background has no use for this delay itself; it serves as a timer, so the sound starts at
  // most once per kMixingThrottle however many move events arrive.
  if (background->numberOfRunningActions() == 0) {
    background->runAction(act::delay(kMixingThrottle));
    playEffect("mixing.mp3");
  }
  if (cakeMix->opacity() < kMixEmptyBelow) batterReady();
}

void CakeView::batterReady() {
  // Whisking ends before the layers are fully faded, so they are set to their exact final values
  // here.
  for (Sprite* s : {cakeMix, cakeWater, cakeWater2}) s->setOpacity(0);
  cakeBatter->setOpacity(255);
  // Without this, a finger still down would keep moving the mixer while it slides away, and
  // lifting it would put the mixer back at kMixerAt.
  draggingMixer = false;
  mixer->setOpacity(kInactive);
  mixer->runAction(act::moveBy(kMixerSlide, {-1200, 0}));
  // The bowl becomes usable only after the tray has arrived, 1 + 1 = 2 seconds later, so that both
  // the hint and the pouring test find the tray in its place.
  cakeTray->runAction(act::seq({act::delay(1), act::moveTo(1, kTrayAt), act::call([this] {
                                  mixingBowl->setOpacity(kActive);
                                  ShowHint(5);
                                })}));
  hint()->Particle(mixingBowl->position(), 1.0f, false);
}

// --- The batter ---------------------------------------------------------------------------

void CakeView::moveBowl() {
  mixingBowl->setPosition(touchPoint);
  mixingBowl->setLocalZOrder(kZBowlDragged);
  if (mixingBowl->boundingBox().intersects(cakeTray->boundingBox())) pourBatter();
}

void CakeView::pourBatter() {
  hint()->HideArrow();
  playEffect("oil  pour.mp3");
  mixingBowl->setOpacity(kInactive);
  mixingBowl->setRotation(kBowlPouringRotation);
  mixingBowl->setPosition(kBowlPouringAt);
  // Equal delay and duration make the batter leave the bowl exactly as the raw cake appears on the
  // tray.
  cakeBatter->runAction(act::seq({act::delay(kBatterPourDelay), act::fadeTo(kBatterPour, 0)}));
  rawCake->runAction(act::seq({act::delay(kBatterPourDelay), act::fadeTo(kBatterPour, 255)}));
  pourAnim->setVisible(true);
  std::vector<std::string> frames;
  for (int f = 1; f <= kPourAnimFrameCount; ++f) frames.push_back(numbered("EV_CakeAnim", f));
  pourAnim->runAction(act::repeat(act::animate(frames, kPourAnimFrame), 2));
  // After kBatterPour the splash animation is cut off even if its two rounds are not over. The
  // door can be opened only once the bowl is back in place.
  mixingBowl->runAction(
      act::seq({act::delay(kBatterPour), act::call([this] {
                  pourAnim->stopAllActions();
                  pourAnim->setVisible(false);
                }),
                act::rotateTo(0.2f, 0), act::moveTo(kBowlBack, kMixingBowlAt), act::call([this] {
                  ovenDoor->setOpacity(kActive);
                  ShowHint(6);
                })}));
  // Placed after the bowl was moved, so the burst appears at the pouring position.
  hint()->Particle(mixingBowl->position(), kBatterPour, false);
  draggingBowl = false;
}

// --- The tray -----------------------------------------------------------------------------

void CakeView::moveTray() {
  cakeTray->setPosition(touchPoint);
  cakeTray->setLocalZOrder(kZTrayDragged);
  // Taken after the move, so the overlap is tested where the tray is now. The baked flag picks the
  // target: without it, a baked tray lifted out of the oven would at once be put back in.
  Rect tray = cakeTray->boundingBox();
  if (ovenSlot->boundingBox().intersects(tray) && !baked)
    trayInOven();
  else if (cakeStand->boundingBox().intersects(tray) && baked)
    trayOnStand();
}

void CakeView::trayInOven() {
  hint()->HideHand();
  cakeTray->setScale(kTrayInOvenScale);
  cakeTray->setPosition(kTrayInOvenAt);
  // Makes the tray ignore touches, so the next tap reaches the door, whose kTrayInside tag now
  // means that it will close.
  cakeTray->setOpacity(kInactive);
  cakeTray->setLocalZOrder(1);
  ovenDoor->setLocalZOrder(2);
  ovenDoor->setTag(kTrayInside);
  draggingTray = false;
  hint()->Particle(ovenSlot->position(), 0.3f, false);
  playEffect("Puzzle Put.mp3");
  ShowHint(6);
}

void CakeView::trayOnStand() {
  hint()->HideHand();
  cakeTray->setScale(kTrayInOvenScale);
  cakeTray->setPosition(kTrayAt);
  cakeTray->setOpacity(kInactive);
  draggingTray = false;
  ovenDoor->setTexture("EV_Cake_OvenDor1.png");
  ovenGlow->setOpacity(0);
  hint()->Particle(cakeStand->position(), 0.3f, false);
  // The whole view leaves after this delay. The tray is already kInactive and no longer dragged,
  // so it cannot be moved again in the meantime.
  runAction(act::seq({act::delay(kCakeCornerLeaves), act::removeSelf()}));
  playEffect("Puzzle Put.mp3");
  playEffect("oven_close.mp3");
}
