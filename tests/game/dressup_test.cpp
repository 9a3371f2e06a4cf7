// The dress-up activity: a play-through by touches only, the guards on category and item taps,
// completion, the camera and what its photo shows, and the photo's hand-over to the host.
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "activities/dressup/dressup_play.h"
#include "activities/dressup/dressup_view.h"
#include "app/globals.h"
#include "app/host_bridge.h"
#include "engine/platform/files.h"
#include "engine/render/render_texture.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "game/levels.h"
#include "game_test_support.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A host that remembers what the game asked of it.
struct RecordingHost : HostBridge {
  explicit RecordingHost(std::vector<std::string>* out) : calls(out) {}
  void openMoreGame() override { calls->push_back("openMoreGame"); }
  void saveImageToGallery(const std::string& file) override {
    calls->push_back("saveImageToGallery " + file);
  }
  void exitGame() override { calls->push_back("exitGame"); }
  void setMultyTouchOn() override { calls->push_back("setMultyTouchOn"); }
  void setMultyTouchOff() override { calls->push_back("setMultyTouchOff"); }
  std::vector<std::string>* calls;
};

struct Rgba {
  int r, g, b, a;
};

// The pixel at canvas point p (origin bottom-left) of a picture.
Rgba pixelAt(const Texture* t, Vec2 p) {
  SDL_Surface* s = t->surface();
  int x = int(p.x), y = t->height() - 1 - int(p.y);
  const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
  const uint8_t* px = row + size_t(x) * 4;
  return {px[0], px[1], px[2], px[3]};
}

bool sameColour(Rgba a, Rgba b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

class DressupTest : public game::test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir = fs::temp_directory_path() /
          ("biscuit_dressup_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    Director::get().files().setWritableDir(dir.string());
    AdCall_Jni::setBridge(std::make_unique<RecordingHost>(&hostCalls));
    whichLevel = 1;
  }
  void TearDown() override {
    AdCall_Jni::setBridge(nullptr);
    GameTest::TearDown();
    fs::remove_all(dir);
  }

  // Builds the scene and runs it; the intro starts at time 0.
  void enter() {
    run(DressupView::createScene());
    view = dynamic_cast<DressupView*>(Director::get().runningScene()->children().front().get());
    ASSERT_NE(view, nullptr);
  }
  // Enters and lets the intro finish: icons popped in, strip scrolled up, puppy in place.
  void enterSettled() {
    enter();
    seconds(4);
  }

  // Taps icon k, scrolling the strip so that it shows.
  void tapIcon(int k) {
    ScrollView* strip = view->categoryStrip();
    if (k <= 3)
      strip->jumpToTop();
    else
      strip->jumpToBottom();
    tapCentre(view->categoryIcon(k));
  }
  // Chooses category k and waits until its list has come to rest at its top.
  void openCategory(int k) {
    tapIcon(k);
    seconds(1.8);
  }
  // Taps thumbnail j of list c (one of the three at the top of the list).
  void tapThumb(int c, int j) { tapCentre(view->itemThumb(c, j)); }
  // Chooses item j of category c and lets it land.
  void dress(int c, int j) {
    openCategory(c);
    tapThumb(c, j);
    seconds(0.5);
  }
  void dressAll() {
    for (int c = 1; c <= 5; ++c) dress(c, 1);
  }
  size_t flyingItems() const {
    size_t n = 0;
    for (auto& ch : view->children()) n += ch->localZOrder() == 10;
    return n;
  }
  size_t plays(const std::string& file) const { return audio->countPlays(file); }
  std::vector<std::string> hostEvents() const {
    std::vector<std::string> out;
    for (auto& e : gameEvents.events)
      if (e.first == "host") out.push_back(e.second);
    return out;
  }
  void tapCamera() { tapCentre(view->cameraButton()); }
  Ptr<Texture> savedPhoto() const {
    return Ptr<Texture>(RenderTexture::loadSaved("Image_Save.png"));
  }

  fs::path dir;
  std::vector<std::string> hostCalls;
  DressupView* view = nullptr;
};

// --- A whole visit through touches only ------------------------------------------------------

// Notes, when the level reports completion, what the scene looked like at that moment.
struct CompletionWatch : DirectorObserver {
  void gameEvent(const std::string& name, const std::string& detail) override {
    if (name != "complete" || detail != "1") return;
    at = Director::get().time();
    level = detail;
    auto* v = dynamic_cast<DressupView*>(Director::get().activeScene()->children().front().get());
    if (!v) return;
    for (int c = 1; c <= 5; ++c) dressedCount += v->dressed(c);
    lastItemLanded = v->wornItem(5)->isVisible();
  }
  double at = -1;
  std::string level;
  int dressedCount = 0;
  bool lastItemLanded = true;
};

// The whole visit, on a window of w x h pixels (the fit scale moves every touch point).
class DressupPlayTest : public DressupTest, public ::testing::WithParamInterface<Size> {};

TEST_P(DressupPlayTest, PlayScriptDressesThePuppyTakesAPhotoAndGoesOn) {
  computeFitFactors(GetParam().width, GetParam().height);
  run(Scene::create());
  CompletionWatch watch;
  Director::get().addObserver(&watch);
  enterLevel(1);

  DirectPlayContext p;
  std::vector<std::pair<double, std::string>> inputs;
  p.onInput = [&](double t, const std::string& kind, Vec2, int) { inputs.emplace_back(t, kind); };
  ASSERT_TRUE(playDressup(p)) << "stuck at: " << p.lastNote();
  // On to the next level through the done button, once it has glided into place.
  ASSERT_TRUE(p.waitFor([&] { return bool(p.whereIs("NextBtn.png")); }, 5));
  p.wait(1.2);
  p.tap(*p.whereIs("NextBtn.png"));
  ASSERT_TRUE(p.waitFor(
      [&] { return !Director::get().inTransition() && p.sceneName() != "DressupView"; }, 5));
  Director::get().removeObserver(&watch);

  // Scenes: the dress-up scene, then the next level's.
  ASSERT_GE(gameEvents.scenes.size(), 2u);
  EXPECT_EQ(gameEvents.scenes[gameEvents.scenes.size() - 2], "DressupView");
  EXPECT_EQ(whichLevel, 2);

  // One completion, for level 1, at the finger lift on the fifth category's item, while that
  // item was still flying.
  EXPECT_EQ(std::count(gameEvents.events.begin(), gameEvents.events.end(),
                       std::pair<std::string, std::string>{"complete", "1"}),
            1);
  EXPECT_EQ(watch.level, "1");
  EXPECT_EQ(watch.dressedCount, 5);
  EXPECT_FALSE(watch.lastItemLanded);
  bool liftAtCompletion = false;
  for (auto& [t, kind] : inputs) liftAtCompletion |= kind == "up" && t == watch.at;
  EXPECT_TRUE(liftAtCompletion);

  // The photo was written and handed over, gallery first, then the popup.
  EXPECT_TRUE(fs::is_regular_file(dir / "Image_Save.png"));
  EXPECT_FALSE(fs::exists(dir / "Image_Save.png.part"));
  EXPECT_EQ(hostCalls, (std::vector<std::string>{"saveImageToGallery Image_Save.png", "exitGame"}));
  EXPECT_EQ(hostEvents(),
            (std::vector<std::string>{"saveImageToGallery Image_Save.png", "ExitGame"}));

  // Sounds: five pop-ins, a tap per category, the camera and the done button; one level burst.
  EXPECT_EQ(plays("Tool Entry & Exit 1.mp3"), 5u);
  EXPECT_EQ(plays("Tap Button New.mp3"), 5u + 1u + 1u);
  EXPECT_EQ(plays("LC_S2.mp3"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Windows, DressupPlayTest,
                         ::testing::Values(Size{1136, 640}, Size{2340, 1080}, Size{2048, 1536}));

// --- The stage as built -----------------------------------------------------------------------

TEST_F(DressupTest, PuppyStacksInTheDrawingOrderAndSlidesUp) {
  enter();
  using namespace dressup;
  const Part expected[] = {kShadow, kBody,  kWhitePart, kEyeBall, kWornExtra, kFrontLeg,
                           kWorn5,  kWorn3, kWorn2,     kFace,    kWorn1,     kWorn4};
  auto& order = view->characterLayer()->sortedChildren();
  ASSERT_EQ(order.size(), std::size(expected));
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(order[i].get(), view->part(expected[i])) << "drawing slot " << i;

  EXPECT_EQ(view->characterLayer()->position(), Vec2(0, -1200));
  seconds(1.2);
  EXPECT_EQ(view->characterLayer()->position(), Vec2(0, 0));
  for (int c = 1; c <= 5; ++c) EXPECT_FALSE(view->wornItem(c)->isVisible());
  EXPECT_EQ(view->itemPanel()->scaleY(), 0.0f);
}

// --- Guards on taps ---------------------------------------------------------------------------

TEST_F(DressupTest, IconTapDuringItsPopInIsDropped) {
  enter();
  seconds(0.8);  // icon 3 pops in from 0.6 s to 1.1 s and already shows
  ASSERT_TRUE(view->categoryIcon(3)->isShownOnScreen());
  tapCentre(view->categoryIcon(3));
  EXPECT_EQ(view->currentCategory(), 1);
  EXPECT_EQ(plays("Tap Button New.mp3"), 0u);
  EXPECT_EQ(view->itemPanel()->numberOfRunningActions(), 0u);
}

TEST_F(DressupTest, CategoryTapWithinTheQuietPeriodIsDropped) {
  enterSettled();
  tapIcon(2);
  frames(6);  // 0.1 s: the panel still opens
  tapIcon(3);
  EXPECT_EQ(view->currentCategory(), 2);
  EXPECT_EQ(plays("Tap Button New.mp3"), 1u);
  frames(9);  // past 0.2 s
  tapIcon(3);
  EXPECT_EQ(view->currentCategory(), 3);
  EXPECT_EQ(plays("Tap Button New.mp3"), 2u);
  seconds(0.5);
  EXPECT_TRUE(view->itemList(3)->isVisible());
  EXPECT_FALSE(view->itemList(2)->isVisible());
}

TEST_F(DressupTest, SecondTapOnTheSelectionDoesNothing) {
  enterSettled();
  openCategory(2);
  const size_t taps = plays("Tap Button New.mp3");
  const Vec2 arrow = view->hint()->arrow()->position();
  tapIcon(2);
  EXPECT_EQ(plays("Tap Button New.mp3"), taps) << "selected icon tapped again";
  EXPECT_EQ(view->itemPanel()->numberOfRunningActions(), 0u);
  EXPECT_EQ(view->hint()->arrow()->position(), arrow);

  tapThumb(2, 1);
  seconds(0.5);
  ASSERT_EQ(flyingItems(), 0u);
  tapThumb(2, 1);
  EXPECT_EQ(flyingItems(), 0u) << "selected item tapped again";
  EXPECT_TRUE(events().isEnabled());
  EXPECT_GT(view->itemThumb(2, 1)->numberOfRunningActions(), 0u) << "it keeps pulsing";
}

TEST_F(DressupTest, ArrowReturnsWithALaterPopIn) {
  enter();
  seconds(1.15);  // icon 3 has popped in, icons 4 and 5 still pop in
  tapCentre(view->categoryIcon(3));
  ASSERT_EQ(view->currentCategory(), 3);
  EXPECT_EQ(view->hint()->arrow()->position(), Hand_Indication::kOffScreen);
  seconds(0.4);  // icon 5's pop-in ends at 1.5 s
  EXPECT_EQ(view->hint()->arrow()->position(), dressup::kArrowPosition);
  EXPECT_EQ(plays("Tool Entry & Exit 1.mp3"), 5u);
  EXPECT_EQ(view->categoryIcon(4)->scale(), 1.0f);
  EXPECT_EQ(view->categoryIcon(5)->scale(), 1.0f);
}

// --- Dressing and completion ------------------------------------------------------------------

TEST_F(DressupTest, ReplacingAnItemKeepsTheCategoryDressedAndCompletionNeedsAllFive) {
  enterSettled();
  dress(1, 1);
  tapThumb(1, 2);
  seconds(0.5);
  EXPECT_TRUE(view->dressed(1));
  EXPECT_EQ(view->wornItem(1)->file(), "Dressup_UseItem1_2.png");
  for (int c = 2; c <= 4; ++c) dress(c, 3);
  EXPECT_FALSE(view->dressCompleted());
  EXPECT_EQ(gameEvents.count("complete"), 0u);

  openCategory(5);
  tapThumb(5, 2);
  // Complete at the tap, with the shoes still in the air.
  EXPECT_TRUE(view->dressCompleted());
  EXPECT_EQ(gameEvents.count("complete"), 1u);
  EXPECT_FALSE(view->wornItem(5)->isVisible());
  seconds(0.5);
  EXPECT_EQ(view->wornItem(5)->file(), "Dressup_UseItem5_2.png");
  EXPECT_EQ(view->wornItemExtra()->file(), "Dressup_UseItem5_1_2.png");
  EXPECT_TRUE(view->wornItemExtra()->isVisible());

  // Changing clothes afterwards never completes again.
  dress(3, 1);
  dress(5, 3);
  EXPECT_EQ(gameEvents.count("complete"), 1u);
  EXPECT_EQ(plays("LC_S2.mp3"), 1u);
}

TEST_F(DressupTest, FlyingItemLandsInTheCategoryItWasChosenFrom) {
  enterSettled();
  openCategory(1);
  // One finger rests on the tops icon while another chooses a hat; the first lifts during the
  // flight, switching category while the hat is in the air.
  view->categoryStrip()->jumpToTop();
  Button* tops = view->categoryIcon(2);
  Vec2 onTops = tops->toWorld({tops->contentSize().width / 2, tops->contentSize().height / 2});
  events().touchDown(1, onTops);
  tapThumb(1, 2);
  ASSERT_FALSE(events().isEnabled());
  events().touchUp(1, onTops);
  ASSERT_EQ(view->currentCategory(), 2);
  seconds(0.5);
  EXPECT_TRUE(view->wornItem(1)->isVisible());
  EXPECT_EQ(view->wornItem(1)->file(), "Dressup_UseItem1_2.png");
  EXPECT_FALSE(view->wornItem(2)->isVisible());
  EXPECT_FALSE(view->dressed(2));
}

// --- Camera -----------------------------------------------------------------------------------

TEST_F(DressupTest, CameraStaysOffScreenUntilComplete) {
  struct Window {
    float w, h;
  };
  for (Window win : {Window{1136, 640}, Window{2340, 1080}, Window{2048, 1536}}) {
    SCOPED_TRACE(std::to_string(int(win.w)) + "x" + std::to_string(int(win.h)));
    computeFitFactors(win.w, win.h);
    enterSettled();
    Rect box = view->cameraButton()->boundingBox();
    EXPECT_LT(box.maxX(), -mrXMaxGap) << "the camera must lie beyond the left screen edge";
    // A touch at the left edge at the camera's height takes no photo.
    events().touchDown(0, view->toWorld({-mrXMaxGap + 1, 54 - mrYMaxGap}));
    events().touchUp(0, view->toWorld({-mrXMaxGap + 1, 54 - mrYMaxGap}));
    seconds(1);
    EXPECT_FALSE(fs::exists(dir / "Image_Save.png"));
    EXPECT_TRUE(hostCalls.empty());

    dressAll();
    seconds(0.6);
    EXPECT_EQ(view->cameraButton()->position(), Vec2(50 - mrXMaxGap, 54 - mrYMaxGap));
    Director::reset();
    GameTest::SetUp();
    Director::get().files().setWritableDir(dir.string());
  }
}

TEST_F(DressupTest, PhotoHandsOverOnceAndBlocksASecondTapMeanwhile) {
  enterSettled();
  dressAll();
  seconds(1);
  tapCamera();
  EXPECT_EQ(view->cameraButton()->opacity(), 254);
  EXPECT_TRUE(fs::is_regular_file(dir / "Image_Save.png"));
  seconds(0.2);
  tapCamera();  // a photo is still on its way: dropped
  seconds(0.2);
  EXPECT_EQ(hostCalls, (std::vector<std::string>{"saveImageToGallery Image_Save.png"}));
  seconds(0.2);
  EXPECT_EQ(hostCalls, (std::vector<std::string>{"saveImageToGallery Image_Save.png", "exitGame"}));
  EXPECT_EQ(view->cameraButton()->opacity(), 255);
  tapCamera();
  seconds(0.7);
  EXPECT_EQ(hostCalls.size(), 4u);
}

TEST_F(DressupTest, PhotoShowsThePuppyButNotTheControls) {
  enterSettled();
  dressAll();
  seconds(5);  // bursts over, done button revealed
  ASSERT_TRUE(view->hud()->doneButton()->isVisible());
  tapCamera();
  Ptr<Texture> photo = savedPhoto();
  ASSERT_TRUE(photo);
  ASSERT_EQ(photo->width(), 1136);
  ASSERT_EQ(photo->height(), 640);

  // The background alone, drawn the same way, to compare against.
  Ptr<RenderTexture> bgOnly(RenderTexture::create(1136, 640));
  Ptr<Sprite> bg(Sprite::create("Dressup_BG.png"));
  bg->setPosition(568, 320);
  bgOnly->renderNow(bg.get(), true);
  const Texture* ref = bgOnly->texture();

  struct Place {
    const char* what;
    Vec2 at;
    bool showsStage;  // true: something of the stage covers the background there
  };
  const Place places[] = {
      {"puppy body", {640, 170}, true},
      {"puppy face", {552, 277}, true},
      {"hat", {565, 358}, true},
      {"item panel", {912, 300}, false},
      {"category strip", {1042, 250}, false},
      {"camera", {50, 54}, false},
      {"done button", {991, 570}, false},
      {"rate button", {1081, 570}, false},
      {"home button", {55, 570}, false},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    Rgba got = pixelAt(photo.get(), p.at), bgPx = pixelAt(ref, p.at);
    EXPECT_EQ(got.a, 255);
    EXPECT_EQ(!sameColour(got, bgPx, 6), p.showsStage)
        << "photo (" << got.r << "," << got.g << "," << got.b << ") background (" << bgPx.r << ","
        << bgPx.g << "," << bgPx.b << ")";
  }

  // Everything hidden for the photo is back, with only the current category's list.
  EXPECT_TRUE(view->itemPanel()->isVisible());
  EXPECT_TRUE(view->categoryStrip()->isVisible());
  EXPECT_TRUE(view->cameraButton()->isVisible());
  EXPECT_TRUE(view->hud()->doneButton()->isVisible());
  EXPECT_TRUE(view->hud()->rateButton()->isVisible());
  EXPECT_TRUE(view->hud()->homeButton()->isVisible());
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(view->itemList(c)->isVisible(), c == 5);
  EXPECT_EQ(view->scaleX(), mrXscale);
}

// A photo taken before the HUD reveals its done button shows every control again afterwards, the
// done button too, still at its covered place under the rate button; the reveal then slides it out.
TEST_F(DressupTest, EarlyPhotoShowsEveryControlAgain) {
  enterSettled();
  dressAll();
  seconds(0.7);  // camera in place, done button not yet revealed
  ASSERT_FALSE(view->hud()->doneButton()->isVisible());
  const Vec2 covered = view->hud()->doneMenu()->position();
  tapCamera();
  EXPECT_TRUE(view->hud()->doneButton()->isVisible());
  EXPECT_TRUE(view->hud()->rateButton()->isVisible());
  EXPECT_TRUE(view->hud()->homeButton()->isVisible());
  EXPECT_EQ(view->hud()->doneMenu()->position(), covered);
  seconds(2.5);
  EXPECT_EQ(view->hud()->doneMenu()->position(), setting_panel::donePlace());
  EXPECT_TRUE(view->hud()->doneButton()->isVisible());
}

// A photo's render texture is let go once its file is written: photos after photos leave no
// full-canvas picture behind and no extra child, and each photo shows the same stage.
TEST_F(DressupTest, PhotosLeaveNoRenderTextureBehind) {
  enterSettled();
  dressAll();
  seconds(5);
  const size_t children = view->children().size();
  tapCamera();
  seconds(1);
  EXPECT_EQ(view->photoTexture(), nullptr);
  Ptr<Texture> first = savedPhoto();

  tapCamera();
  seconds(1);
  tapCamera();
  seconds(1);
  EXPECT_EQ(view->children().size(), children);
  size_t textures = 0;
  for (auto& c : view->children()) textures += dynamic_cast<RenderTexture*>(c.get()) != nullptr;
  EXPECT_EQ(textures, 0u);

  Ptr<Texture> third = savedPhoto();
  for (Vec2 at : {Vec2{912, 300}, Vec2{640, 170}, Vec2{100, 500}, Vec2{1042, 250}})
    EXPECT_TRUE(sameColour(pixelAt(third.get(), at), pixelAt(first.get(), at)))
        << "at (" << at.x << "," << at.y << ")";
  EXPECT_EQ(hostCalls.size(), 6u);
}

// A photo that cannot be written is not handed to the host, and the camera works again at once.
TEST_F(DressupTest, FailedSaveHandsNothingOverAndFreesTheCamera) {
  struct Case {
    const char* what;
    void (*breakIt)(const fs::path& dir);
  };
  const Case cases[] = {
      {"writable dir under a regular file",
       [](const fs::path& d) {
         std::ofstream(d / "plain_file") << "x";
         Director::get().files().setWritableDir((d / "plain_file" / "sub").string());
       }},
      {"target name taken by a directory",
       [](const fs::path& d) { fs::create_directories(d / "Image_Save.png"); }},
      {"disk full part-way through the picture",
       [](const fs::path&) { Files::failWritesAfterForTesting(4096); }},
  };
  enterSettled();
  dressAll();
  seconds(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.breakIt(dir);
    const size_t taps = plays("Tap Button New.mp3");
    tapCamera();
    EXPECT_EQ(plays("Tap Button New.mp3"), taps + 1);
    EXPECT_EQ(view->cameraButton()->opacity(), 255);
    seconds(1);
    EXPECT_TRUE(hostCalls.empty());
    EXPECT_TRUE(hostEvents().empty());
    for (auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find("Image_Save.png."), std::string::npos)
          << e.path();
    EXPECT_FALSE(fs::is_regular_file(dir / "Image_Save.png"));
    EXPECT_EQ(gameEvents.events.back(),
              (std::pair<std::string, std::string>{"file", "Image_Save.png failed"}));
    // The camera answers the next tap at once.
    tapCamera();
    EXPECT_EQ(plays("Tap Button New.mp3"), taps + 2);
    seconds(1);
    fs::remove_all(dir / "Image_Save.png");
    Director::get().files().setWritableDir(dir.string());
    Files::failWritesAfterForTesting(-1);
  }
  // Mended: the next photo goes through, and says so.
  tapCamera();
  EXPECT_EQ(gameEvents.count("file"), 7u);
  EXPECT_EQ(gameEvents.events.back(),
            (std::pair<std::string, std::string>{"file", "Image_Save.png ok"}));
  seconds(1);
  EXPECT_TRUE(fs::is_regular_file(dir / "Image_Save.png"));
  EXPECT_EQ(hostCalls, (std::vector<std::string>{"saveImageToGallery Image_Save.png", "exitGame"}));
}

}  // namespace
