/*
 * Runs the playroom scene, where a child paints a picture, decorates it with stickers and saves
 * it, and visits the craft corner, in either order. Touches enter through onTouchBegan, which
 * tests camera, board, page, picture choices, tools and sizes before offering the finger to the
 * stickers; later moves drag a held sticker or lay paint on the canvas. chooseTool sets the mode
 * that decides what a list button or a moving finger does. Opacity doubles as a switch: board,
 * page, choices and camera answer taps at 255 and ignore them at 254. Both tasks end in
 * completionTest, which waits for both flags.
 */
#include "activities/play/play_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/globals.h"
#include "app/host_bridge.h"
#include "app/routes.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/render/clipping_node.h"
#include "engine/render/particles.h"
#include "engine/render/render_texture.h"
#include "engine/ui/scroll_view.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "kit/sprite_factory.h"

using namespace eng;
using namespace play;

namespace {

// Joins stem, number and tail, so ("Paint_Picture", 2, "_1.png") gives "Paint_Picture2_1.png", the
// outline that belongs to "Paint_Picture2.png".
std::string numbered(const char* stem, int n, const char* tail = ".png") {
  return stem + std::to_string(n) + tail;
}

// A direct child of the scene tagged 500 or more is taken for a sticker by update, stickers and
// the touch code, so other nodes added here need lower tags. Tag 0 falls outside the range, which
// lets heldSticker and currentSticker use 0 for "none".
bool isStickerTag(int tag) { return tag >= kStickerScanFrom; }

// A pulse: to 0.85 and back, 0.2 s each way.
FiniteTimeAction* pulse() {
  return act::seq({act::scaleTo(kPulseHalf, kPulseScale), act::scaleTo(kPulseHalf, 1.0f)});
}

// Swings between 0.55 and 0.6, the dot's resting scale, until stopAllActions ends it. chooseSize
// then has to reset the scale, because the swing can stop anywhere in between.
void sizePulse(Node* dot) {
  dot->runAction(act::forever(act::seq(
      {act::scaleTo(kPulseHalf, kSizeDotPulseScale), act::scaleTo(kPulseHalf, kSizeDotScale)})));
}

}  // namespace

Scene* PlayingView::createScene() { return makeScene<PlayingView>(); }

PlayingView::PlayingView()
    : kit::Activity("PlayingView", kit::SharedPair{&Playing_Hint, &Playing_setting}) {
  buildStage();
  buildPaintPanel();

  // 11. Bobbing markers over the board and the page.
  auto bob = [] { return act::forever(act::jumpBy(kArrowBob, {0, 0}, kArrowBobHeight, 2)); };
  // Each arrow gets its own action from bob, since a running action belongs to one node. The jump
  // has no travel, so the arrow lands where it started and repeating it causes no drift.
  boardArrow = createSprite(this, "arrow.png", kBoardArrowAt, 1, 1, 0);
  boardArrow->runAction(bob());
  pageArrow = createSprite(this, "arrow.png", kPageArrowAt, 1, 1, 0);
  pageArrow->runAction(bob());

  scheduleUpdate();
  finishBuilding();
}

void PlayingView::buildStage() {
  background = createSprite(this, "Playing_BG.png", kCentre, 1, 1, 0);

  drawingBoard = createSprite(this, "Playing_PaintBoard.png", kBoardAt, 1, 1, 0);
  boardPicture = createSprite(this, "Playing_BoardSticker.png", kBoardPictureAt, 1, 1, 0);
  boardPicture->setOpacity(0);
  boardPicture->runAction(
      act::seq({act::delay(kBoardPictureDelay), act::fadeTo(kBoardPictureFade, 255)}));
  boardBrush = createSprite(this, "Playing_BoardBrush.png", kBoardBrushAt, 1, 1, 0);
  {
    // The rest is part of the loop, so one round takes 0.2 + 4 x 1 = 4.2 s. The last path point
    // equals the brush's starting place, so a new round begins without a jump.
    std::vector<FiniteTimeAction*> wander{act::delay(kBoardBrushRest)};
    for (Vec2 p : kBoardBrushPath) wander.push_back(act::moveTo(kBoardBrushLeg, p));
    boardBrush->runAction(act::forever(act::seq(wander)));
  }

  page = createSprite(this, "Playing_Page.png", kPageAt, 1, 1, 0);
  ballShadow = createSprite(this, "Playing_BallShadow.png", kBallShadowAt, 1, 1, 0);
  ball = createSprite(this, "Playing_Ball.png", kBallAt, 1, 1, 0);

  turtle = createSprite(this, "Playing_Turtle.png", kTurtleOut, 1, 1, 0);
  for (size_t w = 0; w < turtleWheels.size(); ++w) {
    turtleWheels[w] = createSprite(turtle, "Playing_TurtleWheel.png", kWheelsAt[w], 1, 1, 0);
    turtleWheels[w]->runAction(act::forever(act::rotateBy(kWheelTurn, -360)));
  }
  createSprite(turtle, "Playing_TurtleShadow.png", kTurtleShadowAt, 1, 1, -1);

  // The shadow is scaled to nothing while the ball is in the air and comes back on landing: 1 s at
  // rest, then two jumps within 3 s.
  ball->runAction(act::forever(act::seq({
      act::delay(kBallRest),
      act::call([this] { ballShadow->setScale(0); }),
      act::jumpBy(kBallJump, {0, 0}, kBallJumpHeight, kBallJumps),
      act::call([this] { ballShadow->setScale(1); }),
  })));

  // The wheels are separate child sprites, so flipping the turtle's picture does not mirror their
  // places; they are moved to the flipped spots in the same sequence as the flip. The spots are
  // copied into the callback, which runs long after this function has returned.
  auto placeWheels = [this](const std::array<Vec2, 2>& at) {
    return act::call([this, at] {
      for (size_t w = 0; w < turtleWheels.size(); ++w) turtleWheels[w]->setPosition(at[w]);
    });
  };
  turtle->runAction(act::forever(act::seq({
      act::delay(kTurtleRest),
      act::moveTo(kTurtleDrive, kTurtleIn),
      act::delay(kTurtleRest),
      act::flipX(true),
      placeWheels(kWheelsFlippedAt),
      act::moveTo(kTurtleDrive, kTurtleOut),
      act::flipX(false),
      placeWheels(kWheelsAt),
  })));

  // The puppy slides up and breathes.
  characterLayer = Layer::create();
  addChild(characterLayer, 1);
  characterLayer->setScale(kCharacterScale);
  characterLayer->setPosition(kCharacterStart);
  characterLayer->runAction(act::seq(
      {act::delay(kCharacterDelay), act::easeBackOut(act::moveTo(kCharacterSlide, kCharacterAt))}));
  // With the anchor at the bottom centre, breathing shrinks the puppy towards its feet and they
  // stay on the floor. The slide changes position and the breathing changes scale, so both can run
  // at once.
  characterLayer->setAnchorPoint({0.5f, 0});
  characterLayer->runAction(act::forever(act::seq({
      act::scaleTo(kCharacterBreath, kCharacterBreathScale),
      act::scaleTo(kCharacterBreath, kCharacterScale),
  })));
  for (size_t i = 0; i < kCharacterFiles.size(); ++i)
    createSprite(characterLayer, kCharacterFiles[i], i == 0 ? kCharShadowAt : kCharAt, 1, 1, 0);

  // The picture choice waits above the screen; the shade under it is clear until it opens.
  pictureChooser = Layer::create();
  addChild(pictureChooser, 5);
  pictureChooser->setPosition(kChooserHidden);
  blackOverlay = createSprite(this, "Black_BG.png", kCentre, 1, 1, 0);
  blackOverlay->setOpacity(0);
  createSprite(pictureChooser, "Playing_PagePopup.png", kPopupAt, 1, 1, 0);
  // The choices start at scale 0, which hides them and also keeps onTouchBegan from accepting
  // them. openPainting scales them up once the chooser has dropped.
  for (int n = 1; n <= kPictureCount; ++n)
    pictureChoices[size_t(n)] = createSprite(pictureChooser, numbered("Playing_PaintSelect", n),
                                             kChoiceAt[size_t(n)], 0, 0, 0);
}

// Builds the whole panel up front at scale 0, and choosePicture opens it by scaling the layer to
// 1. The layer stays at the origin, so once open its coordinates match the scene's, and the touch
// code can compare touchPoint directly with the boxes of the camera button and the picture.
void PlayingView::buildPaintPanel() {
  paintLayer = Layer::create();
  addChild(paintLayer, 5);
  paintLayer->setScale(0);

  sizePanel = createSprite(paintLayer, "Paint_SizePanel.png", kSizePanelAt, kSizePanelScale,
                           kSizePanelScale, 0);
  toolPanel = createSprite(paintLayer, "Paint_Panel2.png", kToolPanelAt, 1, 1, 0);
  for (int d = 1; d <= kSizeCount; ++d)
    sizeDots[size_t(d)] = createSprite(sizePanel, numbered("Paint_DarkColor", d),
                                       kSizeDotsAt[size_t(d)], kSizeDotScale, kSizeDotScale, 0);
  listPanel = createSprite(paintLayer, "Paint_Panel1.png", kListPanelAt, 1, 1, 0);
  paintPopup = createSprite(paintLayer, "Paint_Popup.png", kPictureAt, 1, 1, 0);
  paintPopupBorder = createSprite(paintLayer, "Paint_PopupBorder.png", kPictureAt, 1, 1, 1);
  for (int i = 1; i <= kIconCount; ++i)
    paintIcons[size_t(i)] =
        createSprite(toolPanel, numbered("Paint_MainIcon", i), kIconAt[size_t(i)], 1, 1, 0);
  picture = createSprite(paintLayer, "Paint_Picture1.png", kPictureAt, 1, 1, 0);
  pictureOutline = createSprite(paintLayer, "Paint_Picture1_1.png", kPictureAt, 1, 1, 1);

  for (int c = 1; c <= kListCount; ++c) {
    auto* list = ScrollView::create(kListSize);
    list->setPosition(kListPosition);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    list->setInnerContainerSize({kListSize.width, float(kListInnerHeight[size_t(c)])});
    listPanel->addChild(list);
    list->setVisible(false);
    list->scrollToBottom(kListToBottom, true);
    itemLists[size_t(c)] = list;
  }

  // Rows count down from the top of the inner container. Colour row 1 sits at 1440 - 70 = 1370 and
  // row 20 at 40, inside a height of 1400; sticker row 10 sits at 1260 - 1200 = 60. Adding items
  // means raising the inner height and the top y together.
  auto rowY = [](int list, int k) {
    return float(kListTopY[size_t(list)] - kListSpacing[size_t(list)] * k);
  };
  // The tag is the item's number within its own list, so the same tag occurs in several lists.
  // OnButtonClickSideTool relies on it as an array index and checks the sender to tell the lists
  // apart.
  auto side = [this](Button* b, int tag, ScrollView* list, float x, float y) {
    b->setScale(1);
    b->setPosition(x, y);
    b->setZoomOnPress(false);
    b->setTag(tag);
    b->setTouchHandler([this](Button* s, TouchPhase p) { OnButtonClickSideTool(s, p); });
    list->addChild(b);
  };
  for (int k = 1; k <= kColourCount; ++k) {
    Button* b1 = Button::create("Paint_Brush1.png");
    side(b1, k, itemLists[1], float(kListRowX[1]), rowY(1, k));
    Sprite* colour1 = Sprite::create("Paint_Brush1_Color.png");
    colour1->setPosition(b1->contentSize().width / 2, b1->contentSize().height / 2);
    colour1->setColor(kPaintColours[size_t(k)]);
    // Brush 1 has its tint behind the button picture, at z -1, while brush 2 sandwiches it between
    // the button and a separate top picture.
    b1->addChild(colour1, -1);
    brush1Buttons[size_t(k)] = b1;

    Button* b2 = Button::create("Paint_Brush2.png");
    side(b2, k, itemLists[2], float(kListRowX[2]), rowY(2, k));
    Vec2 mid{b2->contentSize().width / 2, b2->contentSize().height / 2};
    Sprite* colour2 = createSprite(b2, "Paint_Brush2_Color.png", mid, 1, 1, 0);
    colour2->setColor(kPaintColours[size_t(k)]);
    createSprite(b2, "Paint_Brush2_Top.png", mid, 1, 1, 0);
    brush2Buttons[size_t(k)] = b2;
  }
  // Row 1 standing out, colourIndex 1, brushSize 1 and the pulsing first dot have to agree,
  // because painting can start before the child has picked a colour or a size.
  brush1Buttons[1]->setPositionX(kSelectedRowX);
  brush2Buttons[1]->setPositionX(kSelectedRowX);
  brushSize = 1;
  colourIndex = 1;
  sizePulse(sizeDots[1]);
  for (int k = 1; k <= kStickerCount; ++k) {
    Button* b = Button::create(numbered("Paint_StickerThumb", k));
    side(b, k, itemLists[3], float(kListRowX[3]), rowY(3, k));
    stickerThumbs[size_t(k)] = b;
  }

  // The paint shows only on the picture's own pixels.
  paintClip = ClippingNode::create(picture);
  paintClip->setInverted(false);
  paintClip->setAlphaThreshold(0);
  paintLayer->addChild(paintClip);
  // The canvas measures 1136 x 640 and is centred on (568, 320), exactly half of that, so a canvas
  // coordinate equals a scene coordinate. paintMove depends on this when it places dabs at touch
  // positions without converting them.
  canvas = RenderTexture::create(kCanvasWidth, kCanvasHeight);
  canvas->setPosition(kCentre);
  paintClip->addChild(canvas.get());

  cameraButton =
      createSprite(paintLayer, "camera.png", {kCameraAt.x, kCameraAt.y - mrYMaxGap}, 1, 1, 1);
  // The camera stays hidden until paintMove sees a brush move over the picture, so an untouched
  // picture cannot be saved.
  cameraButton->setVisible(false);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void PlayingView::onEnter() {
  kit::Activity::onEnter();
  if (multiTouchBeforeCover_) {
    multiTouchBeforeCover_ = false;
    setMultiTouch(true);
  }
}

void PlayingView::onExit() {
  // Fingers still on the scene are gone once it no longer runs.
  if (heldSticker != 0) releaseSticker();
  liveTouches_.clear();
  // The state has to be remembered before setMultiTouch(false), which clears multiTouchOn.
  // Multi-touch is a setting of the host and not of this scene, so it is switched off before
  // another scene runs.
  multiTouchBeforeCover_ = multiTouchOn;
  if (multiTouchOn) setMultiTouch(false);
  kit::Activity::onExit();
}

void PlayingView::setMultiTouch(bool on) {
  multiTouchOn = on;
  if (on)
    AdCall_Jni::EnableMultyTouch();
  else
    AdCall_Jni::DisableMultyToch();
}

bool PlayingView::paintOpen() const { return paintLayer->isShownOnScreen(); }

// --- Stickers ----------------------------------------------------------------------------------

Sprite* PlayingView::sticker(int tag) const {
  if (!isStickerTag(tag)) return nullptr;
  return dynamic_cast<Sprite*>(childByTag(tag));
}

// Returns the stickers in drawing order, bottom first. renumberStickers and SavePhoto walk the
// list forwards to keep that order, and stickerBegan walks it backwards to find the topmost one.
std::vector<Sprite*> PlayingView::stickers() {
  std::vector<Sprite*> out;
  for (auto& c : sortedChildren())
    if (isStickerTag(c->tag()))
      if (auto* s = dynamic_cast<Sprite*>(c.get())) out.push_back(s);
  return out;
}

// Keeps the close buttons in step each frame, so other code merely sets currentSticker and the
// right button appears. The button is a child and shrinks with its sticker; scaling it by the
// inverse cancels that, so a sticker at 0.5 gets a button at 2 and its size on screen stays the
// same.
void PlayingView::update(float /*dt*/) {
  for (auto& c : children()) {
    if (!isStickerTag(c->tag())) continue;
    Node* close = c->childByTag(kCloseTag);
    // A sticker shrunk to nothing has no size to keep.
    if (!close || c->scaleX() == 0) continue;
    close->setScale(1.0f / c->scaleX());
    close->setVisible(currentSticker != 0 && c->tag() == currentSticker);
  }
}

// Packs the stickers' z-orders down to start at 10, above the paint layer's 5, and puts the
// brought sticker, if given, last. With three stickers they become 10, 11 and 12. From the
// fortieth on they share 49 and depend on the order of adding.
void PlayingView::renumberStickers(Sprite* brought) {
  std::vector<Sprite*> order = stickers();
  if (brought) {
    std::erase(order, brought);
    order.push_back(brought);
  }
  // Added again in their drawing order, they keep it with the lowest z-orders.
  int z = kFirstStickerZ;
  for (Sprite* s : order) {
    // Holds a reference while the sticker has no parent; without it, removal could destroy the
    // sprite before it is added again.
    Ptr<Sprite> keep(s);
    removeChild(s, false);
    addChild(s, z, s->tag());
    z = std::min(z + 1, kStickerZLimit - 1);
  }
  // The two callers count differently. frontZ raises the counter before using it, so it is left at
  // the brought sticker's own z; CreateStiker uses it before raising it, so it is left at the next
  // free z.
  nextStickerZ = brought ? brought->localZOrder() : z;
}

// Brings a sticker to the front and returns its new z, staying below 50. At 48 the sticker gets
// 49; at 49 the next step would reach the limit, so the stickers are packed instead and the
// brought one ends on top.
int PlayingView::frontZ(Sprite* brought) {
  if (nextStickerZ + 1 >= kStickerZLimit) {
    renumberStickers(brought);
    return brought->localZOrder();
  }
  ++nextStickerZ;
  brought->setLocalZOrder(nextStickerZ);
  return nextStickerZ;
}

// Adds the sticker to the scene and not to the paint panel, which is why SavePhoto has to draw
// stickers separately. The new sticker becomes current at once, so its close button shows before
// it has been touched.
void PlayingView::CreateStiker() {
  if (nextStickerZ >= kStickerZLimit) renumberStickers(nullptr);
  Sprite* s = Sprite::create(numbered("Paint_StickerUse", stickerNumber));
  s->setPosition(kStickerStart);
  s->setOpacity(255);
  addChild(s, nextStickerZ, nextStickerTag);
  Size size = s->contentSize();
  Sprite* close = createSprite(
      s, "Btn_Close.png", {size.width + kCloseOffset.x, size.height + kCloseOffset.y}, 1, 1, 0);
  // The close button is looked up within its own sticker, so all stickers can use the same tag for
  // it.
  close->setTag(kCloseTag);
  currentSticker = nextStickerTag;
  ++nextStickerTag;
  ++nextStickerZ;
}

void PlayingView::deleteBurst(Vec2 at) {
  auto* burst = ParticleSystem::create("Delete.plist");
  burst->setPosition(at);
  burst->setAutoRemoveOnFinish(true);
  addChild(burst, std::min(nextStickerZ, kStickerZLimit - 1));
  // A burst that never ends by itself (a broken file) still goes.
  burst->runAction(act::seq({act::delay(3.0f), act::removeSelf()}));
}

// Compares ids with the list kept by onTouchBegan and onTouchEnded. The new finger is listed
// before stickerBegan runs, so it already counts as down there.
bool PlayingView::isDown(const Touch* t) const {
  return std::find(liveTouches_.begin(), liveTouches_.end(), t->id()) != liveTouches_.end();
}

// Decides what a new finger means for the stickers. While one is held, the finger joins it as the
// second of a pinch wherever it lands, and a third is ignored. Otherwise a visible close button is
// tried before picking, because it reaches beyond the sticker's corner and may overlap another
// sticker.
void PlayingView::stickerBegan(Touch* t) {
  if (heldSticker >= 1) {
    // A finger that left without being heard of no longer holds anything.
    if (stickerTouches.empty() || !isDown(stickerTouches.front().get())) {
      // Falls through after letting go, so this same finger can still press a close button or pick
      // up a sticker.
      releaseSticker();
    } else {
      std::erase_if(stickerTouches, [this](const Ptr<Touch>& r) { return !isDown(r.get()); });
      if (stickerTouches.size() < 2) stickerTouches.emplace_back(t);
      touchCount = int(stickerTouches.size());
      return;
    }
  }

  // The close button of the current sticker deletes it.
  for (auto& c : children()) {
    if (!isStickerTag(c->tag())) continue;
    Node* close = c->childByTag(kCloseTag);
    if (!close || !close->isVisible()) continue;
    if (!close->boundingBox().contains(c->toLocal(t->location()))) continue;
    Director::get().audio().stopAllEffects();
    playEffect("Dustbeen_move.mp3");
    deleteBurst(c->position());
    c->removeFromParent();
    currentSticker = 0;
    return;
  }

  // The sticker drawn on top under the finger is picked and comes further to the front.
  std::vector<Sprite*> order = stickers();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Sprite* s = *it;
    // A sticker shrunk to nothing cannot be picked. The first hit wins, since the walk starts from
    // the top.
    if (s->scaleX() <= 0 || !s->isVisible() || !s->boundingBox().contains(touchPoint)) continue;
    playEffect("Tap_SOund.mp3");
    frontZ(s);
    stickerTouches.clear();
    stickerTouches.emplace_back(t);
    touchCount = 1;
    heldSticker = currentSticker = s->tag();
    return;
  }
}

// The half-transparent opacity set by onTouchMoved is the sign that the sticker was dropped
// outside its area, and such a sticker is deleted. One dropped inside stays current, so its close
// button remains until a later touch ends with nothing held.
void PlayingView::releaseSticker() {
  Sprite* s = sticker(heldSticker);
  if (s && s->opacity() == kStickerOutside) {
    playEffect("Dustbeen_move.mp3");
    deleteBurst(touchPoint);
    s->removeFromParent();
    currentSticker = 0;
  }
  heldSticker = 0;
  stickerTouches.clear();
  touchCount = 0;
  gestureRotating = false;
}

// Scales by the change in finger distance and turns by the change in angle. At scale 1, fingers
// moving from 200 to 180 apart give 0.9. A result of 0.4 or less, or 1 or more, is dropped and not
// clamped, so the sticker keeps its last accepted scale. Fingers that were on one spot skip the
// division.
void PlayingView::tryBasicToolsGesturesMoved(Sprite* s, Touch* first, Touch* second) {
  Vec2 a1 = first->location(), a0 = first->previousLocation();
  Vec2 b1 = second->location(), b0 = second->previousLocation();
  float dist = a1.distance(b1);
  float prevDist = a0.distance(b0);
  if (prevDist > 0) {
    float scale = dist / prevDist * s->scaleX();
    if (scale < kMaxStickerScale && scale > kMinStickerScale) s->setScale(scale);
  }
  // The angle is in degrees from the y axis: 0 with the first finger straight above the second, 90
  // with it to the right. Passing from 179 to -179 adds -358, which looks the same as a turn of 2.
  float angle = std::atan2(a1.x - b1.x, a1.y - b1.y) * 57.29578f;
  gestureAngle = angle;
  // The first move of a pinch merely records the angle. Otherwise the sticker would jump by the
  // difference from the previous pinch.
  if (gestureRotating) s->setRotation(s->rotation() + (angle - lastGestureAngle));
  lastGestureAngle = angle;
  gestureRotating = true;
}

// --- Touches -----------------------------------------------------------------------------------

bool PlayingView::onTouchBegan(Touch* t) {
  kit::Activity::onTouchBegan(t);
  liveTouches_.push_back(t->id());

  if (paintOpen() && cameraButton->isVisible() && cameraButton->opacity() == 255 &&
      cameraButton->boundingBox().contains(touchPoint))
    takePhoto();
  else if (drawingBoard->opacity() == 255 && drawingBoard->boundingBox().contains(touchPoint))
    openPainting();
  else if (page->opacity() == 255 && page->boundingBox().contains(touchPoint))
    openCraft();

  Vec2 inChooser = pictureChooser->toLocal(t->location());
  for (int n = 1; n <= kPictureCount; ++n) {
    Sprite* choice = pictureChoices[size_t(n)];
    if (choice->scaleX() > 0 && choice->opacity() == 255 &&
        choice->boundingBox().contains(inChooser))
      choosePicture(n);
  }

  if (paintOpen()) {
    Vec2 inTools = toolPanel->toLocal(t->location());
    for (int i = 1; i <= kIconCount; ++i) {
      Sprite* icon = paintIcons[size_t(i)];
      // The chosen icon pulses forever and so has a running action, which makes a second tap on it
      // do nothing. chooseTool stops the other icons, leaving them ready to be tapped.
      if (icon->boundingBox().contains(inTools) && icon->numberOfRunningActions() == 0 &&
          icon->opacity() == 255) {
        chooseTool(i);
        break;
      }
    }
    Vec2 inSizes = sizePanel->toLocal(t->location());
    for (int d = 1; d <= kSizeCount; ++d)
      if (sizeDots[size_t(d)]->boundingBox().contains(inSizes)) chooseSize(d);
  }

  stickerBegan(t);
  return true;
}

// Fingers are matched by touch object, so one that has not joined the held sticker cannot move it.
// One finger puts the sticker straight at touchPoint without keeping the grab offset; with two,
// its place and opacity stay as they were and it scales and turns.
void PlayingView::onTouchMoved(Touch* t) {
  kit::Activity::onTouchMoved(t);
  const bool recorded = std::any_of(stickerTouches.begin(), stickerTouches.end(),
                                    [t](const Ptr<Touch>& r) { return r.get() == t; });
  if (heldSticker != 0 && recorded) {
    if (Sprite* s = sticker(heldSticker)) {
      currentSticker = heldSticker;
      if (touchCount == 1) {
        s->setPosition(touchPoint);
        s->setOpacity(kStickerArea.contains(touchPoint) ? 255 : kStickerOutside);
      } else if (touchCount == 2) {
        tryBasicToolsGesturesMoved(s, stickerTouches[0].get(), stickerTouches[1].get());
      }
    }
  }
  if (paintOpen() && (brushOn || eraserOn)) paintMove(t);
}

void PlayingView::onTouchEnded(Touch* t) {
  // touchPoint must be refreshed before releaseSticker, which places the deletion burst there.
  touchPoint = toLocal(t->location());
  std::erase(liveTouches_, t->id());
  const bool recorded = std::any_of(stickerTouches.begin(), stickerTouches.end(),
                                    [t](const Ptr<Touch>& r) { return r.get() == t; });
  // Lifting either finger of a pinch lets the sticker go. When the remaining finger lifts, nothing
  // is held any more, so currentSticker is cleared and the close button disappears.
  if (heldSticker == 0)
    currentSticker = 0;
  else if (recorded)
    releaseSticker();
  kit::Activity::onTouchEnded(t);  // the touch log line
}

// --- The stage ---------------------------------------------------------------------------------

void PlayingView::openPainting() {
  Tap_Sound();
  // Both go to 254 so that neither answers touches meant for the chooser or the paint panel in
  // front of them. paintingSaved puts the page back to 255.
  drawingBoard->setOpacity(254);
  page->setOpacity(254);
  boardArrow->setVisible(false);
  blackOverlay->runAction(act::fadeTo(kOverlayFade, 255));
  pictureChooser->runAction(
      act::seq({act::easeBackOut(act::moveTo(kChooserDrop, {0, 0})), act::call([this] {
                  // Choice n starts after 0.2 x n s and takes 0.3 s, so the fifth is fully out 1.3
                  // s after the chooser has landed.
                  playEffect("pop_up_open.mp3");
                  for (int n = 1; n <= kPictureCount; ++n)
                    pictureChoices[size_t(n)]->runAction(act::seq(
                        {act::delay(kChoiceDelayStep * float(n)), act::scaleTo(kChoicePop, 1)}));
                })}));
}

void PlayingView::openCraft() {
  // The craft corner is requested before the pulse, which gives it 0.4 s before the scene change
  // asks for it.
  prefetchCraftCorner();
  page->setOpacity(254);
  drawingBoard->setOpacity(254);
  pageArrow->setVisible(false);
  page->runAction(act::seq({
      act::scaleTo(kPulseHalf, kPulseScale),
      act::scaleTo(kPulseHalf, 1.0f),
      act::call([] { enterCraftCorner(TransitionKind::FadeBlack, kCraftFade); }),
      // The scene stands still while the craft covers it: this runs once the craft has popped.
      act::delay(kCraftReturnDelay),
      act::call([this] { craftReturned(); }),
  }));
}

void PlayingView::choosePicture(int n) {
  Tap_Sound();
  pictureChoices[size_t(n)]->runAction(
      act::seq({pulse(), act::call([this, n] {
                  for (int k = 1; k <= kPictureCount; ++k)
                    pictureChoices[size_t(k)]->setOpacity(254);
                  pictureNumber = n;
                  picture->setTexture(numbered("Paint_Picture", n));
                  pictureOutline->setTexture(numbered("Paint_Picture", n, "_1.png"));
                  pictureChooser->setScale(0);
                  paintLayer->runAction(act::scaleTo(kPanelOpen, 1.0f));
                })}));
}

// Sets the state that later touches read: brushOn and eraserOn for paintMove, paintMode for the
// list buttons and the dab picture, and multi-touch for sticker pinches alone. The 1 s quiet time
// covers the list panel's 0.5 s slide and the size panel's 1 s slide.
void PlayingView::chooseTool(int i) {
  Tap_Sound();
  for (int k = 1; k <= kIconCount; ++k) {
    paintIcons[size_t(k)]->stopAllActions();
    paintIcons[size_t(k)]->setScale(1);
  }
  paintIcons[size_t(i)]->runAction(act::forever(pulse()));
  TouchMethod(kToolQuiet);

  auto hideLists = [this] {
    for (int c = 1; c <= kListCount; ++c) {
      itemLists[size_t(c)]->setVisible(false);
      itemLists[size_t(c)]->scrollToBottom(kListToBottom, true);
    }
  };
  auto brush = [this](int mode, const char* dab, const std::array<Vec2, kSizeCount + 1>& at) {
    setMultiTouch(false);
    brushOn = true;
    paintMode = mode;
    sizePanel->runAction(act::moveTo(kSizePanelSlide, kSizePanelOut));
    for (int d = 1; d <= kSizeCount; ++d) {
      sizeDots[size_t(d)]->setTexture(numbered(dab, d));
      sizeDots[size_t(d)]->setPosition(at[size_t(d)]);
    }
  };
  switch (i) {
    case kBrush1:
      brush(1, "Paint_DarkColor", kSizeDotsBrush1At);
      break;
    case kBrush2:
      brush(2, "Paint_LightColor", kSizeDotsBrush2At);
      break;
    case kStickers:
      brushOn = eraserOn = false;
      paintMode = 3;
      hideLists();
      sizePanel->runAction(act::moveTo(kSizePanelSlide, kSizePanelBack));
      setMultiTouch(true);
      break;
    // The eraser leaves paintMode as it was, so it rubs with the dab shape and size of the brush
    // used before it.
    case kEraser:
      setMultiTouch(false);
      brushOn = false;
      eraserOn = true;
      hideLists();
      listPanel->runAction(act::moveTo(kListPanelSlideBack, kListPanelBack));
      sizePanel->runAction(act::moveTo(kSizePanelSlide, kSizePanelBack));
      break;
    default:
      return;
  }
  // Tool numbers 1 to 3 are also list numbers, so the icon number picks the list directly. The
  // eraser is 4 and has none. Changing the enum's values would break this match.
  if (i <= kListCount) {
    hideLists();
    itemLists[size_t(i)]->setVisible(true);
    listPanel->runAction(
        act::seq({act::moveTo(kListPanelSlide, kListPanelOut), act::call([this, i] {
                    itemLists[size_t(i)]->setVisible(true);
                    itemLists[size_t(i)]->scrollToTop(kListToTop, true);
                  })}));
  }
}

void PlayingView::chooseSize(int d) {
  Tap_Sound();
  for (int k = 1; k <= kSizeCount; ++k) {
    sizeDots[size_t(k)]->stopAllActions();
    sizeDots[size_t(k)]->setScale(kSizeDotScale);
  }
  sizePulse(sizeDots[size_t(d)]);
  brushSize = d;
}

// paintMode selects which list may answer. Tags repeat between lists, so the button must also be
// the very one stored at its tag before the choice counts. Both brushes share colourIndex, so the
// latest choice in either list sets the colour.
void PlayingView::OnButtonClickSideTool(Button* sender, TouchPhase phase) {
  if (phase != TouchPhase::Ended) return;
  const int t = sender->tag();
  auto choose = [&](std::array<Button*, kColourCount + 1>& row) {
    if (t < 1 || t > kColourCount || row[size_t(t)] != sender) return;
    Tap_Sound();
    for (int k = 1; k <= kColourCount; ++k) row[size_t(k)]->setPositionX(kUnselectedRowX);
    row[size_t(t)]->setPositionX(kSelectedRowX);
    colourIndex = t;
  };
  switch (paintMode) {
    case 3:
      if (t < 1 || t > kStickerCount || stickerThumbs[size_t(t)] != sender) return;
      Tap_Sound();
      stickerNumber = t;
      CreateStiker();
      break;
    case 2:
      choose(brush2Buttons);
      break;
    case 1:
      choose(brush1Buttons);
      break;
    default:
      break;
  }
}

// --- Painting ----------------------------------------------------------------------------------

void PlayingView::paintMove(Touch* t) {
  if (!canvas) return;  // the painting is saved
  const bool brush = brushOn;
  Vec2 c = toLocal(t->location());
  Vec2 p = toLocal(t->previousLocation());
  // Stands before the length test, so even a tiny brush move over the picture brings up the
  // camera. The eraser does not.
  if (brush && picture->boundingBox().contains(touchPoint)) cameraButton->setVisible(true);

  float d = c.distance(p);
  if (d <= 1) return;  // too short to paint
  dabs.clear();
  const int n = int(d);
  dabs.reserve(size_t(n));
  // Erasing is painting in white; nothing is removed from the canvas.
  const Color3B colour = brush ? kPaintColours[size_t(colourIndex)] : Color3B::white();
  for (int i = 0; i < n; ++i) {
    Sprite* dab = Sprite::create("Paint_DarkColor1.png");
    if (paintMode == 2) {
      dab->setTexture(numbered("Paint_LightColor", brushSize));
      dab->setBlendFunc({BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha});
    } else if (paintMode == 1) {
      dab->setTexture(numbered("Paint_DarkColor", brushSize));
    }
    dab->setColor(colour);
    // The dabs are kept in the member list until the next segment or paintingSaved clears it, so
    // they outlive the drawing between begin and end.
    dabs.emplace_back(dab);
  }
  canvas->begin();
  for (int i = 0; i < n; ++i) {
    Sprite* dab = dabs[size_t(i)].get();
    dab->setPosition(c + (p - c) * (float(i) / d));
    canvas->visitNode(dab);
    dab->cleanup();
  }
  canvas->end();
}

// --- Saving ------------------------------------------------------------------------------------

void PlayingView::takePhoto() {
  Tap_Sound();
  const bool saved = SavePhoto();
  playEffect("Camera.mp3");
  cameraButton->setOpacity(254);
  cameraButton->runAction(act::seq({pulse(), act::delay(kSavedDelay), act::call([this, saved] {
                                      // A painting that could not be written leaves the
                                      // panel open, ready for another try.
                                      if (saved)
                                        paintingSaved();
                                      else
                                        cameraButton->setOpacity(255);
                                    })}));
}

bool PlayingView::SavePhoto() {
  auto& textures = Director::get().textures();
  textures.removeAll();
  if (!photoTexture) {
    photoTexture = RenderTexture::create(kCanvasWidth, kCanvasHeight);
    photoTexture->setPosition(kCentre);
    photoTexture->setVisible(false);
    addChild(photoTexture, kSaveZ);
  }
  textures.removeAll();
  photoTexture->begin(true, {0, 0, 0, 0});
  // The window's fit scale is lifted while drawing so the file uses the scene's own 1136 x 640
  // coordinates; applyFitScale puts it back afterwards.
  setScale(1);

  // Only the picture, its paint and outline, and the stickers go into the file.
  struct Kept {
    Vec2 position;
    float scale;
  };
  std::array<Kept, kListCount + 1> lists{};
  for (int c = 1; c <= kListCount; ++c) {
    ScrollView* list = itemLists[size_t(c)];
    lists[size_t(c)] = {list->position(), list->scaleX()};
    list->setScale(0);
    list->setPosition(100000000, 100000000);
  }
  Node* hidden[] = {listPanel,  toolPanel,    sizePanel,  cameraButton,
                    background, blackOverlay, paintPopup, paintPopupBorder};
  bool wasVisible[std::size(hidden)];
  for (size_t k = 0; k < std::size(hidden); ++k) {
    wasVisible[k] = hidden[k]->isVisible();
    hidden[k]->setVisible(false);
  }
  photoTexture->visitNode(paintLayer);
  // Stickers are drawn after the paint panel, bottom first, so they lie over the picture as they
  // do on screen. Each close button is hidden for its sticker's drawing and then gets its former
  // visibility back.
  for (Sprite* s : stickers()) {
    Node* close = s->childByTag(kCloseTag);
    bool closeShown = close && close->isVisible();
    if (close) close->setVisible(false);
    photoTexture->visitNode(s);
    if (close) close->setVisible(closeShown);
  }

  applyFitScale();
  // Everything comes back as it was: a save that fails leaves the panel ready for another.
  for (size_t k = 0; k < std::size(hidden); ++k) hidden[k]->setVisible(wasVisible[k]);
  for (int c = 1; c <= kListCount; ++c) {
    itemLists[size_t(c)]->setPosition(lists[size_t(c)].position);
    itemLists[size_t(c)]->setScale(lists[size_t(c)].scale);
  }
  photoTexture->end();

  // Written under a temporary name and renamed into place.
  const bool saved = photoTexture->saveToFile(kPaintingFile);
  Director::get().log("get path " + Director::get().files().writablePath(kPaintingFile));
  // Only drawn into for the file: its full-canvas pixels go until the next photo.
  photoTexture->removeFromParent();
  photoTexture = nullptr;
  return saved;
}

namespace {
// Lets the sprites and buttons of a subtree that never shows again let go of their pictures.
void dropPictures(Node* n) {
  // The cast selects the overload that takes a texture and not the one that takes a file name.
  if (auto* s = dynamic_cast<Sprite*>(n)) s->setTexture(static_cast<Texture*>(nullptr));
  if (auto* b = dynamic_cast<Button*>(n))
    for (Sprite* p : {b->normalPicture(), b->pressedPicture(), b->disabledPicture()})
      if (p) p->setTexture(static_cast<Texture*>(nullptr));
  for (const auto& c : n->children()) dropPictures(c.get());
}
}  // namespace

void PlayingView::paintingSaved() {
  paintLayer->setScale(0);
  // A picture is chosen once per scene, so the chooser and the panel never open again: their
  // pictures and the canvas's full-window pixels go now, not when the level ends (the saved
  // file keeps the painting). The nodes stay, pictureless, so nothing points at a dead node.
  dabs.clear();
  if (canvas) canvas->removeFromParent();
  // A null canvas is also what makes paintMove return early from now on.
  canvas = nullptr;
  dropPictures(paintLayer);
  dropPictures(pictureChooser);
  blackOverlay->setOpacity(0);
  PlayingActivityCounr[1] = true;
  // When the file cannot be loaded the board keeps its old picture, but the painting still counts
  // as done, because the flag is set before loading.
  if (Texture* painting = RenderTexture::loadSaved(kPaintingFile)) {
    boardPicture->setTexture(painting);
    boardPicture->setScale(kBoardPaintingScale);
  }
  page->setOpacity(255);
  completionTest();
}

// Runs from the tail of the page's own action once the scene is on top again. Without a craft file
// the page keeps its look and place, and the board is still opened for painting.
void PlayingView::craftReturned() {
  if (Texture* craft = RenderTexture::loadSaved(kCraftFile)) {
    page->setTexture(craft);
    page->setScale(kPageCraftScale);
    page->setPositionY(page->position().y + kPageCraftRise);
  }
  drawingBoard->setOpacity(255);
  completionTest();
}

// Called after each task, so the order in which they are done does not matter. Flag 1 is set by
// paintingSaved. With both set, board and page are closed to taps before the level completes.
void PlayingView::completionTest() {
  if (!PlayingActivityCounr[1] || !PlayingActivityCounr[2]) return;
  drawingBoard->setOpacity(254);
  page->setOpacity(254);
  complete(kCompleteBurstDelay, kCentre);
}
