// Golden pictures of the game: a headless self-play run from start-up through every level, with
// key frames (the splash, the main menu after its entrance, level select, each activity on
// entry, mid-way and at completion, level select at the end) compared with the
// committed PNGs in tests/golden/game/ at 568 x 320 (drawn at 1136 x 640, halved).
//
// Regenerate them on purpose when the art or a scene changes:
//   BISCUIT_UPDATE_GOLDEN=1 ctest --preset dev -R golden_game
// A failing comparison writes NAME.new.png and NAME.diff.png (red: past the tolerance) into
// golden_game_out/ of the build folder and prints their paths.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/play_script.h"
#include "engine/core/director.h"
#include "engine/platform/application.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "engine/platform/url.h"
#include "engine/render/label.h"
#include "engine/render/renderer.h"
#include "game/autoplay.h"
#include "golden_compare.h"

namespace {

namespace fs = std::filesystem;

using golden::SurfacePtr;

// When a key frame is taken: `after` seconds of game time past the occurrence-th time the
// trigger happened (a scene of that class entered, the play script announcing that step, the
// level of that index reported complete).
struct Moment {
  enum Trigger { Scene, Note, Complete };
  const char* name;
  Trigger trigger;
  const char* what;
  int occurrence;
  double after;
};

// Times are chosen where the picture holds still: entrances finished, nothing half-way
// through a fade.
constexpr Moment kMoments[] = {
    {"01-splash", Moment::Scene, "SplashScreen", 1, 1.0},
    {"02-main-menu", Moment::Scene, "MainScreen", 1, 2.6},
    {"03-level-select", Moment::Scene, "LevelScreen", 1, 2.6},
    {"04-bath-entry", Moment::Scene, "BathView", 1, 1.0},
    {"05-bath-soaped", Moment::Note, "bath: first rinse", 1, 0.0},
    {"06-bath-midway", Moment::Note, "bath: toys", 1, 0.0},
    {"07-bath-complete", Moment::Complete, "0", 1, 2.0},
    {"08-dressup-entry", Moment::Scene, "DressupView", 1, 1.0},
    {"09-dressup-midway", Moment::Note, "dress-up: open category 3", 1, 0.0},
    {"10-dressup-complete", Moment::Complete, "1", 1, 2.0},
    {"11-feeding-entry", Moment::Scene, "EatingView", 1, 1.0},
    {"12-feeding-spoonful", Moment::Note, "feeding: spoonful 2", 1, 0.0},
    {"13-cake-corner", Moment::Note, "cake: whisk", 1, 0.0},
    {"14-cake-baking", Moment::Note, "cake: bake", 1, 3.0},
    {"15-feeding-complete", Moment::Complete, "2", 1, 2.0},
    {"16-salon-entry", Moment::Scene, "SalonView", 1, 3.0},
    {"17-salon-trimming", Moment::Note, "salon: trim tuft 3", 1, 0.0},
    {"18-salon-hairstyles", Moment::Note, "salon: close the hairstyles", 1, 0.0},
    {"19-salon-complete", Moment::Note, "SalonView: done button", 1, 1.3},
    {"20-vet-entry", Moment::Scene, "CareView", 1, 2.0},
    {"21-vet-nail-popup", Moment::Note, "vet: nails", 1, 1.5},
    {"22-vet-bandaged", Moment::Note, "vet: stethoscope", 1, 0.0},
    {"23-vet-complete", Moment::Complete, "4", 1, 2.0},
    {"24-doghouse-entry", Moment::Scene, "DogHouseView", 1, 1.0},
    {"25-doghouse-midway", Moment::Note, "dog house: repair", 1, 0.0},
    {"26-doghouse-complete", Moment::Complete, "5", 1, 2.0},
    {"27-play-entry", Moment::Scene, "PlayingView", 1, 1.0},
    {"28-play-painting", Moment::Note, "play: save the painting", 1, 0.0},
    {"29-craft-choice", Moment::Scene, "CraftMackingView", 1, 1.75},
    {"30-craft-folding", Moment::Note, "craft: fold the paper", 1, 0.0},
    {"31-craft-decorated", Moment::Note, "craft: take the picture", 1, 0.0},
    {"32-play-both-done", Moment::Note, "play: back from the craft corner", 1, 0.8},
    {"33-surgery-entry", Moment::Scene, "SurgeryView", 1, 2.4},
    {"34-surgery-xray", Moment::Note, "surgery: bone puzzle", 1, 0.5},
    // The surgery's pictures are taken between bursts: their particles follow the random numbers
    // every level before has drawn.
    {"35-surgery-bones", Moment::Note, "surgery: bone puzzle", 1, 5.9},
    {"36-surgery-complete", Moment::Complete, "7", 1, 0.9},
    {"37-level-select-end", Moment::Scene, "LevelScreen", 2, 1.0},
};

// Steps the director like DirectPlayContext and draws a key frame whenever one is due.
class CapturingPlayContext : public PlayContext, public eng::DirectorObserver {
 public:
  explicit CapturingPlayContext(eng::Renderer& r) : renderer_(r) {
    eng::Director::get().addObserver(this);
  }
  ~CapturingPlayContext() override { eng::Director::get().removeObserver(this); }
  CapturingPlayContext(const CapturingPlayContext&) = delete;
  CapturingPlayContext& operator=(const CapturingPlayContext&) = delete;

  // Pictures are drawn between steps, never from inside one; a note's picture (delay 0) is the
  // frame on which the script announced the step.
  void frame() override {
    eng::Director::get().step(1.0 / 60.0);
    if (lastNote() != seenNote_) {
      seenNote_ = lastNote();
      happened(Moment::Note, seenNote_);
    }
    takeDue();
  }
  void sceneEntered(eng::Scene* s) override { happened(Moment::Scene, s->className()); }
  void gameEvent(const std::string& name, const std::string& detail) override {
    if (name == "complete") happened(Moment::Complete, detail);
  }

  bool pending() const { return !due_.empty(); }
  // The key frames taken, by name, at 568 x 320.
  std::map<std::string, SurfacePtr> frames;

 private:
  struct Due {
    double at;
    std::string name;
  };
  void happened(Moment::Trigger trigger, const std::string& what) {
    int n = ++counts_[{trigger, what}];
    double now = eng::Director::get().time();
    for (const Moment& m : kMoments)
      if (m.trigger == trigger && what == m.what && n == m.occurrence)
        due_.push_back({now + m.after, m.name});
  }
  void takeDue() {
    double now = eng::Director::get().time();
    for (auto it = due_.begin(); it != due_.end();) {
      if (it->at > now + 1e-6) {
        ++it;
        continue;
      }
      renderer_.renderFrame();
      SurfacePtr full(renderer_.readPixels());
      frames[it->name] = SurfacePtr(golden::halve(full.get()));
      it = due_.erase(it);
    }
  }

  eng::Renderer& renderer_;
  std::string seenNote_;
  std::map<std::pair<int, std::string>, int> counts_;
  std::vector<Due> due_;
};

class GoldenGame : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::reset();
    resetGlobals();
    dataDir = fs::temp_directory_path() / ("biscuit-golden-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    auto& d = eng::Director::get();
    d.setFrameSize({1136, 640});
    d.setAudio(std::make_unique<eng::SilentAudio>());
    d.setUrlOpener(std::make_unique<eng::RecordingUrlOpener>());
    d.files().setAssetRoot(BISCUIT_PACK_DIR);
    d.files().setWritableDir(dataDir.string());
    d.store().setPath((dataDir / "prefs.txt").string());
    d.random().seed(1);
    renderer = eng::Renderer::createHeadless(1136, 640);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    // Scenes and their pictures go before the renderer.
    eng::Director::reset();
    app.reset();
    eng::Label::closeFonts();
    renderer.reset();
    resetGlobals();
    fs::remove_all(dataDir);
  }

  fs::path dataDir;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::Application> app;
};

TEST_F(GoldenGame, SelfPlayKeyFramesMatchTheCommittedPictures) {
  CapturingPlayContext ctx(*renderer);
  // The game's own start-up, as on a device: stored switches, music, the splash.
  app = createGameApplication();
  ASSERT_TRUE(app->applicationDidFinishLaunching());
  AutoplayReport report;
  ASSERT_TRUE(autoplayWholeGame(ctx, report))
      << "stuck in " << report.stuckScene << " at " << report.lastStep;
  ASSERT_TRUE(ctx.waitFor([&] { return !ctx.pending(); }, 5));

  const golden::Tolerance tolerance;
  for (const Moment& m : kMoments) {
    SCOPED_TRACE(m.name);
    auto it = ctx.frames.find(m.name);
    ASSERT_NE(it, ctx.frames.end()) << "the key frame was never reached";
    ASSERT_NE(it->second, nullptr);
    std::string failure = golden::matchGolden(it->second.get(), GOLDEN_GAME_DIR,
                                              GOLDEN_GAME_OUT_DIR, m.name, tolerance);
    if (!failure.empty()) ADD_FAILURE() << failure;
  }
}

// The whole self-play drawn by the headless renderer, which draws only what changed since the
// frame before, and now and then by one that draws every pixel: the same pictures throughout,
// hand-overs, popups, painting and photos included.
TEST_F(GoldenGame, DrawingOnlyWhatChangedShowsTheSameGameAsDrawingEverything) {
  ASSERT_TRUE(renderer->redrawsChangesOnly());
  auto everything = eng::Renderer::createHeadless(1136, 640);
  ASSERT_NE(everything, nullptr);
  everything->setRedrawChangesOnly(false);

  class ComparingContext : public DirectPlayContext {
   public:
    ComparingContext(eng::Renderer& changes, eng::Renderer& all) : changes_(changes), all_(all) {}
    void frame() override {
      DirectPlayContext::frame();
      ++frames_;
      // Drawn every few frames: what changed in between is found all the same.
      if (frames_ % 6 != 0) return;
      changes_.renderFrame();
      if (frames_ % 120 != 0) return;
      all_.renderFrame();
      ++compared;
      SurfacePtr got(changes_.readPixels()), want(all_.readPixels());
      if (!got || !want || std::memcmp(got->pixels, want->pixels, size_t(got->pitch) * 640) != 0)
        differing.push_back(std::to_string(frames_) + " (" + sceneName() + ")");
    }
    int compared = 0;
    std::vector<std::string> differing;

   private:
    eng::Renderer& changes_;
    eng::Renderer& all_;
    long frames_ = 0;
  } ctx(*renderer, *everything);

  app = createGameApplication();
  ASSERT_TRUE(app->applicationDidFinishLaunching());
  AutoplayReport report;
  ASSERT_TRUE(autoplayWholeGame(ctx, report))
      << "stuck in " << report.stuckScene << " at " << report.lastStep;
  EXPECT_GT(ctx.compared, 200);
  EXPECT_TRUE(ctx.differing.empty())
      << ctx.differing.size() << " frames differ, the first " << ctx.differing.front();
  everything.reset();
}

// The tolerance: a few stray pixels or a faint shift in shade pass; a changed area or a
// changed size does not.
TEST(GoldenCompare, ToleranceCountsOnlyPixelsPastTheChannelLimit) {
  struct Case {
    const char* what;
    int changedPixels;  // of the 100 x 100 picture, from the top-left
    int by;             // added to the red channel
    int width;          // of the new picture
    bool passes;
  };
  const Case cases[] = {
      {"identical", 0, 0, 100, true},
      {"all pixels a shade off", 10000, 20, 100, true},
      {"all pixels just past the limit", 10000, 25, 100, false},
      {"20 pixels far off (0.2%)", 20, 200, 100, true},
      {"21 pixels far off", 21, 200, 100, false},
      {"another size", 0, 0, 98, false},
  };
  const golden::Tolerance t{24, 0.002};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SurfacePtr want(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32));
    SurfacePtr got(SDL_CreateRGBSurfaceWithFormat(0, c.width, 100, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(want.get(), nullptr, SDL_MapRGBA(want->format, 30, 60, 90, 255));
    SDL_FillRect(got.get(), nullptr, SDL_MapRGBA(got->format, 30, 60, 90, 255));
    for (int i = 0; i < c.changedPixels; ++i)
      static_cast<uint8_t*>(
          got->pixels)[size_t(i / 100) * size_t(got->pitch) + size_t(i % 100) * 4] =
          uint8_t(30 + c.by);
    SDL_Surface* diffRaw = nullptr;
    golden::Comparison r = golden::compare(got.get(), want.get(), t, &diffRaw);
    SurfacePtr diff(diffRaw);
    EXPECT_EQ(r.passes(t), c.passes);
    if (c.width == 100) {
      ASSERT_NE(diff, nullptr);
      // Red marks the pixels past the limit.
      const auto* p = static_cast<const uint8_t*>(diff->pixels);
      bool marked = p[0] == 255 && p[1] == 0;
      EXPECT_EQ(marked, c.changedPixels > 0 && c.by > t.channelTolerance);
    } else {
      EXPECT_EQ(diff, nullptr);
    }
  }
}

TEST(GoldenCompare, HalvingAveragesEachTwoByTwoBlock) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32));
  auto* p = static_cast<uint8_t*>(s->pixels);
  // Left block: black and white columns; right block: all 100.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t v = x == 0 ? 0 : x == 1 ? 255 : 100;
      uint8_t* q = p + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
      q[0] = q[1] = q[2] = v;
      q[3] = 255;
    }
  SurfacePtr h(golden::halve(s.get()));
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->w, 2);
  ASSERT_EQ(h->h, 1);
  const auto* o = static_cast<const uint8_t*>(h->pixels);
  EXPECT_EQ(o[0], 128);
  EXPECT_EQ(o[4], 100);
  EXPECT_EQ(o[3], 255);
}

}  // namespace
