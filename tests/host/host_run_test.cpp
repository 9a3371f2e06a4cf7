// The host's frame loop headless: replay scripts reach the game at the right frames and
// places on any window shape, recordings write the same format back, and the toast is drawn
// over the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/renderer.h"
#include "host/desktop_host.h"
#include "host/toast.h"

namespace host {
namespace {

namespace fs = std::filesystem;

struct Delivered {
  uint64_t frame;
  char phase;
  int finger;
  eng::Vec2 at;
};

class HostRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::reset();
    dir = fs::temp_directory_path() / ("biscuit-run-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    desktop.reset();
    eng::Director::reset();
    fs::remove_all(dir);
  }
  std::string file(const std::string& name, const std::string& text) {
    std::string p = (dir / name).string();
    std::ofstream(p) << text;
    return p;
  }
  // A headless host running an empty scene whose listener notes every touch and back key.
  void start(Options o) {
    o.headless = true;
    o.fast = true;
    o.dataDir = (dir / "data").string();
    desktop = std::make_unique<DesktopHost>(o);
    std::string error;
    ASSERT_TRUE(desktop->init(error)) << error;
    auto& d = eng::Director::get();
    auto* scene = eng::Scene::create();
    auto* l = eng::TouchListener::create();
    auto note = [this](char phase) {
      return [this, phase](eng::Touch* t) {
        seen.push_back({desktop->frameCount(), phase, t->id(), t->location()});
        return true;
      };
    };
    l->onBegan = note('b');
    auto moved = note('m'), ended = note('e');
    l->onMoved = [moved](eng::Touch* t) { moved(t); };
    l->onEnded = [ended](eng::Touch* t) { ended(t); };
    d.events().add(l, scene);
    auto* k = eng::KeyListener::create();
    k->onReleased = [this](eng::Key) { backs.push_back(desktop->frameCount()); };
    d.events().add(k, scene);
    d.runWithScene(scene);
  }
  fs::path dir;
  std::unique_ptr<DesktopHost> desktop;
  std::vector<Delivered> seen;
  std::vector<uint64_t> backs;
};

TEST_F(HostRunTest, ReplayEventsArriveAtTheirFramesInCanvasPoints) {
  Options o;
  o.width = 2048;
  o.height = 1536;
  o.replay = file("in.txt",
                  "# a tap and a drag\n0 down 568 640\n0.5 move 568 0 \n0.51 up 0 320\n1 back\n");
  start(o);
  for (int i = 0; i < 70; ++i) desktop->frame();
  ASSERT_EQ(seen.size(), 3u);
  // Frame n runs at n/60 s: 0.5 s is frame 30, 0.51 s the first frame after it, 31.
  EXPECT_EQ(seen[0].frame, 0u);
  EXPECT_EQ(seen[1].frame, 30u);
  EXPECT_EQ(seen[2].frame, 31u);
  ASSERT_EQ(backs.size(), 1u);
  EXPECT_EQ(backs[0], 60u);
  // On a 4:3 window the layers are squeezed vertically about (568, 320).
  float sy = (640.0f * 2048) / (1136.0f * 1536);
  EXPECT_NEAR(seen[0].at.y, 320 + 320 * sy, 1e-3);
  EXPECT_NEAR(seen[1].at.y, 320 - 320 * sy, 1e-3);
  EXPECT_NEAR(seen[2].at.x, 0, 1e-3);
}

// Scripts that cannot be played stop start-up with a message and the command-line exit code.
TEST_F(HostRunTest, UnplayableScriptsAreCommandLineErrors) {
  fs::create_directories(dir / "a-folder");
  struct Case {
    const char* what;
    std::string path;
    int width, height;
    const char* says;
  };
  const Case cases[] = {
      {"a directory", (dir / "a-folder").string(), 1136, 640, "a directory"},
      {"a missing file", (dir / "nothing-here").string(), 1136, 640, "cannot read"},
      {"recorded in another shape", file("wide.txt", "# window 2340x1080\n0 back\n"), 1136, 640,
       "--window 2340x1080"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options o;
    o.replay = c.path;
    o.headless = true;
    o.width = c.width;
    o.height = c.height;
    o.dataDir = (dir / "data").string();
    desktop = std::make_unique<DesktopHost>(o);
    std::string error;
    EXPECT_FALSE(desktop->init(error));
    EXPECT_EQ(desktop->initFailureCode(), 2);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    desktop.reset();
    eng::Director::reset();
  }
  // The same shape at another size plays.
  Options o;
  o.replay = file("wide2.txt", "# window 2340x1080\n0 back\n");
  o.width = 1170;
  o.height = 540;
  start(o);
}

TEST_F(HostRunTest, ABadReplayFileStopsStartUpNamingTheLine) {
  Options o;
  o.replay = file("bad.txt", "0 down 1 1\n0.2 wiggle 3 3\n");
  o.headless = true;
  o.dataDir = (dir / "data").string();
  desktop = std::make_unique<DesktopHost>(o);
  std::string error;
  EXPECT_FALSE(desktop->init(error));
  EXPECT_NE(error.find("bad.txt:2:"), std::string::npos) << error;
}

TEST_F(HostRunTest, RecordingWritesTheReplayFormatInLayerCoordinates) {
  Options o;
  o.width = 2340;
  o.height = 1080;
  o.record = (dir / "rec.txt").string();
  start(o);
  desktop->frame();
  // A press at the window's left edge: canvas x 0, which is layer x below 0 on a wide window.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 0;
  e.button.y = 540;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  desktop->frame();
  desktop.reset();  // closes the recording

  std::ifstream in(dir / "rec.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ReplayEvent> events;
  std::vector<ReplayError> errors;
  ASSERT_TRUE(parseReplay(text.str(), events, errors)) << text.str();
  ASSERT_EQ(events.size(), 3u) << text.str();
  EXPECT_EQ(events[0].kind, ReplayEvent::Down);
  EXPECT_EQ(events[1].kind, ReplayEvent::Up);
  EXPECT_EQ(events[2].kind, ReplayEvent::Back);
  float sx = (1136.0f * 1080) / (640.0f * 2340);
  EXPECT_NEAR(events[0].pos.x, 568 - 568 / sx, 0.01);
  EXPECT_NEAR(events[0].pos.y, 320, 0.01);
  EXPECT_NEAR(events[0].time, 1.0 / 60, 1e-4);
}

TEST_F(HostRunTest, ToastIsDrawnOverTheFrameForAFewSeconds) {
  start(Options{});
  auto boxPixel = [&]() {
    desktop->drawFrame();
    SDL_Surface* s = desktop->renderer()->readPixels();
    EXPECT_NE(s, nullptr);
    if (!s) return uint32_t(0);
    // Just inside the left end of the box, below the text's middle: box colour, not text.
    int x = 568, y = int(640 * 0.82);
    uint32_t lightest = 0;
    for (int dx = -200; dx <= 200; dx += 4) {
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + (x + dx) * 4;
      lightest = std::max<uint32_t>(lightest, p[0] + p[1] + p[2]);
    }
    SDL_FreeSurface(s);
    return lightest;
  };
  EXPECT_EQ(boxPixel(), 0u);  // an empty scene is black
  showToast("Photo saved!", 1.0);
  EXPECT_GT(boxPixel(), 0u);
  for (int i = 0; i < 70; ++i) desktop->frame();
  EXPECT_FALSE(Toast::shared().isVisible(eng::Director::get().time()));
  EXPECT_EQ(boxPixel(), 0u);
}

TEST_F(HostRunTest, RunStopsAtTheGameTimeAndWritesTheExitPictures) {
  Options o;
  o.seconds = 0.5;
  o.screenshot = (dir / "out.png").string();
  o.shotsDir = (dir / "shots").string();
  o.trace = (dir / "t.jsonl").string();
  start(o);
  EXPECT_EQ(desktop->run(), 0);
  EXPECT_NEAR(eng::Director::get().time(), 0.5, 1e-6);
  EXPECT_TRUE(fs::exists(dir / "out.png"));
  // The empty scene was entered at 0 (picture due at 1 s, taken at exit) and then the exit one.
  EXPECT_TRUE(fs::exists(dir / "shots" / "001-Scene.png"));
  EXPECT_TRUE(fs::exists(dir / "shots" / "002-exit.png"));
}

// Outputs that cannot be written whole are failures: no partial file, a false "ok" in the trace
// and a non-zero exit code.
TEST_F(HostRunTest, OutputsThatCannotBeWrittenFailTheRun) {
  Options o;
  o.seconds = 0.2;
  o.screenshot = (dir / "out.png").string();
  o.trace = (dir / "t.jsonl").string();
  start(o);
  eng::Files::failWritesAfterForTesting(100);  // even an empty frame takes more
  int code = desktop->run();
  eng::Files::failWritesAfterForTesting(-1);
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(fs::exists(dir / "out.png"));
  for (auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find("out.png."), std::string::npos) << e.path();
  std::ifstream t(dir / "t.jsonl");
  std::string text((std::istreambuf_iterator<char>(t)), {});
  EXPECT_NE(text.find(R"("ev":"shot","file":")" + (dir / "out.png").string() + R"(","ok":false)"),
            std::string::npos)
      << text;
}

TEST_F(HostRunTest, ATraceOnAFullDeviceFailsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Options o;
  o.seconds = 0.2;
  o.trace = "/dev/full";
  start(o);
  EXPECT_EQ(desktop->run(), 1);
}

}  // namespace
}  // namespace host
