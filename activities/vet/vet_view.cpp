/*
 * Builds the stage of the vet check-up and holds the helpers that its treatment steps share. The
 * constructor makes the puppy, the tools and the props, then hands the step table to the kit,
 * which routes touches to the handlers named there. Much of the progress is kept on the nodes
 * themselves: opacity and tags tell what is still to be treated, and ShowHint and hit read them.
 * The two touch overrides cover the special cases, a finger moving while input is off and a touch
 * that is taken away.
 */
#include "activities/vet/vet_view.h"

#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/render/progress_timer.h"
#include "kit/hand_indication.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace vet;

namespace {

// For example, numbered("CV_TowelDirt", 1) gives "CV_TowelDirt1.png", and numbered("CV_Nail", 2,
// "_1.png") gives "CV_Nail2_1.png".
std::string numbered(const char* prefix, int n, const char* suffix = ".png") {
  return prefix + std::to_string(n) + suffix;
}

// The picture is never meant to be seen: only its position and bounding box matter, so the size of
// the image sets the size of the contact area.
Sprite* hiddenBox(Node* parent, Vec2 at, int z) {
  Sprite* s = createSprite(parent, "CloseNormal.png", at, 1, 1, z);
  s->setVisible(false);
  return s;
}

}  // namespace

Scene* CareView::createScene() { return makeScene<CareView>(); }

// The span points into a static array, so it stays valid after the return. The member steps is
// initialised from it before the constructor body runs.
std::span<const kit::Step<CareView>> CareView::stepTable() {
  using V = CareView;
  // The last entry is the method for the end of the step; it is null for the paw scan,
  // thermometer, stethoscope and syringe.
  static constexpr kit::Step<CareView> kSteps[] = {
      {"tweezers", &V::tweezersBegan, &V::tweezersMoved, &V::tweezersEnded, &V::tweezersDone},
      {"towel", &V::towelBegan, &V::towelMoved, &V::towelEnded, &V::towelDone},
      {"eye drops", &V::dropperBegan, &V::dropperMoved, &V::dropperEnded, &V::dropperDone},
      {"paw scan", &V::scannerBegan, &V::scannerMoved, &V::scannerEnded, nullptr},
      {"nails", &V::cutterBegan, &V::cutterMoved, &V::cutterEnded, &V::nailsDone},
      {"spray", &V::sprayBegan, &V::sprayMoved, &V::sprayEnded, &V::sprayDone},
      {"bandages", &V::bandageBegan, &V::bandageMoved, &V::bandageEnded, &V::bandagesDone},
      {"thermometer", &V::thermometerBegan, &V::thermometerMoved, &V::thermometerEnded, nullptr},
      {"stethoscope", &V::stethoscopeBegan, &V::stethoscopeMoved, &V::stethoscopeEnded, nullptr},
      {"medicine", &V::medicineBegan, &V::medicineMoved, &V::medicineEnded, &V::medicineDone},
      {"syringe", &V::syringeBegan, &V::syringeMoved, &V::syringeEnded, nullptr},
  };
  return kSteps;
}

CareView::CareView() : kit::Activity("CareView", {&Care_Hint, &Care_Setting}) {
  background = createSprite(this, "CV_BG.png", kBackgroundAt, 1, 1, 0);
  // The order matters: buildProps puts bandages on characterLayer from buildPuppy, and hangs the
  // spray mist, syringe and thermometer parts on the toolSprites that buildTools fills.
  buildPuppy();
  buildTools();
  buildProps();
  useSteps(steps);
  finishBuilding();
}

// The side panels are built with scale (1, 0) and nailLayer with scale 0, so they all count as
// closed until they are scaled up.
bool CareView::panelOpen(const Node* panel) { return panel->scaleX() > 0 && panel->scaleY() > 0; }

// --- Building the stage -----------------------------------------------------------------------

void CareView::buildPuppy() {
  characterLayer = Layer::create();
  characterLayer->setPosition(kCharacterStart);
  // With the anchor on the bottom edge, the breathing below squashes the puppy towards its feet
  // instead of its middle.
  characterLayer->setAnchorPoint({0.5f, 0.0f});
  addChild(characterLayer, 1);
  // The slide has to end at {0, 0}: probeTouches compares boxes on this layer with boxes on the
  // root layer without converting them.
  characterLayer->runAction(act::seq(
      {act::delay(kCharacterDelay), act::easeBackOut(act::moveTo(kCharacterSlide, {0, 0}))}));
  // One breath takes two seconds, one down to 98% height and one back. It can run beside the slide
  // because it changes the scale and not the position.
  characterLayer->runAction(
      act::forever(act::seq({act::scaleTo(1.0f, 0.98f), act::scaleTo(1.0f, 1.0f)})));

  // The sore eyes, the whites and the pupils show through the puppy picture.
  Layer* c = characterLayer;
  // These sprites share z 0, so the order of creation decides what lies in front; moving a line
  // changes what the puppy picture covers.
  createSprite(c, "Dressup_CharShadow.png", kShadowAt, 1, 1, 0);
  createSprite(c, "CV_WhitePart.png", kPuppyAt, 1, 1, 0);
  createSprite(c, "CV_EyeBall.png", kPuppyAt, 1, 1, 0);
  for (int k = 1; k <= 2; ++k)
    redEyes[size_t(k)] = createSprite(c, "CV_RedEye.png", kRedEyes[size_t(k)], 1, 1, 0);
  redEyes[1]->setFlippedX(true);
  createSprite(c, "CV_Charecter.png", kPuppyAt, 1, 1, 0);
  redHead = createSprite(c, "CV_RedHead.png", kRedHeadAt, 1, 1, 0);
  feverMark = createSprite(c, "CV_Fiver.png", kFeverMarkAt, 1, 1, 0);
  for (int k = 1; k <= 4; ++k)
    redDots[size_t(k)] = createSprite(c, "CV_RedDot.png", kRedDots[size_t(k)], 1, 1, 0);

  // This pass only settles the stacking: item 1, dirt 1, item 2, dirt 2, then the other items. The
  // items get their real places in the next loop.
  for (int k = 1; k <= kItemCount; ++k) {
    bodyItems[size_t(k)] = createSprite(c, kItemFiles[size_t(k)], {0, 0}, 1, 1, 0);
    if (k <= 2)
      towelDirt[size_t(k)] =
          createSprite(c, numbered("CV_TowelDirt", k), kTowelDirt[size_t(k)], 1, 1, 0);
  }
  for (int k = 1; k <= kItemCount; ++k) {
    Sprite* item = bodyItems[size_t(k)];
    item->setFlippedX(kItemFlipped[size_t(k)]);
    item->setRotation(kItemRotation[size_t(k)]);
    item->setPosition(kBodyItems[size_t(k)]);
    // The dirt waits until the thorns are on the tray; a thorn's wound is still to be sprayed.
    if (k > kThornCount) item->setOpacity(kWaiting);
    // ShowHint looks for this tag to find the next wound to spray.
    if (k <= kThornCount) item->setTag(kUnsprayed);
  }
}

void CareView::buildTools() {
  tools.build(this, hint(), kLook, kSlots, kTools);
  // These are second pointers to nodes the tray has made, so that the steps can reach them by tool
  // number; tools.build must have run first.
  for (int k = 1; k <= kToolCount; ++k) {
    toolButtons[size_t(k)] = tools.button(k);
    toolIcons[size_t(k)] = tools.icon(k);
    doneSigns[size_t(k)] = tools.badge(k);
    toolSprites[size_t(k)] = tools.held(k);
  }
  tools.ready(kTweezers);
  tools.arriveGroup(1, kFirstGroupDelay, kGroupGap, kit::OnLanding::Point);
}

void CareView::buildProps() {
  tray = createSprite(this, "CV_ThronPlate.png", kTrayStart, 1, 1, 0);
  tray->setFlippedX(true);
  // Each item on the body has a twin here with the same number and picture, hidden at first.
  for (int k = 1; k <= kItemCount; ++k) {
    Sprite* item = createSprite(tray, kItemFiles[size_t(k)], kTrayItems[size_t(k)], kTrayItemScale,
                                kTrayItemScale, 0);
    item->setRotation(kTrayItemRotation);
    item->setVisible(false);
    trayItems[size_t(k)] = item;
  }

  towelThumb = createSprite(this, "CV_TowelThumb.png", kTowelThumbStart, 1, 1, 0);
  for (int k = 1; k <= 2; ++k) eyeTargets[size_t(k)] = hiddenBox(this, kEyeTargets[size_t(k)], 20);
  for (int k = 1; k <= 6; ++k) {
    eyeDrops[size_t(k)] = createSprite(this, "CV_EyeDrop.png", kEyeDrops[size_t(k)], kEyeDropScale,
                                       kEyeDropScale, 10);
    eyeDrops[size_t(k)]->setVisible(false);
  }

  nailLayer = Layer::create();
  // Scaling the layer to 0 collapses the shade, popup, nails and tips together, so they need no
  // hiding one by one.
  nailLayer->setScale(0);
  addChild(nailLayer, 25);
  nailShade = createSprite(nailLayer, "Black_BG.png", kNailShadeAt, 1, 1, 0);
  nailShade->setOpacity(0);
  nailPopup = createSprite(nailLayer, "CV_NailPopup.png", kNailPopupAt, 1, 1, 0);
  for (int k = 1; k <= 4; ++k) {
    nails[size_t(k)] =
        createSprite(nailLayer, numbered("CV_Nail", k, "_1.png"), kNails[size_t(k)], 1, 1, 0);
    nailTips[size_t(k)] =
        createSprite(nailLayer, "CV_NailCurPart.png", kNailTips[size_t(k)], 1, 1, 0);
    nailTips[size_t(k)]->setFlippedX(kNailTipFlipped[size_t(k)]);
    nailTips[size_t(k)]->setVisible(false);
  }

  nailCutter = createSprite(this, "CV_NailCutter1.png", kCutterStart, 1, 1, 25);
  pawTarget = hiddenBox(this, kPawTarget, 20);
  // The starting place is of no importance, as setProbe moves the box before a contact test.
  contactProbe = hiddenBox(this, {0, 0}, 20);
  // As a child of the spray tool, the mist follows it without being moved separately.
  sprayMist = createSprite(toolSprites[kSpray], "CV_Spray.png", kSprayMistAt, 1, 1, 20);
  sprayMist->setVisible(false);

  bandagePanel = createSprite(this, "CV_SidePanel.png", kSidePanelAt, 1, 0, 2);
  for (int k = 1; k <= kBandageCount; ++k) {
    std::string file = numbered("CV_BandageThumb", k);
    bandageThumbs[size_t(k)] = createSprite(bandagePanel, file, bandageThumbAt(k), 1, 1, 1);
    // Thumbs run to kBandageCount, but bodyBandages has room for indexes 1 to 4 only, one for each
    // red dot; this check keeps the index in range.
    if (k <= 4) {
      Sprite* b = createSprite(characterLayer, file, kBodyBandages[size_t(k)], kBodyBandageScale,
                               kBodyBandageScale, 1);
      b->setRotation(kBodyBandageRotation[size_t(k)]);
      b->setVisible(false);
      bodyBandages[size_t(k)] = b;
    }
    // The copy for dragging is a child of the root layer, so it is not squashed with the panel and
    // can leave it. It starts exactly where its thumb is placed.
    bandageDrags[size_t(k)] = createSprite(this, file, bandageThumbAt(k), 1, 1, 20);
    bandageDrags[size_t(k)]->setVisible(false);
  }

  Sprite* syringe = toolSprites[kSyringe];
  syringeFill = createSprite(syringe, "CV_UseTool10_1.png", kSyringeFillAt, 1, 1, -1);
  // Anchored at its left edge, the fill keeps that edge in place when its width is scaled. The z
  // of -1 puts it behind the syringe picture.
  syringeFill->setAnchorPoint({0, 0.5f});
  syringePlunger = createSprite(syringe, "CV_UseTool10_2.png", kSyringePlungerAt, 1, 1, -1);
  Sprite* thermometer = toolSprites[kThermometer];
  thermoBack = createSprite(thermometer, "CV_UseTool7_1.png", kThermoAt, 1, 1, 1);
  thermoBar = ProgressTimer::create(Sprite::create("CV_UseTool7_2.png"));
  thermoBar->setMidpoint({0, 0.5f});
  thermoBar->setBarChangeRate({1, 0});
  thermoBar->setPercentage(0);
  thermoBar->setPosition(kThermoAt);
  thermometer->addChild(thermoBar, 1);
  mouthTarget = hiddenBox(this, kMouthTarget, 20);
  chestTarget = hiddenBox(this, kChestTarget, 20);
  heart = createSprite(this, "CV_Heart.png", kHeartAt, 1, 1, 1);
  heart->setVisible(false);

  medicinePanel = createSprite(this, "CV_SidePanel.png", kSidePanelAt, 1, 0, 2);
  for (int k = 1; k <= kMedicineCount; ++k) {
    std::string file = numbered("CV_Medicen", k);
    medicines[size_t(k)] = createSprite(medicinePanel, file, medicineAt(k), 1, 1, 1);
    medicineDrags[size_t(k)] = createSprite(this, file, {0, 0}, 1, 1, 20);
    medicineDrags[size_t(k)]->setVisible(false);
  }
}

// --- Hints ------------------------------------------------------------------------------------

void CareView::arrowAt(Vec2 p, float delay) { hint()->ArrowHint(p, 0, delay, kArrowScale, -1); }

void CareView::ToolHint(int n) { tools.pointAt(n); }

// Each case picks the first target whose opacity or tag marks it as unfinished, so the arrow
// follows the treatment without a separate counter. Numbers without a case leave target null and
// show no arrow.
void CareView::ShowHint(int n) {
  auto first = [](const auto& nodes, auto pred) -> const Node* {
    // Starts at 1 because slot 0 holds a null pointer, which the predicates would dereference.
    for (size_t k = 1; k < nodes.size(); ++k)
      if (pred(nodes[k])) return nodes[k];
    return nullptr;
  };
  auto shows = [](const Node* s) { return s->opacity() != 0; };
  // The same test as in hit, so the arrow does not point at something that would ignore the
  // finger.
  auto usable = [](const Node* s) { return s->opacity() == kEnabled; };
  const Node* target = nullptr;
  float raise = kHintRaise;
  switch (n) {
    case kTweezers:
      // Thorns have the lowest numbers, so the arrow turns to the dirt only when no thorn shows
      // any more.
      target = first(bodyItems, shows);
      break;
    case kTowel:
      target = first(towelDirt, shows);
      break;
    case kDropper:
      target = first(eyeTargets, usable);
      break;
    case kScanner:
      target = pawTarget;
      break;
    case kSpray:
      // The tag sits on the thorn, but the arrow goes to the red dot of the same number: with
      // thorn 1 sprayed and thorn 2 not, the target is redDots[2]. The !target test stops at the
      // first match. kThornCount must not exceed 4, the last index of redDots.
      for (int k = 1; k <= kThornCount && !target; ++k)
        if (bodyItems[size_t(k)]->tag() == kUnsprayed) target = redDots[size_t(k)];
      break;
    case kThermometer:
      target = mouthTarget;
      raise = kHintRaiseInside;
      break;
    case kStethoscope:
      target = chestTarget;
      raise = kHintRaiseInside;
      break;
    case kHintNail:
      target = first(nails, usable);
      break;
    case kHintBandage:
      target = first(redDots, [](const Node* s) { return s->opacity() == kSprayed; });
      break;
    default:
      break;
  }
  // The position is used as it stands in the space of the target's parent, so for parts of the
  // puppy it fits only once the character layer has reached the origin.
  if (target) arrowAt(target->position() + Vec2{0, raise});
}

// --- Tool procedures --------------------------------------------------------------------------

void CareView::press(int k) {
  tools.press(k);
  // release undoes this by setting the icon to iconOf(k) again, so each press needs a matching
  // release or putBack.
  toolIcons[size_t(k)]->setTexture(kPressedIconFiles[size_t(k)]);
}

void CareView::release(int k) {
  toolButtons[size_t(k)]->setTexture(kButtonUp);
  toolIcons[size_t(k)]->setTexture(iconOf(k));
}

void CareView::putBack(int k) {
  tools.putBack(k);
  release(k);
}

// After the delay the sign takes 1.2 seconds: 0.3 to grow, 0.5 for a full turn that ends at the
// starting angle, and 0.4 for a small bounce to 1.1 and back. A delay of zero or less adds no
// waiting action.
void CareView::doneSignSpin(int k, float delay) {
  std::vector<act::Fn> spin;
  if (delay > 0) spin.push_back(act::delay(delay));
  for (act::Fn a : {act::scaleTo(0.3f, 1.0f), act::rotateBy(0.5f, 360), act::scaleTo(0.2f, 1.1f),
                    act::scaleTo(0.2f, 1.0f)})
    spin.push_back(a);
  doneSigns[size_t(k)]->runAction(act::seq(spin));
}

void CareView::groupChange(int out, int in, float delay) {
  // The numbers are captured by value because the function returns long before the delay is over.
  // Both groups get their orders at the same moment; kGroupOutDelay and kGroupInDelay set them
  // apart.
  runAction(act::seq({act::delay(delay), act::call([this, out, in] {
                        tools.leaveGroup(out, kGroupOutDelay, kGroupGap, kGroupOutTime);
                        tools.arriveGroup(in, kGroupInDelay, kGroupGap, kit::OnLanding::Point);
                      })}));
}

void CareView::quietFor(float t) { TouchMethod(t); }

// Call this before probeTouches, which tests the probe wherever it was last put. With the finger
// at (400, 300) and an offset of (-50, 80), the probe goes to (350, 380).
void CareView::setProbe(Vec2 offset) { contactProbe->setPosition(touchPoint + offset); }

bool CareView::probeTouches(const Node* target) const {
  // Both boxes in their own parents' spaces: the character layer sits at the origin once the
  // puppy has arrived.
  return contactProbe->boundingBox().intersects(target->boundingBox());
}

// The opacity must equal kEnabled exactly, so a dimmed or faded sprite cannot be picked up. p has
// to be in the space of the sprite's parent.
bool CareView::hit(const Sprite* s, Vec2 p) {
  return s->opacity() == kEnabled && s->boundingBox().contains(p);
}

void CareView::burstOverPuppy(float time) { hint()->Particle(kPuppyAt, time, false); }

// --- Touches ----------------------------------------------------------------------------------

void CareView::onTouchMoved(Touch* t) {
  // While input is off, only the finger's place is recorded and no step is called. That keeps
  // touchPoint current for the first contact test after the pause.
  if (!Director::get().events().isEnabled()) {
    touchPoint = toLocal(t->location());
    return;
  }
  kit::Activity::onTouchMoved(t);
}

// Nothing here checks which tool is held: five steps get their normal ended call, and the other
// six tools go through releaseHandTool. Each ended handler called here must therefore do nothing
// when its own tool is not in use.
void CareView::onTouchCancelled(Touch* t) {
  touchPoint = toLocal(t->location());
  tweezersEnded(touchPoint);
  towelEnded(touchPoint);
  cutterEnded(touchPoint);
  bandageEnded(touchPoint);
  medicineEnded(touchPoint);
  for (int k : {kDropper, kScanner, kSpray, kThermometer, kStethoscope, kSyringe})
    releaseHandTool(k);
}

void CareView::releaseHandTool(int k) {
  // Clearing the flag below makes a second call harmless, and tools that are not in the hand are
  // left alone.
  if (!toolActive[size_t(k)]) return;
  putBack(k);
  toolActive[size_t(k)] = false;
  // The old arrow must go before ToolHint sets the new one; the other way round, the new arrow
  // would be hidden.
  hint()->HideArrow();
  ToolHint(k);
}
