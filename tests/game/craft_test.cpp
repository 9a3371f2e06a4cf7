// The craft corner: whole crafts through touches only for both animals, the folds' directions
// and thresholds, the guards on icons, papers and the cat's last tap, restarting, the camera and
// what its picture shows, and the way back to the scene underneath.
#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "activities/craft/craft_play.h"
#include "activities/craft/craft_view.h"
#include "app/globals.h"
#include "engine/render/render_texture.h"
#include "engine/ui/scroll_view.h"
#include "game_test_support.h"
#include "kit/setting_panel.h"

using namespace eng;
using namespace craft;
namespace fs = std::filesystem;

namespace {

// Whether a sprite shows the picture of that name.
bool showsPicture(const Sprite* s, const std::string& name) {
  return s && (s->file() == name || s->file().ends_with("/" + name));
}

uint8_t alphaAt(const Texture* t, Vec2 p) {
  SDL_Surface* s = t->surface();
  int x = int(p.x), y = t->height() - 1 - int(p.y);
  const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
  return row[size_t(x) * 4 + 3];
}

class CraftTest : public game::test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir = fs::temp_directory_path() /
          ("biscuit_craft_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    Director::get().files().setWritableDir(dir.string());
  }
  void TearDown() override {
    GameTest::TearDown();
    fs::remove_all(dir);
  }

  // Pushes the craft over a plain scene standing in for the play activity.
  void enter() {
    base = Scene::create();
    run(base);
    Director::get().pushScene(CraftMackingView::createScene());
    frames(1);
    view =
        dynamic_cast<CraftMackingView*>(Director::get().runningScene()->children().front().get());
    ASSERT_NE(view, nullptr);
  }
  // Enters and chooses the animal; the tool panel has slid in.
  void enterWith(int animal) {
    enter();
    seconds(1.8);
    tapCentre(view->selectionThumb(animal));
    seconds(2);
  }
  void tapIcon(int k) {
    tapCentre(view->mainIcon(k));
    seconds(1.8);
  }
  void choose(int l, int j) {
    tapIcon(l);
    tapCentre(view->itemThumb(l, j));
    frames(2);
  }
  // A swipe over the paper of dy points (positive upwards), starting near the paper's lower
  // edge for an upward swipe and near its upper edge for a downward one.
  void swipe(float dy) {
    const Vec2 from{500, dy > 0 ? 80.0f : 450.0f};
    drag(view, from, from + Vec2{0, dy}, 8);
  }
  void foldAll(int animal) {
    const float s = animal == kAnimalDog ? -1.0f : 1.0f;
    for (int n = 1; n <= 3; ++n) swipe(200 * s);
    swipe(-200 * s);
    seconds(1.2);
    if (animal == kAnimalCat) tapCentre(view->paper());
  }
  void decorate() {
    choose(2, 1);
    choose(3, 1);
  }

  fs::path dir;
  Scene* base = nullptr;
  CraftMackingView* view = nullptr;
};

// --- Whole crafts through touches only --------------------------------------------------------

TEST_F(CraftTest, EachAnimalIsMadeThroughTheHintsAndThePictureReachesThePlayScene) {
  for (int animal : {kAnimalDog, kAnimalCat}) {
    SCOPED_TRACE(animal);
    Director::reset();
    logs.clear();
    SetUp();
    enter();
    DirectPlayContext p;
    ASSERT_TRUE(playCraft(p, animal)) << p.lastNote();

    // Back on the scene underneath, the craft marked as done and its picture written.
    EXPECT_EQ(Director::get().runningScene(), base);
    EXPECT_EQ(Director::get().sceneStackSize(), 1u);
    EXPECT_TRUE(PlayingActivityCounr[2]);
    EXPECT_EQ(audio->countPlays("PaperFlip.mp3"), 4u);
    EXPECT_EQ(logCount("get path " + (dir / kPhotoFile).string()), 1u);
    Ptr<Texture> photo(RenderTexture::loadSaved(kPhotoFile));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), kPhotoWidth);
    EXPECT_EQ(photo->height(), kPhotoHeight);
  }
}

// --- The animal choice and the tool panel -----------------------------------------------------

TEST_F(CraftTest, NothingCanBeUsedBeforeTheAnimalIsChosen) {
  enter();
  seconds(1.8);
  // The panel is still off screen: a tap where its icons will be opens nothing.
  for (Vec2 p : kToolHints) tap(view, p);
  seconds(1);
  EXPECT_EQ(view->currentList(), 0);
  EXPECT_EQ(view->toolPanel()->position(), kToolPanelHidden);
  EXPECT_EQ(view->blackOverlay()->opacity(), 255);

  tapCentre(view->selectionThumb(kAnimalCat));
  tapCentre(view->selectionThumb(kAnimalDog));  // the second choice is already used up
  seconds(2);
  EXPECT_EQ(view->animal(), kAnimalCat);
  EXPECT_EQ(view->blackOverlay()->opacity(), 0);
  EXPECT_EQ(view->toolPanel()->position(), kToolPanelShown);
  EXPECT_TRUE(showsPicture(view->itemThumb(2, 3)->currentPicture(), "Craft_ThumbItem_Cat2_3.png"));
}

TEST_F(CraftTest, DimmedIconsAndThePulsingIconIgnoreTaps) {
  enterWith(kAnimalDog);
  tapIcon(2);  // dimmed until the paper is folded
  EXPECT_EQ(view->currentList(), 0);
  tapIcon(1);
  EXPECT_EQ(view->currentList(), 1);
  EXPECT_TRUE(view->itemList(1)->isVisible());
  EXPECT_GT(view->mainIcon(1)->numberOfRunningActions(), 0u);
  EXPECT_NEAR(view->itemPanel()->scaleY(), kPanelOpenScaleY, 1e-4);
}

// --- The paper and its folds ------------------------------------------------------------------

TEST_F(CraftTest, PaperCanBeReplacedOnlyBeforeTheFirstFold) {
  enterWith(kAnimalDog);
  choose(1, 2);
  EXPECT_TRUE(showsPicture(view->paper(), "Craft_UseItem_Dog1_2.png"));
  tapCentre(view->itemThumb(1, 3));
  frames(2);
  EXPECT_TRUE(showsPicture(view->paper(), "Craft_UseItem_Dog1_3.png"));

  swipe(-200);
  EXPECT_EQ(view->paper()->tag(), 1);
  EXPECT_TRUE(showsPicture(view->paper(), "Craft_UseItem_Dog1_3_1.png"));
  EXPECT_EQ(view->itemPanel()->scaleY(), 0);
  EXPECT_EQ(view->mainIcon(1)->opacity(), kIconInactive);
  tapIcon(1);  // dimmed now
  EXPECT_EQ(view->itemPanel()->scaleY(), 0);
}

// Each fold asks for its own direction and distance, per animal.
TEST_F(CraftTest, FoldsNeedTheirDirectionAndDistance) {
  struct Case {
    int animal;
    int fold;
    float tooShort, enough;
  };
  const Case cases[] = {
      {kAnimalDog, 1, -140, -160}, {kAnimalDog, 2, -110, -130}, {kAnimalDog, 3, -110, -130},
      {kAnimalDog, 4, 120, 140},   {kAnimalCat, 1, 140, 160},   {kAnimalCat, 2, 140, 160},
      {kAnimalCat, 3, 140, 160},   {kAnimalCat, 4, -140, -160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.animal) + "/" + std::to_string(c.fold));
    Director::reset();
    SetUp();
    enterWith(c.animal);
    choose(1, 1);
    const float down = c.animal == kAnimalDog ? -200 : 200;
    for (int n = 1; n < c.fold; ++n) swipe(down);
    const int before = view->paper()->tag();
    swipe(-c.enough);  // the wrong way
    swipe(c.tooShort);
    EXPECT_EQ(view->paper()->tag(), before);
    swipe(c.enough);
    EXPECT_EQ(audio->countPlays("PaperFlip.mp3"), size_t(c.fold));
  }
}

TEST_F(CraftTest, CatIsFinishedByATapOnlyOnceThePaperHasSettled) {
  enterWith(kAnimalCat);
  choose(1, 3);
  for (int n = 1; n <= 3; ++n) swipe(200);
  swipe(-200);
  EXPECT_EQ(view->paper()->tag(), 3);  // still settling
  tapCentre(view->paper());
  EXPECT_FALSE(showsPicture(view->paper(), "Craft_UseItem_Cat1_3_5.png"));
  seconds(1.1);
  EXPECT_EQ(view->paper()->tag(), kStageFolded);
  EXPECT_EQ(view->paper()->position(), kPaperPlace + kPaperSettle[kAnimalCat]);
  EXPECT_EQ(view->mainIcon(2)->opacity(), kIconInactive);
  tapCentre(view->paper());
  EXPECT_EQ(view->paper()->tag(), kStageFinished);
  EXPECT_TRUE(showsPicture(view->paper(), "Craft_UseItem_Cat1_3_5.png"));
  EXPECT_EQ(view->mainIcon(2)->opacity(), kIconActive);
  EXPECT_EQ(view->mainIcon(3)->opacity(), kIconActive);
}

// Swiping on while the cat's paper settles after its last fold folds nothing more: the paper
// settles once, where its pieces go.
TEST_F(CraftTest, CatsPaperSettlesOnceWhateverTheSwipesMeanwhile) {
  enterWith(kAnimalCat);
  choose(1, 2);
  for (int n = 1; n <= 3; ++n) swipe(200);
  swipe(-200);
  swipe(-200);
  frames(30);
  swipe(-200);
  seconds(2.5);
  EXPECT_EQ(audio->countPlays("PaperFlip.mp3"), 4u);
  EXPECT_EQ(view->paper()->tag(), kStageFolded);
  EXPECT_EQ(view->paper()->position(), kPaperPlace + kPaperSettle[kAnimalCat]);
  tapCentre(view->paper());
  EXPECT_EQ(view->paper()->tag(), kStageFinished);
}

// --- Decorating, the camera and starting again ------------------------------------------------

TEST_F(CraftTest, PiecesSitTwoPointsFurtherLeftForTheDog) {
  for (int animal : {kAnimalDog, kAnimalCat}) {
    SCOPED_TRACE(animal);
    Director::reset();
    SetUp();
    enterWith(animal);
    choose(1, 1);
    foldAll(animal);
    decorate();
    const float x = animal == kAnimalDog ? 503 : 505;
    EXPECT_EQ(view->craftItem(2)->position(), Vec2(x, 278));
    EXPECT_EQ(view->craftItem(3)->position(), Vec2(x, 278));
    EXPECT_TRUE(view->cameraShown());
  }
}

TEST_F(CraftTest, StartingAgainKeepsTheCameraAndAsksForAllThreeListsAgain) {
  enterWith(kAnimalDog);
  choose(1, 1);
  foldAll(kAnimalDog);
  decorate();
  seconds(1);
  const Vec2 cameraAt = view->cameraButton()->position();
  EXPECT_EQ(cameraAt, Vec2(kCameraShownX, kCameraY - mrYMaxGap));
  EXPECT_EQ(view->mainIcon(4)->opacity(), kIconActive);

  tapIcon(4);
  EXPECT_FALSE(view->cameraShown());
  EXPECT_EQ(view->paper()->tag(), kStageFlat);
  EXPECT_EQ(view->paper()->position(), kPaperPlace);
  for (int l = 1; l <= kListCount; ++l) EXPECT_EQ(view->craftItem(l)->scaleX(), 0) << l;
  EXPECT_EQ(view->mainIcon(1)->opacity(), kIconActive);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(view->mainIcon(k)->opacity(), kIconInactive) << k;
  EXPECT_EQ(view->cameraButton()->opacity(), 255);  // stays where it is, active

  // A second craft: the camera is brought in again only once all three lists are chosen.
  choose(1, 2);
  foldAll(kAnimalDog);
  choose(2, 2);
  EXPECT_FALSE(view->cameraShown());
  choose(3, 2);
  EXPECT_TRUE(view->cameraShown());
}

TEST_F(CraftTest, PictureHoldsOnlyTheThreePiecesAndTheSceneLeavesOnce) {
  enterWith(kAnimalCat);
  choose(1, 1);
  foldAll(kAnimalCat);
  decorate();
  seconds(1);
  tapCentre(view->cameraButton());
  tapCentre(view->cameraButton());  // used: no second picture
  EXPECT_EQ(audio->countPlays("Camera.mp3"), 1u);
  EXPECT_EQ(view->cameraButton()->opacity(), kUsed);
  // Everything hidden for the picture shows again while the scene closes.
  EXPECT_TRUE(view->toolPanel()->isVisible());
  EXPECT_TRUE(view->cameraButton()->isVisible());
  EXPECT_FALSE(view->itemList(1)->isVisible() && view->itemList(1)->scaleX() > 0);

  Ptr<Texture> photo(RenderTexture::loadSaved(kPhotoFile));
  ASSERT_TRUE(photo);
  EXPECT_EQ(alphaAt(photo.get(), {20, 20}), 0);     // no background
  EXPECT_EQ(alphaAt(photo.get(), {1100, 600}), 0);  // no panels or HUD
  EXPECT_GT(alphaAt(photo.get(), {500, 220}), 0);   // the folded paper

  seconds(0.8);
  EXPECT_FALSE(PlayingActivityCounr[2]);
  seconds(0.2);
  EXPECT_TRUE(PlayingActivityCounr[2]);
  frames(1);
  EXPECT_EQ(Director::get().runningScene(), base);
}

// Leaving the craft for level select through its HUD closes the scene it was pushed over too:
// going back and forth never piles up scenes underneath.
TEST_F(CraftTest, HomeFromTheCraftLeavesNoSceneUnderneath) {
  enter();
  seconds(2.5);  // the HUD's back key wakes after 2 s
  Ptr<Scene> under(base);
  view->hud()->ExitLayer(101);
  seconds(1.5);
  EXPECT_EQ(Director::get().sceneStackSize(), 1u);
  EXPECT_EQ(DirectPlayContext().sceneName(), "LevelScreen");
  EXPECT_FALSE(under->isRunning());
  EXPECT_EQ(under->children().size(), 0u) << "the play scene underneath was closed";
}

}  // namespace
