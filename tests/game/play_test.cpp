// The play activity: a play-through from level select to the next level by touches only, both
// task orders, the paint tools and their quiet second, painting along fast strokes, the camera,
// stickers (area, pick order, close button, pinch, z-orders), the multi-touch switch across
// scene changes and the painting's save.
#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "activities/craft/craft_play.h"
#include "activities/craft/craft_view.h"
#include "activities/play/play_play.h"
#include "activities/play/play_view.h"
#include "app/globals.h"
#include "app/host_bridge.h"
#include "app/play_script.h"
#include "engine/render/particles.h"
#include "engine/render/render_texture.h"
#include "engine/ui/scroll_view.h"
#include "game_test_support.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "screens/level_screen.h"

using namespace eng;
using namespace play;
namespace fs = std::filesystem;

namespace {

// A host that switches the finger limit as the desktop host does and remembers the calls.
struct FingerHost : HostBridge {
  explicit FingerHost(std::vector<std::string>* out) : calls(out) {}
  void openMoreGame() override {}
  void saveImageToGallery(const std::string&) override {}
  void exitGame() override {}
  void setMultyTouchOn() override {
    calls->push_back("on");
    Director::get().events().setMaxTouches(10);
  }
  void setMultyTouchOff() override {
    calls->push_back("off");
    Director::get().events().setMaxTouches(1);
  }
  std::vector<std::string>* calls;
};

// The names of the pictures the sprites and buttons of a subtree hold.
void heldPictures(const Node* n, std::vector<std::string>& out) {
  auto add = [&out](const Sprite* s) {
    if (s && s->texture()) out.push_back(fs::path(s->texture()->name()).filename().string());
  };
  add(dynamic_cast<const Sprite*>(n));
  if (auto* b = dynamic_cast<const Button*>(n))
    for (const Sprite* p : {b->normalPicture(), b->pressedPicture(), b->disabledPicture()}) add(p);
  for (const auto& c : n->children()) heldPictures(c.get(), out);
}

class PlayTest : public game::test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    scratch = std::make_unique<game::test::ScratchWritableDir>("biscuit_play_");
    dir = scratch->path();
    AdCall_Jni::setBridge(std::make_unique<FingerHost>(&hostCalls));
    events().setMaxTouches(1);
    whichLevel = 6;
  }
  void TearDown() override {
    AdCall_Jni::setBridge(nullptr);
    GameTest::TearDown();
    scratch.reset();
  }

  void enter() {
    run(PlayingView::createScene());
    view = dynamic_cast<PlayingView*>(Director::get().runningScene()->children().front().get());
    ASSERT_NE(view, nullptr);
  }
  void at(Vec2 p, int finger = 0) { tap(view, p, finger); }
  // Opens the drawing board and chooses picture n; the paint panel is open afterwards.
  void openPainting(int n = 1) {
    at(kBoardAt);
    seconds(2.5);  // the chooser drops in 1 s, the choices pop in by 2.3 s
    tap(view->pictureChooser, kChoiceAt[size_t(n)]);
    seconds(0.7);
  }
  // Chooses paint tool i and lets its list come to rest at the top.
  void chooseTool(int i) {
    tap(view->toolPanel, kIconAt[size_t(i)]);
    seconds(2.1);
  }
  void down(Vec2 p, int finger = 0) { events().touchDown(finger, view->toWorld(p)); }
  void move(Vec2 p, int finger = 0) { events().touchMove(finger, view->toWorld(p)); }
  void up(Vec2 p, int finger = 0) { events().touchUp(finger, view->toWorld(p)); }
  void stroke(Vec2 from, Vec2 to, int steps = 10) { drag(view, from, to, steps); }
  void tapButton(Button* b) { tapCentre(b); }
  // Enters, opens the painting in sticker mode and makes a sticker of thumbnail k.
  Sprite* placeSticker(int k) {
    enter();
    openPainting();
    chooseTool(kStickers);
    tapButton(view->stickerThumbs[size_t(k)]);
    return newestSticker();
  }
  Sprite* newestSticker() {
    auto all = view->stickers();
    return all.empty() ? nullptr : all.back();
  }
  // Paints once and saves with the camera; the painting is on the board afterwards.
  void paintAndSave() {
    openPainting();
    chooseTool(kBrush1);
    stroke({450, 250}, {650, 260});
    at(view->cameraButton->position());
    seconds(1.0);
  }
  // Touches the page and makes the craft with its own play script, back in the play scene.
  void makeCraft() {
    at(kPageAt);
    seconds(1.2);
    ASSERT_EQ(Director::get().runningScene()->className(), "CraftMackingView");
    DirectPlayContext ctx;
    ASSERT_TRUE(playCraft(ctx)) << ctx.lastNote();
    ASSERT_EQ(Director::get().runningScene()->className(), "PlayingView");
    seconds(1.2);
  }
  // Level 6's completions.
  int completes() const {
    int n = 0;
    for (auto& [name, detail] : gameEvents.events) n += name == "complete" && detail == "6";
    return n;
  }

  std::unique_ptr<game::test::ScratchWritableDir> scratch;
  fs::path dir;
  std::vector<std::string> hostCalls;
  PlayingView* view = nullptr;
};

// From level select through touches only: the card, the painting, the craft, the done button.
TEST_F(PlayTest, PlaysFromLevelSelectToTheNextLevel) {
  run(LevelScreen::createScene());
  DirectPlayContext ctx;
  ctx.wait(2.7);
  bool tapped = false;
  for (Node* b : ctx.shown("LS_PlayBakc.png")) {
    Vec2 c = PlayContext::centreOf(b);
    if (c.x > 320 && c.x < 900) {
      ctx.tap(c);
      tapped = true;
      break;
    }
  }
  ASSERT_TRUE(tapped);
  ASSERT_TRUE(playPlaying(ctx)) << ctx.lastNote();

  auto* playing =
      dynamic_cast<PlayingView*>(Director::get().runningScene()->children().front().get());
  ASSERT_NE(playing, nullptr);
  EXPECT_TRUE(fs::exists(dir / kPaintingFile));
  EXPECT_EQ(playing->boardPicture->texture()->width(), kCanvasWidth);
  EXPECT_FLOAT_EQ(playing->boardPicture->scaleX(), kBoardPaintingScale);
  EXPECT_EQ(gameEvents.count("complete"), 1u);
  EXPECT_EQ(completes(), 1);
  EXPECT_EQ(logCount("get path " + (dir / kPaintingFile).string()), 1u);

  ASSERT_TRUE(ctx.waitFor([&] { return bool(ctx.whereIs("NextBtn.png")); }, 5));
  ctx.wait(1.2);
  ctx.tap(*ctx.whereIs("NextBtn.png"));
  ASSERT_TRUE(ctx.waitFor(
      [&] { return !Director::get().inTransition() && ctx.sceneName() != "PlayingView"; }, 3));
  EXPECT_EQ(whichLevel, 7);
  // Leaving in sticker mode handed single-finger input back to the host.
  EXPECT_EQ(events().maxTouches(), 1);
}

TEST_F(PlayTest, CraftFirstThenPaintingCompletesOnSave) {
  enter();
  makeCraft();
  EXPECT_TRUE(PlayingActivityCounr[2]);
  EXPECT_EQ(view->drawingBoard->opacity(), 255);  // the board is open again
  EXPECT_EQ(view->page->opacity(), 254);          // the page stays locked
  EXPECT_EQ(completes(), 0);
  // The page is locked: another touch does not open the craft again.
  at(kPageAt);
  seconds(1.0);
  EXPECT_EQ(Director::get().runningScene()->className(), "PlayingView");

  paintAndSave();
  EXPECT_TRUE(PlayingActivityCounr[1]);
  EXPECT_EQ(completes(), 1);
  EXPECT_EQ(view->drawingBoard->opacity(), 254);
  EXPECT_EQ(view->page->opacity(), 254);
  ASSERT_NE(Playing_Hint->phaseParticle(), nullptr);
  EXPECT_EQ(Playing_Hint->phaseParticle()->position(), kCentre);
}

TEST_F(PlayTest, PaintingFirstUnlocksThePageAndTheCraftCompletes) {
  enter();
  std::vector<std::string> before;
  heldPictures(view, before);
  paintAndSave();
  EXPECT_EQ(view->paintLayer->scaleX(), 0);
  EXPECT_EQ(view->blackOverlay->opacity(), 0);
  // The chooser and the panel never open again: the scene holds none of their pictures and no
  // canvas any more, but still its stage, the painting on the board and the sticker.
  std::vector<std::string> after;
  heldPictures(view, after);
  EXPECT_EQ(view->canvas, nullptr);
  for (const std::string& name : after) {
    EXPECT_FALSE(name.starts_with("Paint_") && !name.starts_with("Paint_StickerUse")) << name;
    EXPECT_FALSE(name.starts_with("Playing_PaintSelect") || name == "Playing_PagePopup.png")
        << name;
  }
  EXPECT_GT(before.size(), after.size() + 40);
  for (const char* kept : {"Playing_BG.png", "Playing_Page.png", "Playing_Turtle.png"})
    EXPECT_NE(std::find(after.begin(), after.end(), kept), after.end()) << kept;
  EXPECT_EQ(view->boardPicture->texture()->width(), kCanvasWidth);
  EXPECT_EQ(view->drawingBoard->opacity(), 254);
  EXPECT_EQ(view->page->opacity(), 255);
  EXPECT_EQ(completes(), 0);
  // The board no longer opens the painting.
  at(kBoardAt);
  seconds(1.2);
  EXPECT_EQ(view->pictureChooser->scaleX(), 0);
  EXPECT_EQ(view->paintLayer->scaleX(), 0);

  makeCraft();
  EXPECT_EQ(completes(), 1);
  // The craft's picture shows on the page, smaller and higher.
  EXPECT_TRUE(fs::exists(dir / kCraftFile));
  EXPECT_EQ(view->page->texture()->width(), kCanvasWidth);
  EXPECT_FLOAT_EQ(view->page->scaleX(), kPageCraftScale);
  EXPECT_FLOAT_EQ(view->page->position().y, kPageAt.y + kPageCraftRise);
  EXPECT_EQ(view->drawingBoard->opacity(), 254);
  EXPECT_EQ(view->page->opacity(), 254);
}

TEST_F(PlayTest, AToolIconPulsesAndBlocksTouchesForASecond) {
  enter();
  openPainting();
  EXPECT_EQ(view->paintMode, 0);
  stroke({450, 250}, {650, 260});
  EXPECT_TRUE(view->dabs.empty());  // no tool yet: nothing paints

  tap(view->toolPanel, kIconAt[kBrush1]);
  EXPECT_EQ(view->paintMode, 1);
  EXPECT_GT(view->paintIcons[kBrush1]->numberOfRunningActions(), 0u);
  EXPECT_FALSE(events().isEnabled());
  seconds(0.9);
  EXPECT_FALSE(events().isEnabled());
  seconds(0.2);
  EXPECT_TRUE(events().isEnabled());
  // The pulsing icon cannot be chosen again: no new quiet second.
  tap(view->toolPanel, kIconAt[kBrush1]);
  EXPECT_TRUE(events().isEnabled());
  // Another icon can.
  tap(view->toolPanel, kIconAt[kBrush2]);
  EXPECT_EQ(view->paintMode, 2);
  EXPECT_EQ(view->paintIcons[kBrush1]->numberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(view->paintIcons[kBrush1]->scaleX(), 1.0f);
}

TEST_F(PlayTest, EraserKeepsTheBrushAndStickersStopPainting) {
  enter();
  openPainting();
  chooseTool(kBrush2);
  chooseTool(kEraser);
  EXPECT_EQ(view->paintMode, 2);
  EXPECT_TRUE(view->eraserOn);
  EXPECT_FALSE(view->brushOn);
  stroke({450, 250}, {470, 250}, 1);
  ASSERT_EQ(view->dabs.size(), 20u);
  // The eraser paints white with the last brush's dab.
  EXPECT_EQ(view->dabs[0]->file(), "Paint_LightColor1.png");
  EXPECT_EQ(view->dabs[0]->color(), Color3B::white());

  chooseTool(kStickers);
  EXPECT_EQ(view->paintMode, 3);
  EXPECT_FALSE(view->brushOn);
  EXPECT_FALSE(view->eraserOn);
  view->dabs.clear();
  stroke({450, 250}, {470, 250}, 1);
  EXPECT_TRUE(view->dabs.empty());
}

TEST_F(PlayTest, ColourChoiceMovesTheRowsOfItsList) {
  enter();
  openPainting();
  EXPECT_FLOAT_EQ(view->brush2Buttons[1]->position().x, kSelectedRowX);
  for (int k = 2; k <= kColourCount; ++k) {
    EXPECT_FLOAT_EQ(view->brush1Buttons[size_t(k)]->position().x, 85);
    EXPECT_FLOAT_EQ(view->brush2Buttons[size_t(k)]->position().x, 75);
  }
  chooseTool(kBrush2);
  tapButton(view->brush2Buttons[3]);
  EXPECT_EQ(view->colourIndex, 3);
  for (int k = 1; k <= kColourCount; ++k)
    EXPECT_FLOAT_EQ(view->brush2Buttons[size_t(k)]->position().x, k == 3 ? kSelectedRowX : 85);
  // List 1 keeps its rows; the two lists share the colour.
  EXPECT_FLOAT_EQ(view->brush1Buttons[1]->position().x, kSelectedRowX);
  chooseTool(kBrush1);
  EXPECT_EQ(view->colourIndex, 3);
  view->dabs.clear();
  stroke({450, 250}, {460, 250}, 1);
  ASSERT_FALSE(view->dabs.empty());
  EXPECT_EQ(view->dabs[0]->color(), kPaintColours[3]);
}

TEST_F(PlayTest, AFastStrokeIsFilledWithEvenlySpacedDabs) {
  enter();
  openPainting();
  chooseTool(kBrush1);
  tap(view->sizePanel, kSizeDotsBrush1At[2]);
  EXPECT_EQ(view->brushSize, 2);
  Vec2 p{400, 200}, c{500, 200};
  down(p);
  move(c);
  ASSERT_EQ(view->dabs.size(), 100u);
  for (size_t i = 0; i < 100; ++i) {
    EXPECT_NEAR(view->dabs[i]->position().x, 500.0f - float(i), 0.01f);
    EXPECT_NEAR(view->dabs[i]->position().y, 200.0f, 0.01f);
  }
  EXPECT_EQ(view->dabs[0]->file(), "Paint_DarkColor2.png");
  EXPECT_EQ(view->dabs[0]->blendFunc(), BlendFunc{});
  // A move shorter than a point paints nothing and keeps the last dabs.
  move(c + Vec2{0.5f, 0});
  EXPECT_EQ(view->dabs.size(), 100u);
  up(c);

  chooseTool(kBrush2);
  stroke({400, 300}, {410, 300}, 1);
  ASSERT_EQ(view->dabs.size(), 10u);
  EXPECT_EQ(view->dabs[0]->blendFunc(), (BlendFunc{BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha}));
}

TEST_F(PlayTest, CameraShowsAfterTheFirstBrushStrokeOnThePicture) {
  enter();
  openPainting();
  chooseTool(kEraser);
  stroke({500, 250}, {600, 250});
  EXPECT_FALSE(view->cameraButton->isVisible());  // erasing does not count
  chooseTool(kBrush1);
  stroke({100, 600}, {200, 600});  // outside the picture
  EXPECT_FALSE(view->cameraButton->isVisible());
  stroke({500, 250}, {600, 250});
  EXPECT_TRUE(view->cameraButton->isVisible());
}

TEST_F(PlayTest, StickerOutsideTheAreaWarnsAndIsDeletedOnRelease) {
  Sprite* s = placeSticker(2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->tag(), kFirstStickerTag);
  EXPECT_EQ(s->position(), kStickerStart);
  EXPECT_EQ(s->file(), "Paint_StickerUse2.png");

  // Out and back in: opaque again, it stays.
  down(kStickerStart);
  move({200, 339});
  EXPECT_EQ(s->opacity(), kStickerOutside);
  move({500, 339});
  EXPECT_EQ(s->opacity(), 255);
  up({500, 339});
  EXPECT_EQ(s->parent(), view);

  // Released outside: gone from the scene, with its burst.
  size_t before = view->children().size();
  down({500, 339});
  move({880, 339});
  EXPECT_EQ(s->opacity(), kStickerOutside);
  up({880, 339});
  EXPECT_TRUE(view->stickers().empty());
  EXPECT_EQ(view->children().size(), before);  // the sticker went, a burst came
  EXPECT_EQ(audio->countPlays("Dustbeen_move.mp3"), 1u);
  seconds(3.5);
  EXPECT_EQ(view->children().size(), before - 1);  // the burst removed itself
}

TEST_F(PlayTest, TheTopStickerIsPickedAndComesToTheFront) {
  enter();
  openPainting();
  chooseTool(kStickers);
  tapButton(view->stickerThumbs[1]);
  tapButton(view->stickerThumbs[2]);
  auto all = view->stickers();
  ASSERT_EQ(all.size(), 2u);
  Sprite* first = all[0];
  Sprite* second = all[1];
  // Both lie on one spot: the one made last is on top and is the one picked.
  drag(view, kStickerStart, {500, 300}, 3);
  EXPECT_EQ(second->position(), Vec2(500, 300));
  EXPECT_EQ(first->position(), kStickerStart);
  // The one underneath, picked where it shows, comes to the front.
  drag(view, kStickerStart, {450, 260}, 3);
  EXPECT_EQ(view->stickers().back(), first);
  // Where they overlap, the one now on top is picked.
  drag(view, {475, 280}, {600, 350}, 3);
  EXPECT_EQ(first->position(), Vec2(600, 350));
  EXPECT_EQ(second->position(), Vec2(500, 300));
  EXPECT_EQ(view->currentSticker, first->tag());
}

TEST_F(PlayTest, TheCloseButtonKeepsItsSizeAndDeletesTheSticker) {
  Sprite* s = placeSticker(1);
  frames(1);
  Node* close = s->childByTag(kCloseTag);
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->isVisible());
  s->setScale(0.5f);
  frames(1);
  EXPECT_FLOAT_EQ(close->scaleX(), 2.0f);
  // Touching elsewhere hides it; the sticker is no longer current.
  at({700, 150});
  frames(1);
  EXPECT_FALSE(close->isVisible());
  at(s->position());
  frames(1);
  EXPECT_TRUE(close->isVisible());
  at(view->toLocal(s->toWorld(close->position())));
  EXPECT_TRUE(view->stickers().empty());
  EXPECT_EQ(view->currentSticker, 0);
}

TEST_F(PlayTest, APinchResizesWithinItsLimitsAndTurnsTheSticker) {
  enter();
  openPainting();
  chooseTool(kStickers);
  ASSERT_EQ(events().maxTouches(), 10);
  tapButton(view->stickerThumbs[1]);
  Sprite* s = newestSticker();
  Vec2 c = s->position();
  down(c + Vec2{-20, 0}, 0);
  down(c + Vec2{20, 0}, 1);
  EXPECT_EQ(view->touchCount, 2);
  // Outward from scale 1: stays 1.
  move(c + Vec2{40, 0}, 1);
  EXPECT_FLOAT_EQ(s->scaleX(), 1.0f);
  // Inward: shrinks, never to 0.4 or below.
  move(c + Vec2{10, 0}, 1);
  EXPECT_NEAR(s->scaleX(), 0.5f, 0.001f);
  move(c + Vec2{-15, 0}, 1);
  EXPECT_NEAR(s->scaleX(), 0.5f, 0.001f);
  // The second finger going a quarter round the first, anticlockwise, turns it along.
  move(c + Vec2{-20, 40}, 1);
  EXPECT_NEAR(std::fmod(s->rotation() + 720.0f, 360.0f), 270.0f, 0.5f);
  EXPECT_NEAR(s->scaleX(), 0.5f, 0.001f);
  // Lifting either finger lets go of the sticker.
  up(c + Vec2{20, 0}, 1);
  EXPECT_EQ(view->heldSticker, 0);
  up(c + Vec2{-20, 0}, 0);

  // Two fingers that were on one spot give no measure: the size stays.
  down(c, 0);
  down(c, 1);
  move(c + Vec2{30, 0}, 1);
  EXPECT_NEAR(s->scaleX(), 0.5f, 0.001f);
  up(c + Vec2{30, 0}, 1);
  up(c, 0);
}

TEST_F(PlayTest, ACancelledStickerTouchLetsGoAndAThirdFingerIsNotRecorded) {
  Sprite* s = placeSticker(1);
  down(kStickerStart, 0);
  move({200, 300}, 0);
  down({600, 300}, 1);
  down({650, 300}, 2);
  EXPECT_EQ(view->stickerTouches.size(), 2u);
  events().touchCancel(0, view->toWorld({200, 300}));
  EXPECT_EQ(view->heldSticker, 0);
  EXPECT_TRUE(view->stickerTouches.empty());
  EXPECT_EQ(s->parent(), nullptr);  // let go outside the area, as a release would
  up({600, 300}, 1);
  up({650, 300}, 2);
}

TEST_F(PlayTest, SixtyStickersStayBelowTheOverlayAndHud) {
  enter();
  openPainting();
  chooseTool(kStickers);
  for (int i = 0; i < 60; ++i) {
    tapButton(view->stickerThumbs[size_t(1 + i % 3)]);
    if (i % 7 == 0) drag(view, kStickerStart, {400 + float(i), 300}, 2);
  }
  auto all = view->stickers();
  ASSERT_EQ(all.size(), 60u);
  for (Sprite* s : all) EXPECT_LT(s->localZOrder(), kStickerZLimit);
  // The last one made is still the one drawn on top and the one picked there.
  EXPECT_EQ(all.back()->tag(), view->nextStickerTag - 1);
  drag(view, kStickerStart, {500, 500}, 2);
  EXPECT_EQ(view->stickers().back()->position(), Vec2(500, 500));
  EXPECT_LT(view->stickers().back()->localZOrder(), kStickerZLimit);
}

TEST_F(PlayTest, MultiTouchFollowsTheSceneAcrossTheCraftAndLeaving) {
  enter();
  openPainting();
  chooseTool(kStickers);
  EXPECT_EQ(events().maxTouches(), 10);
  chooseTool(kBrush1);
  EXPECT_EQ(events().maxTouches(), 1);
  stroke({450, 250}, {650, 260});
  chooseTool(kStickers);
  at(view->cameraButton->position());
  seconds(1.0);
  ASSERT_EQ(view->page->opacity(), 255);
  EXPECT_EQ(events().maxTouches(), 10);  // still in sticker mode on the playroom

  at(kPageAt);
  seconds(1.2);
  ASSERT_EQ(Director::get().runningScene()->className(), "CraftMackingView");
  EXPECT_EQ(events().maxTouches(), 1);  // the craft corner gets one finger
  DirectPlayContext ctx;
  ASSERT_TRUE(playCraft(ctx)) << ctx.lastNote();
  EXPECT_EQ(events().maxTouches(), 10);  // back in sticker mode
  Director::get().replaceScene(Scene::create());
  frames(2);
  EXPECT_EQ(events().maxTouches(), 1);
  EXPECT_EQ(hostCalls, (std::vector<std::string>{"on", "off", "on", "off", "on", "off"}));
}

TEST_F(PlayTest, AFailedSaveKeepsThePanelOpenAndTheCameraUsable) {
  enter();
  openPainting();
  chooseTool(kBrush1);
  stroke({450, 250}, {650, 260});
  chooseTool(kStickers);
  // A writable folder that is a plain file: nothing can be written into it.
  fs::path blocked = dir / "blocked";
  { std::ofstream(blocked) << "x"; }
  Director::get().files().setWritableDir(blocked.string());
  at(view->cameraButton->position());
  seconds(1.0);
  EXPECT_FALSE(PlayingActivityCounr[1]);
  EXPECT_FALSE(fs::exists(dir / kPaintingFile));
  EXPECT_TRUE(view->cameraButton->isVisible());
  EXPECT_EQ(view->paintLayer->scaleX(), 1.0f);
  EXPECT_EQ(view->cameraButton->opacity(), 255);
  EXPECT_EQ(view->boardPicture->file(), "Playing_BoardSticker.png");
  EXPECT_EQ(view->page->opacity(), 254);
  EXPECT_TRUE(view->itemLists[3]->isVisible());
  EXPECT_FLOAT_EQ(view->itemLists[3]->scaleX(), 1.0f);
  EXPECT_TRUE(view->listPanel->isVisible());
  // Once the folder can be written again, the next try saves.
  Director::get().files().setWritableDir(dir.string());
  at(view->cameraButton->position());
  seconds(1.0);
  EXPECT_TRUE(PlayingActivityCounr[1]);
  EXPECT_TRUE(fs::exists(dir / kPaintingFile));
}

TEST_F(PlayTest, TheClosedPaintPanelCannotBeTouched) {
  enter();
  // Where the icons, the size dots and the camera would be at full scale.
  for (Vec2 p : {Vec2{906, 419}, Vec2{50, 54}, Vec2{780, 415}}) at(p);
  EXPECT_EQ(view->paintMode, 0);
  EXPECT_TRUE(events().isEnabled());
}

}  // namespace
