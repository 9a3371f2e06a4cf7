/*
 * Runs the kitchen as five steps in a fixed order: bowl, treat, food, cake, juice. Pressing a tool
 * records currentTool and opens the side panel with that tool's list; choosing a thumbnail flies a
 * copy to the stage, and the panel's done button makes the placed item draggable. Dragging it to
 * the mouth or over the bowl finishes the step by name, and the step's last handler readies the
 * next tool. The cake tool opens CakeView above this layer instead of a list. Opacity doubles as
 * state throughout: a stage item can be picked up only while its opacity equals kActive.
 */
#include "activities/feeding/feeding_view.h"

#include <string>
#include <vector>

#include "activities/feeding/cake_view.h"
#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/render/particles.h"
#include "engine/render/progress_timer.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "kit/hand_indication.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace feeding;
using kit::OnLanding;

namespace {

// Opacity values used as flags: takes() compares a sprite's opacity with kActive, so changing an
// item's opacity for looks also changes whether it can be picked up.
constexpr int kActive = kit::kUsable;
constexpr int kInactive = kit::kUnusable;
// Tag of the cake corner among the layer's children.
constexpr int kCakeCornerTag = 4000;

std::string numbered(const char* stem, int a) { return stem + std::to_string(a) + ".png"; }
std::string numbered(const char* stem, int a, int b) {
  return stem + std::to_string(a) + "_" + std::to_string(b) + ".png";
}
std::string thumbFile(int list, int j) { return numbered("EV_ItemThumb", list, j); }
std::string useItemFile(int tool, int j) { return numbered("EV_UseItem", tool, j); }

// The sprite is hidden but keeps its position and bounding box, so it can serve as a flight target
// or drop zone before, or without, being shown.
Sprite* hiddenSprite(Node* parent, const std::string& file, Vec2 at, float scale, int z) {
  Sprite* s = createSprite(parent, file, at, scale, scale, z);
  s->setVisible(false);
  return s;
}

// One beat takes 0.4 s: 0.2 s down to 0.85 and 0.2 s back to 1. It never ends by itself;
// OnButtonClickSideTool stops it and resets the scale.
void pulseForever(Node* n) {
  n->runAction(
      act::forever(act::seq({act::scaleTo(kPulseHalf, kPulseScale), act::scaleTo(kPulseHalf, 1)})));
}

// The square of side s whose lower-left corner is p.
Rect squareFrom(Vec2 p, float s) { return Rect(p.x, p.y, s, s); }

}  // namespace

Scene* EatingView::createScene() { return makeScene<EatingView>(); }

// Each row holds the step's name, its down, moved and up handlers, and the handler for when it is
// over. The names must match the strings given to steps.finish(). The bowl is only chosen, not
// dragged, so it has no moved or up handler.
std::span<const kit::Step<EatingView>> EatingView::stepTable() {
  // Static storage keeps the table alive after the return; the span only points at it.
  static constexpr kit::Step<EatingView> kSteps[] = {
      {"bowl", &EatingView::toolDown, nullptr, nullptr, &EatingView::bowlChosen},
      {"treat", &EatingView::treatDown, &EatingView::treatMoved, &EatingView::treatUp,
       &EatingView::treatEaten},
      {"food", &EatingView::foodDown, &EatingView::foodMoved, &EatingView::foodUp,
       &EatingView::foodStepOver},
      {"cake", &EatingView::cakeDown, &EatingView::cakeMoved, &EatingView::cakeUp,
       &EatingView::cakeEaten},
      {"juice", &EatingView::juiceDown, &EatingView::juiceMoved, &EatingView::juiceUp,
       &EatingView::juiceDrunk},
  };
  return kSteps;
}

EatingView::EatingView() : kit::Activity("EatingView", {&Eating_Hint, &Eating_setting}) {
  buildStage();
  tray.build(this, hint(), kLook, kSlots, kTools);
  // Tool 1 can be taken from the start; the arrow points at it once it has landed.
  tray.ready(kBowl);
  tray.arriveGroup(1, kFirstSetDelay, kFirstSetGap, OnLanding::Point);
  // The panel must come before the stage objects, because buildStageObjects adds the done button
  // to sidePanel.
  buildPanel();
  buildStageObjects();
  useSteps(steps);
  finishBuilding();
}

// The cast holds because openCakeCorner gives this tag to a CakeView and nothing else here uses
// it.
CakeView* EatingView::cakeCorner() const {
  return static_cast<CakeView*>(childByTag(kCakeCornerTag));
}

void EatingView::onTouchEnded(Touch* t) {
  // While the corner covers the kitchen, a lifted finger is only recorded and logged here; the
  // base class's handling is skipped.
  if (!isCovered()) return kit::Activity::onTouchEnded(t);
  if (!Director::get().events().isEnabled()) return;
  touchPoint = toLocal(t->location());
  logTouch(touchPoint);
}

void EatingView::buildStage() {
  background = createSprite(this, "EV_BG1.png", kCanvasCentre, 1, 1, 0);

  characterLayer = Layer::create();
  addChild(characterLayer, 1);
  characterLayer->setPosition(kCharacterStart);
  // Anchored at the middle of the bottom edge, the puppy breathes upwards from the floor instead
  // of shrinking about its centre.
  characterLayer->setAnchorPoint({0.5f, 0});
  characterLayer->runAction(act::forever(act::seq({act::scaleTo(1, 0.98f), act::scaleTo(1, 1)})));
  // Runs beside the endless breathing: one action changes the position, the other the scale, so
  // neither disturbs the other. The puppy waits 1 s, then slides in over 0.7 s with a small
  // overshoot.
  characterLayer->runAction(act::seq({act::delay(1), act::easeBackOut(act::moveTo(0.7f, {0, 0}))}));
  createSprite(characterLayer, "Dressup_CharShadow.png", kShadowAt, 1, 0, 0);
  for (const char* part : {"CV_WhitePart.png", "CV_EyeBall.png", "CV_Charecter.png"})
    createSprite(characterLayer, part, kPuppyAt, kPuppyScale, kPuppyScale, 0);
}

void EatingView::buildPanel() {
  // The panel starts closed, with a vertical scale of 0. pressTool stretches it to full height and
  // panelDone flattens it again.
  sidePanel = createSprite(this, "EV_SidePanel.png", kSidePanelAt, 1, 0, 0);
  for (int c = 1; c <= kListCount; ++c) {
    auto* list = ScrollView::create(kListSize);
    list->setPosition(kListPosition);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    list->setInnerContainerSize({kListSize.width, float(kListInnerHeight[size_t(c)])});
    sidePanel->addChild(list);
    list->setVisible(false);
    // The list rests at its bottom so that opening it can scroll up past the items to the top.
    list->scrollToBottom(kListToBottom, true);
    itemLists[size_t(c)] = list;
    for (int j = 1; j <= kItemCount; ++j) {
      auto* thumb = Button::create(thumbFile(c, j));
      thumb->setScale(1);
      // Rows count down from the list's base: in list 1, item 1 sits at 490 - 90 = 400 and item 5
      // at 40; in list 3, they sit at 530 and 50.
      thumb->setPosition(kThumbX, float(kListBaseY[size_t(c)] - kListSpacing[size_t(c)] * j));
      thumb->setZoomOnPress(false);
      // The tag carries the item number, which OnButtonClickSideTool reads back to build file
      // names and index itemThumbs.
      thumb->setTag(j);
      thumb->setTouchHandler([this](Button* b, TouchPhase p) { OnButtonClickSideTool(b, p); });
      list->addChild(thumb);
      itemThumbs[size_t(c)][size_t(j)] = thumb;
    }
  }
  itemThumbs[2][2]->setScale(kSmallThumbScale);
  itemThumbs[2][4]->setScale(kSmallThumbScale);
}

void EatingView::buildStageObjects() {
  // The item 1 pictures are placeholders until placeItem sets the chosen one. Treat, food pack and
  // glass also start inactive, so they cannot be dragged before panelDone releases them.
  bowl = hiddenSprite(this, useItemFile(1, 1), kBowlAt, 1, kZStage);
  treat = hiddenSprite(this, useItemFile(2, 1), kTreatHome, 1, kZStage);
  treat->setOpacity(kInactive);
  foodPack = hiddenSprite(this, useItemFile(3, 1), kFoodPackHome, 1, kZStage);
  foodPack->setOpacity(kInactive);
  foodPack->setRotation(kFoodPackRotation);
  juiceGlass = hiddenSprite(this, useItemFile(4, 1), kJuiceGlassHome, 1, kZStage);
  juiceGlass->setOpacity(kInactive);
  bowlFood = hiddenSprite(this, "EV_BowelItem1.png", kBowlFoodHome, kBowlFoodScale, kZStage);
  bowlFront = hiddenSprite(this, "EV_UseItem1_1_1.png", kBowlAt, 1, kZBowlFront);

  doneButton = Button::create("SV_PanelDone.png");
  doneButton->setPosition(kPanelDoneAt);
  doneButton->setVisible(false);
  doneButton->setClickHandler([this](Button*) { panelDone(); });
  sidePanel->addChild(doneButton, 1);

  // The two targets stay invisible: only their positions and bounding boxes are used, for drop
  // tests, hints and bursts.
  mouthTarget = hiddenSprite(this, "CloseNormal.png", kMouthAt, 1, 3);
  bowlTarget = hiddenSprite(this, "CloseNormal.png", kBowlTargetAt, 1, 3);
  foodAnim = hiddenSprite(this, "EV_FoodAnim3_1.png", kFoodAnimAt[1], 1, kZFoodAnim);
  cakePlate = createSprite(this, "EV_Cake_Plate.png", kCakeHome, 1, 1, 0);
  // Plate and cake are concealed by opacity, not visibility, so the one change to kActive in
  // openCakeCorner both shows them and lets the cake be taken.
  cakePlate->setOpacity(0);
  plateCake = createSprite(this, "EV_Cake_PlateCkae2.png", kCakeHome, 1, 1, 1);
  plateCake->setOpacity(0);
  for (int k = 1; k <= 2; ++k) {
    ParticleSystem* drop = ParticleSystem::create("FoodDrop" + std::to_string(k) + ".plist");
    drop->setPosition(kFoodDropAt[size_t(k)]);
    // Kept from emitting until pourFood restarts the stream for food 4 or 5.
    drop->stopSystem();
    addChild(drop, kZFoodAnim);
    (k == 1 ? foodDrop1 : foodDrop2) = drop;
  }
  spoon = createSprite(this, "EV_Spoon.png", kSpoonParked, 1, 1, kZSpoon);
  // The spoon can be taken only once it has come to rest beside the bowl.
  spoon->setOpacity(kInactive);
  // A child of the spoon, so the mouthful travels with it and can shrink on its own when eaten.
  spoonLoad = createSprite(spoon, "EV_SpoonItem1.png", kSpoonLoadAt, 1, 1, kZSpoon);

  juiceLayer = Layer::create();
  // Scale 0 hides the whole close-up glass until drinkJuice sets it to 1.
  juiceLayer->setScale(0);
  addChild(juiceLayer, 2);
  createSprite(juiceLayer, "EV_JuiceStove2.png", kJuiceAt, 1, 1, 1);
  juiceLevel = ProgressTimer::create(Sprite::create("EV_JuiceLiq1.png"));
  // Fixing the level at its lower edge and letting only its height change makes the juice sink
  // from the top as the percentage falls.
  juiceLevel->setMidpoint({0, 0});
  juiceLevel->setBarChangeRate({0, 1});
  juiceLevel->setPercentage(100);
  juiceLevel->setPosition(kJuiceAt);
  juiceLayer->addChild(juiceLevel, 1);
  createSprite(juiceLayer, "EV_JuiceGlass.png", kJuiceAt, 1, 1, 1);
  createSprite(juiceLayer, "EV_JuiceGlassTop.png", kJuiceAt, 1, 1, 1);
}

// --- Tool buttons -----------------------------------------------------------------------

void EatingView::ToolHint(int n) {
  if (n >= 1 && n <= kToolCount) tray.pointAt(n);
}

void EatingView::pressTool(int n) {
  tray.press(n);
  tray.button(n)->runAction(act::seq({act::scaleTo(0.2f, 0.85f), act::scaleTo(0.2f, 1)}));
  // The list buttons and the done button do not know which tool opened the panel; both read it
  // from here.
  currentTool = n;
  for (int c = 1; c <= kListCount; ++c) {
    itemLists[size_t(c)]->setVisible(false);
    itemLists[size_t(c)]->scrollToBottom(kListToBottom, true);
  }
  // Juice (tool 5) opens list 4, for example, while the cake tool maps to 0 and takes the other
  // branch. The list appears only when the panel has finished opening, then scrolls to its top.
  if (int list = kToolList[size_t(n)]; list != 0) {
    sidePanel->runAction(
        act::seq({act::easeBackOut(act::scaleTo(kPanelOpen, 1, 1)), act::call([this, list] {
                    itemLists[size_t(list)]->setVisible(true);
                    itemLists[size_t(list)]->scrollToTop(kListToTop, true);
                  })}));
  } else {
    openCakeCorner();
  }
}

void EatingView::toolDown(Vec2 p) {
  if (int n = tray.toolAt(p)) pressTool(n);
}

void EatingView::openCakeCorner() {
  addChild(CakeView::create(), kZCake, kCakeCornerTag);
  // This timer does not wait for the baking: 1.5 s after the press the cake is already active
  // underneath the open corner. The isCovered() test in cakeDown keeps it from being taken until
  // the corner has gone.
  runAction(act::seq({act::delay(kCakeReady), act::call([this] {
                        cakePlate->setOpacity(kActive);
                        plateCake->setOpacity(kActive);
                        tray.putBack(kCake);
                        hint()->OneWayMove(cakePlate->position(), mouthTarget->position(), 0, 0,
                                           0.5f, -1);
                      })}));
}

// --- Item lists ---------------------------------------------------------------------------

void EatingView::OnButtonClickSideTool(Button* sender, TouchPhase phase) {
  if (phase != TouchPhase::Ended) return;
  const int tool = currentTool;
  // An unknown tool and the cake tool both give list 0, which the check below rejects before any
  // array is indexed.
  const int list = tool >= 1 && tool <= kToolCount ? kToolList[size_t(tool)] : 0;
  const int j = sender->tag();
  if (list == 0 || j < 1 || j > kItemCount) return;
  Button* thumb = itemThumbs[size_t(list)][size_t(j)];
  // Refuses a button that belongs to another tool's list, and a thumbnail that is still pulsing:
  // that one is already chosen, and a second tap would launch a second copy.
  if (thumb != sender || thumb->numberOfRunningActions() > 0) return;

  Tap_Sound();
  // Ends the pulse of an earlier choice, so only the new thumbnail pulses.
  for (int i = 1; i <= kItemCount; ++i) {
    itemThumbs[size_t(list)][size_t(i)]->stopAllActions();
    itemThumbs[size_t(list)][size_t(i)]->setScale(1);
  }
  if (tool != kFood) hint()->HideHand();
  hint()->ArrowHint(kPanelDoneArrowAt, -90, 0, 1, -1);
  if (tool == kFood) chosenFood = j;
  pulseForever(thumb);
  doneButton->setVisible(true);
  // Touches stay off for 0.7 s, the same as kFlight, so the done button cannot be pressed before
  // the item has landed.
  TouchMethod(kQuietAfterItem);
  if (tool == kJuice) juiceLevel->sprite()->setTexture(numbered("EV_JuiceLiq", j));

  Sprite* target = tool == kBowl    ? bowl
                   : tool == kTreat ? treat
                   : tool == kFood  ? foodPack
                                    : juiceGlass;
  // Juice flies as the glass itself; the other tools fly their thumbnail.
  std::string seed = tool == kJuice ? useItemFile(4, 1) : thumbFile(list, 1);
  std::string chosen = tool == kJuice ? useItemFile(4, j) : thumbFile(list, j);
  // The copy starts where the finger left the list, converted to this layer's space because the
  // copy is added here, not to the list.
  Vec2 from = toLocal(itemLists[size_t(list)]->touchEndPosition());
  Sprite* flying = createSprite(this, seed, from, 1, 1, kZFlying);
  flying->setTexture(chosen);
  // The copy goes once the item is in place: one per choice would pile up hidden on the layer.
  flying->runAction(
      act::seq({act::moveTo(kFlight, target->position()), act::hide(),
                act::call([this, tool, j] { placeItem(tool, j); }), act::removeSelf()}));
}

// Runs when the flying copy lands. It only dresses and shows the stage sprite; opacity is left
// alone, so the child can still choose another item, which simply replaces the picture.
void EatingView::placeItem(int tool, int j) {
  Sprite* placed = nullptr;
  switch (tool) {
    case kBowl:
      bowl->setTexture(useItemFile(1, j));
      bowlFront->setTexture(numbered("EV_UseItem1_", j, 1));
      bowl->setVisible(true);
      bowlFront->setVisible(true);
      placed = bowl;
      break;
    case kTreat:
      treat->setTexture(useItemFile(2, j));
      treat->setVisible(true);
      bowlFront->setVisible(true);
      placed = treat;
      break;
    case kFood:
      foodPack->setTexture(useItemFile(3, j));
      foodPack->setVisible(true);
      bowlFront->setVisible(true);
      placed = foodPack;
      break;
    case kJuice:
      juiceGlass->setTexture(useItemFile(4, j));
      juiceGlass->setVisible(true);
      placed = juiceGlass;
      break;
    default:
      return;
  }
  hint()->Particle(placed->position(), kItemBurstDelay, false);
}

void EatingView::panelDone() {
  hint()->HideArrow();
  // The button goes with its panel: a press it could still get while hidden finishes nothing.
  if (!doneButton->isVisible()) return;
  Tap_Sound();
  for (int c = 1; c <= kListCount; ++c) itemLists[size_t(c)]->setVisible(false);
  // A zero duration closes the panel at once, unlike its 0.2 s opening.
  sidePanel->runAction(act::scaleTo(0, 1, 0));
  doneButton->setVisible(false);
  switch (currentTool) {
    case kBowl:
      // Returns before the tray.finish() below because bowlChosen makes that call for the bowl
      // itself.
      steps.finish("bowl");
      return;
    case kTreat:
      treat->setOpacity(kActive);
      hint()->OneWayMove(kTreatHintFrom, kTreatHintTo, 0, 0, 0.5f, -1);
      break;
    case kFood:
      foodPack->setOpacity(kActive);
      hint()->OneWayMove(kFoodHintFrom, kFoodHintTo, 0, 0, 0.5f, -1);
      break;
    case kJuice:
      juiceGlass->setOpacity(kActive);
      hint()->OneWayMove(juiceGlass->position(), mouthTarget->position(), 0, 0, 0.5f, -1);
      break;
    default:
      return;
  }
  tray.finish(currentTool);
}

void EatingView::bowlChosen() {
  tray.ready(kTreat);
  ToolHint(kTreat);
  tray.finish(kBowl);
}

// --- Touches ------------------------------------------------------------------------------

bool EatingView::takes(Sprite* s, Vec2 p, bool mustShow) const {
  // The opacity must match exactly. mustShow is for the treat and food pack; the spoon, cake and
  // glass are judged by opacity alone.
  return s->boundingBox().contains(p) && s->opacity() == kActive && (!mustShow || s->isVisible());
}

void EatingView::treatDown(Vec2 p) {
  toolDown(p);
  if (!takes(treat, p, true)) return;
  Tap_Sound();
  draggingTreat = true;
  hint()->HideHand();
}

void EatingView::treatMoved(Vec2 p) {
  if (!draggingTreat) return;
  treat->setPosition(p);
  treat->setLocalZOrder(kZTreatDragged);
  Rect box = treat->boundingBox();
  // The probe square grows right and up from the treat's centre. With the centre at (530, 215) it
  // covers x 530 to 580 and y 215 to 265, which includes the mouth at (555, 227).
  if (!squareFrom({box.midX(), box.midY()}, kTreatProbe).intersects(mouthTarget->boundingBox()))
    return;
  hint()->HideHand();
  playEffect("eat.mp3");
  treat->setPosition(mouthTarget->position());
  // Eaten: it cannot be taken again while it shrinks away.
  treat->setOpacity(kInactive);
  treat->runAction(act::seq(
      {act::delay(0.1f), act::scaleTo(0.7f, 0), act::call([this] { steps.finish("treat"); })}));
  // Clearing the flag here stops further moves from feeding it again and keeps treatUp from
  // sending it home when the finger lifts.
  draggingTreat = false;
}

void EatingView::treatUp(Vec2) {
  if (!draggingTreat) return;
  treat->setPosition(kTreatHome);
  treat->setLocalZOrder(kZStage);
  hint()->OneWayMove(kTreatHintFrom, kTreatHintTo, 0, 0, 0.5f, -1);
  draggingTreat = false;
}

void EatingView::treatEaten() {
  tray.ready(kFood);
  hint()->Particle(mouthTarget->position(), 0.2f, false);
  ToolHint(kFood);
}

void EatingView::foodDown(Vec2 p) {
  toolDown(p);
  // This step has two drags, first the pack and then the spoon. pourFood makes the pack inactive
  // before the spoon becomes active, so they cannot both be taken.
  if (takes(foodPack, p, true)) {
    Tap_Sound();
    draggingFoodPack = true;
  } else if (takes(spoon, p, false)) {
    Tap_Sound();
    draggingSpoon = true;
    hint()->HideHand();
  }
}

void EatingView::foodMoved(Vec2 p) {
  if (draggingFoodPack) {
    foodPack->setPosition(p);
    foodPack->setLocalZOrder(kZFoodPackDragged);
    Rect box = foodPack->boundingBox();
    // The tag is set by pourFood, so the pack pours once. The probe starts at the pack's bottom
    // centre: from (350, 100) it reaches (450, 200) and includes the bowl target at (391, 164).
    if (foodPack->tag() == kNoTag &&
        squareFrom({box.midX(), box.minY()}, kFoodPackProbe).intersects(bowlTarget->boundingBox()))
      pourFood();
  } else if (draggingSpoon) {
    spoon->setPosition(p.x - kSpoonGrabDx, p.y);
    if (spoon->boundingBox().intersects(mouthTarget->boundingBox())) feedSpoonful();
  }
}

// Only a missed drop goes home: pourFood and feedSpoonful clear their flag first, so lifting the
// finger afterwards leaves the item where they put it.
void EatingView::foodUp(Vec2) {
  if (draggingFoodPack) {
    foodPack->setPosition(kFoodPackHome);
    foodPack->setLocalZOrder(0);
  } else if (draggingSpoon) {
    spoon->setPosition(kSpoonRest);
  }
  draggingFoodPack = draggingSpoon = false;
}

void EatingView::pourFood() {
  hint()->HideHand();
  foodPack->setLocalZOrder(1);
  foodPack->setTag(1);
  foodPack->setRotation(0);
  foodPack->setPosition(kFoodPackPourAt);
  draggingFoodPack = false;
  foodPack->setOpacity(kInactive);
  bowlFood->setVisible(true);
  playEffect("pouring_salt.mp3");

  // Falls back to food 1 if no valid choice was stored, since the number indexes kFoodAnimAt and
  // builds file names.
  const int k = chosenFood >= 1 && chosenFood <= kItemCount ? chosenFood : 1;
  // Foods 4 and 5 pour as particles; foods 1 to 3 use the frame animation, ten frames of 0.3 s, or
  // 3 s in all.
  ParticleSystem* stream = k == 4 ? foodDrop1 : k == 5 ? foodDrop2 : nullptr;
  if (stream) {
    stream->resetSystem();
  } else {
    foodAnim->setPosition(kFoodAnimAt[size_t(k)]);
    foodAnim->setVisible(true);
    std::vector<std::string> frames;
    for (int f : kFoodAnimFrames) frames.push_back(numbered("EV_FoodAnim", k, f));
    foodAnim->runAction(act::seq({act::animate(frames, kFoodAnimFrame), act::hide()}));
  }
  spoonLoad->setTexture(numbered("EV_SpoonItem", k));
  bowlFood->setTexture(numbered("EV_BowelItem", k));
  bowlFood->setPosition(kBowlFoodHome);
  // The food rises 35 units while it pours, and a particle stream is stopped at 2.2 s, when the
  // rise ends.
  std::vector<FiniteTimeAction*> rise = {act::delay(0.2f), act::moveBy(2, {0, kBowlFoodRise})};
  if (stream) rise.push_back(act::call([stream] { stream->stopSystem(); }));
  bowlFood->runAction(act::seq(rise));

  hint()->Particle(mouthTarget->position(), 2.0f, false);
  foodPack->runAction(
      act::seq({act::delay(3), act::rotateTo(0.2f, -40), act::moveBy(0.7f, {-1200, 0})}));
  // The spoon arrives at 3.9 s, just as the pack has left (3 + 0.2 + 0.7). It becomes active only
  // then, and the food shrinks from 0.9 to 0.78 for the first load.
  spoon->runAction(act::seq({act::delay(3.2f), act::moveTo(0.7f, kSpoonRest), act::call([this] {
                               playEffect("Tool Entry & Exit 1.mp3");
                               bowlFood->setScale(bowlFood->scaleX() - kBowlFoodShrink);
                               spoon->setOpacity(kActive);
                               hint()->OneWayMove(kSpoonHintFrom, mouthTarget->position(), 0, 0,
                                                  0.5f, -1);
                             })}));
}

void EatingView::feedSpoonful() {
  hint()->HideHand();
  spoon->setPosition(kSpoonFeedAt);
  // Until it is back beside the bowl with a new spoonful, the spoon cannot be fed again.
  spoon->setOpacity(kInactive);
  spoonLoad->runAction(act::seq({act::delay(0.2f), act::scaleTo(0.7f, 0)}));
  const int fed = ++spoonfuls;
  if (fed < kSpoonfuls) {
    // After spoonfuls 1 and 2 the spoon returns in 1.7 s. The load has shrunk away by 0.9 s, so
    // resetting its scale on arrival shows a fresh mouthful, while the bowl's food drops to 0.66
    // and then 0.54.
    spoon->runAction(act::seq({act::delay(1.2f), act::moveTo(0.5f, kSpoonRest), act::call([this] {
                                 bowlFood->setScale(bowlFood->scaleX() - kBowlFoodShrink);
                                 spoonLoad->setScale(1);
                                 spoon->setOpacity(kActive);
                               })}));
  }
  TouchMethod(kQuietAfterSpoonful);
  if (fed < kSpoonfuls)
    hint()->OneWayMove(kSpoonHintFrom, mouthTarget->position(), 0, 2.0f, 0.5f, -1);
  draggingSpoon = false;
  playEffect("eat.mp3");
  // The third spoonful ends the step at once; the spoon is not sent back, and foodStepOver takes
  // it off the screen.
  if (fed == kSpoonfuls) steps.finish("food");
}

void EatingView::foodStepOver() {
  hint()->HideHand();
  spoonfuls = 0;
  bowlFood->setOpacity(0);
  bowl->setVisible(false);
  bowlFront->setVisible(false);
  // The 1.2 s wait lets the last mouthful finish shrinking before the spoon drops out of view.
  spoon->runAction(act::seq({act::delay(1.2f), act::moveBy(1, {0, -800})}));
  tray.leaveGroup(1, kFirstSetLeaves, kFirstSetLeaveGap, kLeaving);
  // The cake tool becomes usable only on landing. Juice arrives too but is not readied until
  // cakeEaten, which keeps the order of the steps.
  tray.arrive(kCake, kSecondSetDelay[kCake], [this] {
    tray.ready(kCake);
    ToolHint(kCake);
  });
  tray.arrive(kJuice, kSecondSetDelay[kJuice]);
  hint()->Particle(mouthTarget->position(), 1.0f, false);
}

void EatingView::cakeDown(Vec2 p) {
  toolDown(p);
  // The cake corner, once open, takes every touch until it has gone (the base sees to that).
  if (isCovered() || !takes(plateCake, p, false)) return;
  Tap_Sound();
  draggingCake = true;
}

void EatingView::cakeMoved(Vec2 p) {
  if (!draggingCake) return;
  plateCake->setPosition(p);
  if (plateCake->boundingBox().intersects(mouthTarget->boundingBox())) feedCake();
}

void EatingView::cakeUp(Vec2) {
  if (draggingCake) plateCake->setPosition(kCakeHome);
  draggingCake = false;
}

void EatingView::feedCake() {
  hint()->HideHand();
  plateCake->setOpacity(kInactive);
  plateCake->setPosition(mouthTarget->position());
  draggingCake = false;
  cakePlate->runAction(act::seq({act::delay(0.5f), act::moveBy(0.7f, {-1200, 0})}));
  // The step ends 0.8 s later, when the cake has shrunk away, so the juice arrow does not appear
  // while it is still being eaten.
  plateCake->runAction(act::seq(
      {act::delay(0.1f), act::scaleTo(0.7f, 0), act::call([this] { steps.finish("cake"); })}));
  hint()->Particle(mouthTarget->position(), 1.0f, false);
  playEffect("eat.mp3");
  // The cake tool never goes through panelDone, so its button is finished here.
  tray.finish(kCake);
}

void EatingView::cakeEaten() {
  tray.ready(kJuice);
  ToolHint(kJuice);
}

void EatingView::juiceDown(Vec2 p) {
  toolDown(p);
  if (!takes(juiceGlass, p, false)) return;
  Tap_Sound();
  draggingJuice = true;
}

void EatingView::juiceMoved(Vec2 p) {
  if (!draggingJuice) return;
  juiceGlass->setPosition(p);
  if (juiceGlass->boundingBox().intersects(mouthTarget->boundingBox())) drinkJuice();
}

void EatingView::juiceUp(Vec2) {
  if (draggingJuice) juiceGlass->setPosition(kJuiceGlassHome);
  draggingJuice = false;
}

void EatingView::drinkJuice() {
  hint()->HideHand();
  // Opacity 0 hides the dragged glass and also keeps takes() from accepting it again; the close-up
  // glass replaces it.
  juiceGlass->setOpacity(0);
  juiceLayer->setScale(1);
  draggingJuice = false;
  juiceLevel->runAction(act::progressTo(kJuiceDrain, 0));
  juiceLayer->runAction(act::seq({act::delay(kJuiceDrain), act::scaleTo(0, 0)}));
  hint()->Particle(mouthTarget->position(), kJuiceDrain, false);
  runAction(act::seq({act::delay(kDrinkSound), act::call([] { playEffect("drinkGlass.mp3"); })}));
  // The step is finished as drinking starts, not when the glass is empty, so juiceDrunk has to
  // wait out the draining itself.
  steps.finish("juice");
}

void EatingView::juiceDrunk() {
  // The 5.5 s delay outlasts the 5 s drain, so the close-up glass is empty and gone before the
  // activity completes.
  runAction(act::seq(
      {act::delay(kJuiceToComplete), act::call([this] { complete(0.3f, kCanvasCentre); })}));
}
