/*
 * Runs the puppy's bath as ten steps played in a fixed order. The constructor builds the whole
 * stage at once, with later things parked off screen, scaled to zero or transparent, so the steps
 * mostly reveal, move and fade sprites that already exist. Touches go through the current step's
 * down, moved and up handlers; when its goal is met, steps.finish() leads to its ending, which
 * puts the tool away and prepares what comes next. Opacity and tags carry state as well as looks:
 * 255 means usable and 254 waiting or spent, so changing either for effect changes what can be
 * touched.
 */
#include "activities/bath/bath_view.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/node_grid.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "kit/hand_indication.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace bath;

namespace {

constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";
// The schedule in buildStage and the unschedule in leaveTub find the same timer through this name.
constexpr const char* kBubbleTimer = "BubbleGenrate";

// Builds picture names for sets numbered from 1: "BV_Toy" with 2 gives "BV_Toy2.png".
std::string numbered(const char* prefix, int n, const char* suffix = ".png") {
  return prefix + std::to_string(n) + suffix;
}

// Scale to s in 0.2 s and back to 1, forever: a selected or waiting thing pulses.
Action* pulse(float low) {
  // Each cycle returns to scale 1, not to the node's earlier scale, so this suits nodes that rest
  // at 1. It runs until the node's actions are stopped.
  return act::forever(act::seq({act::scaleTo(0.2f, low), act::scaleTo(0.2f, 1.0f)}));
}

Action* breathe() {
  return act::forever(act::seq({act::scaleTo(1.0f, 0.98f), act::scaleTo(1.0f, 1.0f)}));
}

// Turns 0 to 255 channels into the 0 to 1 range, fully opaque: 245 becomes about 0.96.
Color4F colour(Rgb c) { return {float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, 1}; }

}  // namespace

// Tap-only steps have no moved or up handler. The entries must keep the order of kStepNames, since
// the names are taken from it by index.
std::span<const kit::Step<BathView>> BathView::stepTable() {
  using V = BathView;
  // Static storage keeps the table alive after the function returns; the span only refers to it.
  static constexpr kit::Step<V> kSteps[kStepCount] = {
      {kStepNames[0], &V::soapDown, &V::soapMoved, &V::soapUp, &V::soapFinished},
      {kStepNames[1], &V::spongeDown, &V::spongeMoved, &V::spongeUp, &V::spongeFinished},
      {kStepNames[2], &V::firstRinseDown, &V::firstRinseMoved, &V::firstRinseUp,
       &V::firstRinseFinished},
      {kStepNames[3], &V::germsDown, nullptr, nullptr, &V::germsFinished},
      {kStepNames[4], &V::toysDown, nullptr, nullptr, &V::toysFinished},
      {kStepNames[5], &V::shampooDown, &V::shampooMoved, &V::shampooUp, &V::shampooFinished},
      {kStepNames[6], &V::secondRinseDown, &V::secondRinseMoved, &V::secondRinseUp,
       &V::secondRinseFinished},
      {kStepNames[7], &V::puppyDown, nullptr, nullptr, &V::leaveTub},
      {kStepNames[8], &V::towelDown, &V::towelMoved, &V::towelUp, &V::towelFinished},
      {kStepNames[9], &V::dryerDown, &V::dryerMoved, &V::dryerUp, &V::dryerFinished},
  };
  return kSteps;
}

Scene* BathView::createScene() { return makeScene<BathView>(); }

// The stage comes before the steps because the handlers use the sprites, tray and rub targets that
// buildStage sets up.
BathView::BathView() : kit::Activity("BathView") {
  buildStage();
  useSteps(steps);
  finishBuilding();
}

// --- Building the stage -----------------------------------------------------------------------

void BathView::buildStage() {
  background = createSprite(this, "BV_BG.png", {568, 320}, 1, 1, 0);
  tubBack = createSprite(this, "BV_TubBack.png", {554, 136}, 1, 1, 0);

  // The water and both floating toys are children of this grid, so the waves bend them together.
  // It also means they leave the stage together in leaveTub.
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

  // At z 2 the tub's front is drawn over the puppy at z 0, which makes the puppy appear to sit
  // inside.
  tubFront = createSprite(this, "BV_TubFront.png", {554, 136}, 1, 1, 2);

  puppy = createSprite(this, "BV_Charecter.png", kPuppyAt, 1, 1, 0);
  // Anchored at the bottom centre, the puppy breathes upwards while its base stays in place.
  // kPuppyAt is therefore the position of its base, not of its middle.
  puppy->setAnchorPoint({0.5f, 0.0f});
  puppy->runAction(breathe());
  // 254 looks the same as opaque but keeps puppyDown from accepting a tap until the second rinse's
  // tools have left.
  puppy->setOpacity(kWaiting);

  // Starts at scale 0; pourShampoo grows it and then sets its tag to 1, which makes it rubbable.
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
  meter.build(this, kMeterLook);

  using kit::RubWay;
  // Raising adds 6 to a target's opacity per contact, so a bubble starting at 0 passes the full
  // mark of 250 at its 42nd contact (252). Washing from 255 drops below the empty mark of 12 at
  // the 41st (9).
  soapRub = {this, soapBubbles, RubWay::Raise, kFinishCount[kSoap], kRubRule};
  spongeRub = {this, spongeBubbles, RubWay::Raise, kFinishCount[kSponge], kRubRule};
  // Washes the very bubbles the sponge step raised, so the two steps share one array and its
  // opacities. The shampoo and the second rinse are paired in the same way.
  firstRinse = {this, spongeBubbles, RubWay::Wash, kFinishCount[kFirstShower], kRubRule};
  shampooRub = {this, shampooBubbles, RubWay::Raise, kFinishCount[kShampoo], kRubRule};
  secondRinse = {this, shampooBubbles, RubWay::Wash, kFinishCount[kSecondShower], kRubRule};
  towelRub = {this, waterDrops, RubWay::Wash, kFinishCount[kTowel], kRubRule};
}

void BathView::buildTools() {
  tray.build(this, hint(), kTrayLook, kSlots, kTools);
  tray.ready(kSoap);
  // The heads are visible from the start but parked above the screen, so pressTool can bring one
  // in by moving it.
  for (int head : {kFirstShower, kSecondShower}) {
    tray.held(head)->setVisible(true);
    tray.held(head)->setPosition(kHeadParked);
  }
  // The soap was made ready above, so landing only has to point at it. Groups 2 and 3 are brought
  // in with PointAndReady instead.
  tray.arriveGroup(1, kFirstGroupDelay, kFirstGroupGap, kit::OnLanding::Point);

  for (int i = 1; i <= 2; ++i) {
    auto* spray = ParticleSystem::create("ShowerParticle.plist");
    // The spray is a child of the head and moves with it. For the 180 by 140 picture kSprayAt is
    // {90, 15}, near the bottom edge.
    spray->setPosition(kSprayAt);
    // Kept off until grabHead restarts it.
    spray->stopSystem();
    tray.held(i == 1 ? kFirstShower : kSecondShower)->addChild(spray);
    showerSprays[size_t(i)] = spray;
  }
  soapFoam = ParticleSystem::create("bubblesSoap.plist");
  tray.held(kSoap)->addChild(soapFoam, -1);
}

void BathView::buildGerms() {
  germsLayer = Layer::create();
  // Scale 0 hides the popup and is also what germsPopupOpen reads as closed.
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
    // The drops belong to the view, not to the popup, so the popup's scaling leaves them alone.
    // They stay at scale 0 until the shampoo is poured.
    shampooDrops[size_t(g)] = createSprite(this, "BV_ShampooDrop.png", kDropStart, 0, 0, 1);
    // g is captured by value because the handler runs long after the loop has ended.
    germ->setClickHandler([this, g](Button*) { germClicked(g); });
  }
  // This second copy of the character is drawn over the germs added before it. Raising germs 1 and
  // 3 to z 1 brings them back in front, which leaves germ 2 behind the character.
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

  // An invisible marker for the place where a tool touches. The rinses, the shampoo rub and the
  // towel use its position; the dryer uses its box.
  contactProbe = createSprite(this, "CloseNormal.png", kProbeAt, 1, 1, 10);
  contactProbe->setVisible(false);
}

void BathView::buildPanelAndDryLayer() {
  // Horizontal scale 1 and vertical scale 0: the panel starts collapsed in height, and opening it
  // grows that axis alone.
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
  // Anchored at the bottom centre so that breathing scales from the base, as with the puppy in the
  // tub.
  dryLayer->setAnchorPoint({0.5f, 0.0f});
  dryLayer->setPosition(kDryLayerAt);
  dryLayer->setScale(0);
  addChild(dryLayer, 1);
  createSprite(dryLayer, "Dressup_CharShadow.png", {591, 95}, 1, 1, 0);
  dryBody = createSprite(dryLayer, "Dressup_CharBody.png", kDryBodyAt, 1, 1, 0);
  createSprite(dryLayer, "Dressup_CharWhitePart.png", {551, 269}, 1, 1, 0);
  createSprite(dryLayer, "Dressup_CharEyeBall.png", {550, 268}, 1, 1, 0);
  dryFace = createSprite(dryLayer, "Dressup_CharFace.png", kDryFaceAt, 1, 1, 1);
  // These drops are the towel's targets. They are opaque from the start and stay unseen because
  // the layer is at scale 0 until leaveTub.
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
  tray.held(kDryer)->addChild(dryerAir);
}

// --- Small procedures -------------------------------------------------------------------------

void BathView::BubbleGenrate() {
  // Each bubble climbs at least 1200 in 10 s, from y 215 to 1415 or more, and then removes itself.
  // With one every 3 s, about four exist at a time and they do not pile up.
  Random& rnd = Director::get().random();
  int n = rnd.between(1, 7);
  auto* bubble = createSprite(this, numbered("BV_BubbleMove", n), {0, 0}, 1, 1, 0);
  bubble->setPosition(float(rnd.between(kBubbleXMin, kBubbleXMax)), float(kBubbleY));
  float dx = float(rnd.between(kBubbleDxMin, kBubbleDxMax));
  float dy = float(rnd.between(kBubbleDyMin, kBubbleDyMax));
  bubble->runAction(act::seq({act::moveBy(kBubbleRise, {dx, dy}), act::removeSelf()}));
}

void BathView::ToolHint(int n) { tray.pointAt(n); }

void BathView::ShowHint(int n) {
  switch (n) {
    case kSoap:
    case kSponge:
      hint()->TowMove({448, 289}, {532, 383}, {599, 264}, 0, 0, 0.5f, -1);
      break;
    case kFirstShower:
    case kSecondShower: {
      // The water lands below the finger: the hand shows where to hold the head.
      const auto& water = n == kFirstShower ? kFirstRinseWater : kSecondRinseWater;
      Vec2 up{0, kShowerReach[size_t(n)]};
      hint()->TowMove(water[0] + up, water[1] + up, water[2] + up, 0, 0, 0.5f, -1);
      break;
    }
    case kShampoo:
      hint()->ArrowHint({530, 387}, 0, 0, 0.8f, -1);
      break;
    case kTowel:
    case kDryer:
      hint()->TowMove({501, 215}, {580, 351}, {670, 178}, 0, 0, 0.5f, -1);
      break;
    default:
      break;
  }
}

// Points at the lowest-numbered germ still at 255 and shows nothing once all three are spent. A
// tapped germ must be marked kWaiting before this is called, or the hint would return to it.
void BathView::GermsGint() {
  for (int g = 1; g <= 3; ++g) {
    if (germButtons[size_t(g)]->opacity() == kEnabled) {
      hint()->Tap_Effect(germPositions[size_t(g)], 0, 0, 0.5f, -1, 0, 10);
      return;
    }
  }
}

// Shows the meter at the first use of a tool only; taking the same tool up again after letting go
// must not show it anew.
void BathView::showProgress(int t) {
  if (progressShown[size_t(t)]) return;
  progressShown[size_t(t)] = true;
  meter.show();
}

// Passed to the rub targets as their contact callback. Seven bubbles at 42 contacts each make 294
// calls, and 294 times 0.33 is about 97 percent of the bar.
void BathView::rubContact(int t) {
  hint()->HideHand();
  meter.advance(kRubPercent, kRubStarDx);
  tray.rubSound(t, background);
}

bool BathView::toyPanelOpen() const {
  // Both axes: the collapsed panel keeps its horizontal scale of 1.
  return toyPanel->scaleX() > 0 && toyPanel->scaleY() > 0;
}

bool BathView::germsPopupOpen() const {
  // True from the first growth of the popup until it has shrunk away completely, so germs can
  // already be tapped while it is opening.
  return germsLayer->scaleX() > 0 && germsLayer->scaleY() > 0;
}

// --- Touch handling shared by the steps -------------------------------------------------------

void BathView::pressTool(int t) {
  tray.press(t);
  ShowHint(t);
  // The toys have no meter, and the shampoo's waits until the poured blob is touched in
  // shampooDown.
  if (t != kToys && t != kShampoo) showProgress(t);
  if (t == kFirstShower || t == kSecondShower) {
    Sprite* head = tray.held(t);
    tray.icon(t)->setVisible(false);
    head->setVisible(true);
    head->runAction(
        act::seq({act::moveTo(1.0f, kHeadWorking), act::call([] { playEffect(kEntrySound); })}));
    // Runs alongside the move, not after it, so the head pulses while it comes down. grabHead
    // stops both.
    head->runAction(pulse(0.9f));
  } else if (t == kToys) {
    openToyPanel();
  } else if (t == kDryer) {
    // Runs while the dryer is held; dryerUp and dryerFinished both stop it.
    startLoop("Dryer.mp3");
  }
}

void BathView::pressHandTool(int t, Vec2 p) {
  // Accepts the current step's own tool alone; a press on another tool's button does nothing.
  if (tray.toolAt(p) == t) pressTool(t);
}

void BathView::dragTool(int t, Vec2 p) { tray.follow(t, p); }

void BathView::rubHeld(int t, kit::RubTargets& targets, Vec2 p) {
  if (tray.state(t) != kit::ToolState::InHand) return;
  // The tool moves first, so the rub is tested where the held picture now is.
  dragTool(t, p);
  if (targets.rub(tray.held(t)->position(), [&] { rubContact(t); })) steps.finish();
}

void BathView::returnTool(int t) {
  // The finger that completes a step is often lifted during the next one, whose tool is not in
  // hand yet. This check makes that lift harmless.
  if (tray.state(t) != kit::ToolState::InHand) return;
  tray.putBack(t);
  ToolHint(t);
  hint()->HideHand();
}

void BathView::releaseHandTool(int t) {
  // Unlike returnTool, this does not point at the button again.
  tray.putBack(t);
  hint()->HideHand();
}

void BathView::pressShower(int t, Vec2 p) {
  // A shower takes two touches: the button sends the head down, then a touch on the head itself
  // grabs it. The head may be caught while still descending, because its current box is tested.
  if (tray.toolAt(p) == t) pressTool(t);
  Sprite* head = tray.held(t);
  if (head->opacity() == kEnabled && head->boundingBox().contains(p)) grabHead(t);
}

void BathView::grabHead(int t) {
  Tap_Sound();
  headInHand = t;
  tray.button(t)->setTexture(kTrayLook.pressed);
  tray.button(t)->setTag(1);
  showerSprays[t == kFirstShower ? 1 : 2]->resetSystem();
  // Ends the descent and the pulse, which would otherwise work against the finger.
  tray.held(t)->stopAllActions();
  startLoop("Spa_shower.mp3");
}

void BathView::moveHead(int t, Vec2 p) {
  Sprite* head = tray.held(t);
  // The head follows sideways at any height, but upwards only above 560: a finger at y 600 puts it
  // at 640, while one at 400 leaves its height unchanged.
  head->setPositionX(p.x);
  if (p.y > kHeadFollowAbove) head->setPositionY(p.y + kHeadLift);
}

void BathView::releaseHead(int t) {
  // Once a rinse has finished, headInHand is 0, so lifting the finger does not pull the departing
  // head back.
  if (headInHand != t) return;
  Sprite* head = tray.held(t);
  head->setPosition(kHeadWorking);
  showerSprays[t == kFirstShower ? 1 : 2]->stopSystem();
  headInHand = 0;
  head->runAction(pulse(0.9f));
  stopLoop();
}

void BathView::leaveWithHead(int t) {
  Sprite* head = tray.held(t);
  // The water keeps running as the head flies off. The spent head can no longer be grabbed:
  // caught on its way out it would stay on the stage, and the first one would take the second
  // rinse's touches away from the second head.
  head->setOpacity(kWaiting);
  head->runAction(act::moveTo(0.5f, kHeadGone));
}

void BathView::rinse(int t, kit::RubTargets& targets, Vec2 p) {
  if (headInHand != t) return;
  moveHead(t, p);
  // Contact is measured from the finger, not from the head's picture, since the head stops
  // following at lower heights. In the first rinse a finger at y 390 washes at y 270.
  contactProbe->setPosition(p.x, p.y - kShowerReach[size_t(t)]);
  if (targets.rub(contactProbe->position(), [&] { rubContact(t); })) steps.finish();
}

void BathView::dryerContact(Vec2 p) {
  // The box is three times as wide and twice as high as the probe's picture. With the offset, a
  // finger at {432, 247} centres it on the face at {552, 277}.
  contactProbe->setScale(kDryerProbeScaleX, kDryerProbeScaleY);
  contactProbe->setPosition(p + kDryerProbeOffset);
  // The face's box is taken in the dry layer's own space, not where the face shows.
  if (!contactProbe->boundingBox().intersects(dryFace->boundingBox())) return;
  hint()->HideHand();
  // Counts touch moves whose box meets the face, not time, so holding the dryer still adds
  // nothing.
  ++steps.counter;
  meter.advance(kDryerPercent, kDryerStarDx);
  for (int k = 1; k <= 5; ++k)
    furTufts[size_t(k)]->runAction(act::seq({act::delay(1.0f), act::fadeTo(5.0f, 0)}));
  if (steps.counter >= kFinishCount[kDryer]) steps.finish();
}

// --- The steps' touches -----------------------------------------------------------------------

void BathView::soapDown(Vec2 p) { pressHandTool(kSoap, p); }

void BathView::soapMoved(Vec2 p) { rubHeld(kSoap, soapRub, p); }
void BathView::soapUp(Vec2) { returnTool(kSoap); }

void BathView::spongeDown(Vec2 p) { pressHandTool(kSponge, p); }
void BathView::spongeMoved(Vec2 p) { rubHeld(kSponge, spongeRub, p); }
void BathView::spongeUp(Vec2) { returnTool(kSponge); }

void BathView::firstRinseDown(Vec2 p) { pressShower(kFirstShower, p); }
void BathView::firstRinseMoved(Vec2 p) { rinse(kFirstShower, firstRinse, p); }
void BathView::firstRinseUp(Vec2) { releaseHead(kFirstShower); }

void BathView::germsDown(Vec2) {
  // The splashes are the puppy's children, so the touch must be in the puppy's space before it is
  // compared with their boxes.
  Vec2 inPuppy = puppy->toLocal(touchWorld());
  touchInPuppy = inPuppy;
  if (bodySplashes[2]->tag() == 1 && bodySplashes[2]->boundingBox().contains(inPuppy))
    openGermsPopup();
}

void BathView::toysDown(Vec2 p) {
  touchInPanel = toyPanel->toLocal(touchWorld());
  pressHandTool(kToys, p);
  if (!toyPanelOpen()) return;
  for (int k = 1; k <= 3; ++k) {
    Sprite* toy = panelToys[size_t(k)];
    // The chosen toy pulses and so has a running action; tapping it again is ignored, while
    // another toy can still be picked.
    if (toy->boundingBox().contains(touchInPanel) && toy->numberOfRunningActions() == 0)
      chooseToy(k);
  }
}

void BathView::shampooDown(Vec2 p) {
  touchInPuppy = puppy->toLocal(touchWorld());
  pressHandTool(kShampoo, p);
  // The tag is set at the end of the pour, so rubbing cannot begin while the bottle is still
  // tipped.
  if (shampooBlob->tag() == 1 && shampooBlob->boundingBox().contains(touchInPuppy)) {
    // Stays set when the finger lifts, so later strokes may begin away from the blob.
    // shampooFinished clears it.
    blobRubActive = true;
    showProgress(kShampoo);
  }
}

void BathView::shampooMoved(Vec2 p) {
  if (tray.state(kShampoo) == kit::ToolState::InHand) {
    dragTool(kShampoo, p);
    // Pouring needs no release: it starts as soon as the carried bottle's box meets the puppy's.
    if (tray.held(kShampoo)->boundingBox().intersects(puppy->boundingBox())) pourShampoo();
  } else if (blobRubActive) {
    contactProbe->setPosition(p);
    if (shampooRub.rub(contactProbe->position(), [&] { rubContact(kShampoo); })) steps.finish();
  }
}

void BathView::shampooUp(Vec2) {
  if (tray.state(kShampoo) != kit::ToolState::InHand) return;
  tray.putBack(kShampoo);
  hint()->HideArrow();
  ToolHint(kShampoo);
}

void BathView::secondRinseDown(Vec2 p) { pressShower(kSecondShower, p); }
void BathView::secondRinseMoved(Vec2 p) { rinse(kSecondShower, secondRinse, p); }
void BathView::secondRinseUp(Vec2) { releaseHead(kSecondShower); }

void BathView::puppyDown(Vec2 p) {
  // leaveTub changes both the opacity and the tag, so the puppy can be lifted out once.
  if (puppy->opacity() == kEnabled && puppy->tag() == kNoTag && puppy->boundingBox().contains(p))
    steps.finish();
}

void BathView::towelDown(Vec2 p) { pressHandTool(kTowel, p); }

void BathView::towelMoved(Vec2 p) {
  if (tray.state(kTowel) != kit::ToolState::InHand) return;
  dragTool(kTowel, p);
  contactProbe->setPosition(p);
  if (towelRub.rub(contactProbe->position(), [&] { rubContact(kTowel); })) steps.finish();
}

void BathView::towelUp(Vec2) {
  if (tray.state(kTowel) == kit::ToolState::InHand) releaseHandTool(kTowel);
}

void BathView::dryerDown(Vec2 p) { pressHandTool(kDryer, p); }

void BathView::dryerMoved(Vec2 p) {
  if (tray.state(kDryer) != kit::ToolState::InHand) return;
  dragTool(kDryer, p);
  dryerContact(p);
}

void BathView::dryerUp(Vec2) {
  if (tray.state(kDryer) != kit::ToolState::InHand) return;
  releaseHandTool(kDryer);
  stopLoop();
}

// --- The steps' endings -----------------------------------------------------------------------

void BathView::handToolFinished(int t, int next) {
  hint()->HideHand();
  hint()->Particle(kBurstAt, 0.2f, false);
  tray.putBack(t);
  // The next tool becomes usable in this callback, although the hint below points at it straight
  // away.
  tray.finish(t, [this, next] {
    meter.hide();
    tray.ready(next);
  });
  ToolHint(next);
}

void BathView::soapFinished() { handToolFinished(kSoap, kSponge); }

void BathView::spongeFinished() {
  handToolFinished(kSponge, kFirstShower);
  // Clears the dirt and the soap, leaving the sponge's bubbles for the first rinse. The loop
  // starts at 1 because index 0 holds no sprite.
  for (size_t k = 1; k < dirtSpots.size(); ++k) dirtSpots[k]->setOpacity(0);
  for (size_t k = 1; k < soapBubbles.size(); ++k) soapBubbles[k]->setOpacity(0);
}

void BathView::showerDone(int t) {
  leaveWithHead(t);
  // No tool is readied here: after either rinse comes a step played by tapping, first the germs
  // and later the puppy.
  tray.finish(t, [this] { meter.hide(); });
}

void BathView::firstRinseFinished() {
  // The finger is still down when the rinse ends and releaseHead will ignore its lift, so the
  // sound has to be stopped here.
  stopLoop();
  hint()->HideHand();
  hint()->Particle(kBurstAt, 0.2f, false);
  showerDone(kFirstShower);
  headInHand = 0;

  for (size_t k = 1; k < bodySplashes.size(); ++k)
    bodySplashes[k]->runAction(act::fadeTo(1.0f, 255));

  tray.leaveGroup(1, 0.3f, 0.2f, 0.5f);

  // Arms this one splash for germsDown; openGermsPopup sets the tag back to 0 so the popup opens
  // once.
  bodySplashes[2]->setTag(1);
  hint()->Tap_Effect(kSplashTapAt, 0, 0, 0.5f, -1, 0, 10);
}

void BathView::openGermsPopup() {
  Tap_Sound();
  bodySplashes[2]->setTag(0);
  hint()->HideHand();
  germsLayer->runAction(act::seq({act::scaleTo(0.4f, 1.0f), act::call([this] {
                                    germsBlocker->setOpacity(255);
                                    GermsGint();
                                  })}));
}

void BathView::germClicked(int g) {
  Button* germ = germButtons[size_t(g)];
  // A germ counts once, and only while the popup is open.
  if (germ->opacity() != kEnabled || !germsPopupOpen() || !steps.at(kStepNames[3])) return;
  Tap_Sound();
  germ->stopAllActions();
  // The burst is the germ's child and shrinks with it, so the 0.3 s delay leaves it time to be
  // seen.
  germ->runAction(act::seq({act::delay(0.3f), act::scaleTo(0.3f, 0)}));
  ++steps.counter;
  germBursts[size_t(g)]->resetSystem();
  playEffect("germstap.mp3");
  germ->setOpacity(kWaiting);
  hint()->HideHand();
  GermsGint();
  if (steps.counter == 3) steps.finish();
}

void BathView::germsFinished() {
  hint()->HideHand();
  // The popup is gone after 0.5 + 0.4 = 0.9 s, before the second group starts to arrive at 1.3 s.
  germsLayer->runAction(act::seq({act::delay(0.5f), act::scaleTo(0.4f, 0),
                                  act::call([this] { germsBlocker->setOpacity(0); })}));
  tray.arriveGroup(2, 1.3f, 0.2f, kit::OnLanding::PointAndReady);
}

void BathView::openToyPanel() {
  toyPanel->runAction(act::easeBackOut(act::scaleTo(0.3f, 1.0f, 1.0f)));
  hint()->Tap_Effect(kToyTapAt, 0, 0, 0.5f, -1, 0, 10);
}

void BathView::chooseToy(int k) {
  Tap_Sound();
  // Stopping a pulse midway can leave a toy smaller than 1, so the scale is reset before the new
  // choice starts pulsing.
  for (size_t i = 1; i < panelToys.size(); ++i) {
    panelToys[i]->stopAllActions();
    panelToys[i]->setScale(1);
  }
  hint()->HideHand();
  for (int i = 1; i <= 2; ++i) {
    Sprite* toy = waterToys[size_t(i)];
    toy->setVisible(true);
    // The toys take the chosen picture at once, below, and change to its "BV_ToyDrop" version when
    // the jump lands.
    toy->runAction(act::seq({act::jumpBy(1.0f, {0, 0}, 70, 1),
                             act::call([toy, k] { toy->setTexture(numbered("BV_ToyDrop", k)); })}));
  }
  panelToys[size_t(k)]->runAction(pulse(0.85f));
  for (int i = 1; i <= 2; ++i) waterToys[size_t(i)]->setTexture(numbered("BV_Toy", k));
  hint()->Particle(kPuppyAt, 0.2f, false);
  panelDoneButton->setVisible(true);
}

void BathView::toyPanelDone() {
  if (!panelDoneButton->isVisible()) return;
  // The click comes from the button, not through the step table, so the call names the step it
  // means to end.
  steps.finish(kStepNames[4]);
}

void BathView::toysFinished() {
  Tap_Sound();
  toyPanel->setScale(0);
  panelDoneButton->setVisible(false);
  ToolHint(kShampoo);
  tray.ready(kShampoo);
  tray.finish(kToys);
}

void BathView::pourShampoo() {
  Sprite* bottle = tray.held(kShampoo);
  bottle->setTexture("BV_UseTool5_1.png");
  bottle->setPosition(kBottlePourAt);
  hint()->HideArrow();
  for (int g = 1; g <= 3; ++g) {
    // Each drop takes 0.1 s to appear and 1 s to fall 60. With the delays of 0.5, 1.0 and 1.5 s,
    // the last lands after 2.6 s.
    shampooDrops[size_t(g)]->runAction(act::seq(
        {act::delay(kDropDelay[size_t(g)]), act::scaleTo(0.1f, 0.3f), act::moveBy(1.0f, {0, -60}),
         act::call([] { playEffect("Drop.mp3"); }), act::hide()}));
  }
  // shampooMoved pours whenever the bottle is in hand and over the puppy, so pouring once depends
  // on the tool leaving that state here.
  tray.retire(kShampoo);
  // The blob is full size after 1.7 s and can be rubbed after 2.0 s, when the bottle gets its
  // upright picture back.
  shampooBlob->runAction(act::seq(
      {act::delay(0.7f), act::scaleTo(1.0f, 1.0f), act::delay(0.3f), act::call([this, bottle] {
         bottle->setTexture("BV_UseTool5.png");
         bottle->runAction(act::seq({act::delay(0.2f), act::hide()}));
         tray.icon(kShampoo)->runAction(act::seq({act::delay(0.2f), act::show()}));
         tray.button(kShampoo)->setTexture(kTrayLook.button);
         shampooBlob->setTag(1);
         hint()->OneWayMove({467, 357}, {590, 373}, 0, 0, 0.8f, -1);
       })}));
}

void BathView::shampooFinished() {
  shampooBlob->setPosition(Hand_Indication::kOffScreen);
  // The rub ends at six full bubbles of eight. Filling them all gives the second rinse its eight
  // targets, each starting from 255.
  for (size_t k = 1; k < shampooBubbles.size(); ++k) shampooBubbles[k]->setOpacity(255);
  hint()->Particle(kShampooBurstAt, 0.2f, false);
  tray.finish(kShampoo, [this] {
    meter.hide();
    tray.ready(kSecondShower);
    ToolHint(kSecondShower);
  });
  blobRubActive = false;
}

void BathView::secondRinseFinished() {
  stopLoop();
  showerDone(kSecondShower);
  headInHand = 0;
  // The puppy becomes tappable once the tools have left, though the hint appears immediately.
  tray.leaveGroup(2, 0.3f, 0.2f, 0.2f, [this] { puppy->setOpacity(kEnabled); });
  hint()->Tap_Effect(kPuppyTapAt, 0, 0, 0.5f, -1, 0, 10);
}

void BathView::leaveTub() {
  // Tag and opacity change first, so another tap cannot end the step again. Bubbles already rising
  // finish their climb and remove themselves.
  puppy->setTag(1);
  Tap_Sound();
  puppy->setOpacity(kWaiting);
  unschedule(kBubbleTimer);
  hint()->HideHand();

  // The water toys must be used before the grid is removed below, since they are its children.
  for (Sprite* s : {puppy, tubBack, tubFront, waterToys[1], waterToys[2]}) s->setVisible(false);
  dryLayer->setScale(1);
  dryLayer->runAction(breathe());

  tray.arriveGroup(3, 0.5f, 0.2f, kit::OnLanding::PointAndReady);

  waterGrid->setPosition(Hand_Indication::kOffScreen);
  waterGrid->removeFromParent();
  // The water toys went with the grid.
  waterGrid = nullptr;
  tubWater = nullptr;
  // Drops the pointers to sprites that went with the grid.
  waterToys = {};
}

void BathView::dryingToolDone(int t) {
  tray.putBack(t);
  hint()->Particle(kDryBodyAt, 0.2f, false);
}

void BathView::towelFinished() {
  // The rubbing alone does not fill the bar: six drops at 41 contacts each, times 0.33, give about
  // 81 percent.
  meter.fill();
  dryingToolDone(kTowel);
  tray.finish(kTowel, [this] {
    meter.hide();
    ToolHint(kDryer);
    tray.ready(kDryer);
  });
  // The tufts appear once the puppy is towelled and fade out under the dryer.
  for (size_t k = 1; k < furTufts.size(); ++k) furTufts[k]->setOpacity(255);
}

void BathView::dryerFinished() {
  // 251 contacts at 0.35 reach about 88 percent, so the rest is filled here.
  meter.fill();
  stopLoop();
  dryingToolDone(kDryer);
  tray.finish(kDryer, [this] { meter.hide(); });
  tray.leaveGroup(3, 1.5f, 0.2f, 0.2f);
  complete(1.0f);
}
