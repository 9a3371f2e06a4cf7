// --scene: the chosen scene replaces the splash at once after start-up, at the same game times
// as the monkey's per-scene runs (so their replay files play back in the host), and the names
// the option refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/globals.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "engine/render/label.h"
#include "game/app_delegate.h"
#include "host/desktop_host.h"
#include "host/options.h"
#include "json_check.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A scene entered, and when.
struct Entered {
  double t;
  std::string name;
};

// Notes every scene the director enters.
struct EnterLog : eng::DirectorObserver {
  std::vector<Entered> seen;
  void sceneEntered(eng::Scene* s) override {
    seen.push_back({eng::Director::get().time(), s->className()});
  }
};

class HostSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    dir = fs::temp_directory_path() / ("biscuit-scene-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    reset();
    eng::Label::closeFonts();
    fs::remove_all(dir);
  }
  void reset() {
    eng::Director::reset();
    resetGlobals();
  }
  // A headless host with --scene and a trace, run for a little game time; the scenes entered
  // and the music started, from the trace.
  void runHost(const std::string& scene, std::vector<Entered>& entered,
               std::vector<Entered>& music) {
    reset();
    // Through the command line, as `biscuit --scene NAME` reads it.
    Options o;
    std::vector<const char*> args = {"--headless", "--fast", "--seconds", "3",
                                     "--seed",     "7",      "--scene",   scene.c_str()};
    std::string error;
    ASSERT_TRUE(parseOptions(int(args.size()), args.data(), o, error)) << error;
    o.dataDir = (dir / ("data-" + scene)).string();
    o.trace = (dir / (scene + ".jsonl")).string();
    {
      DesktopHost desktop(o);
      ASSERT_TRUE(desktop.init(error)) << error;
      ASSERT_TRUE(desktop.launch(createGameApplication(), error)) << error;
      EXPECT_EQ(desktop.run(), 0);
    }
    std::ifstream in(o.trace);
    for (std::string line; std::getline(in, line);) {
      auto j = test::parseJson(line);
      ASSERT_TRUE(j) << line;
      const std::string& ev = j->at("ev").s;
      if (ev == "scene" && j->at("action").s == "enter")
        entered.push_back({j->at("t").n, j->at("name").s});
      if (ev == "music" && j->at("action").s == "play")
        music.push_back({j->at("t").n, j->at("file").s});
    }
  }
  fs::path dir;
};

// The host's --scene start against a start made the way the monkey makes it: start-up, then
// the scene put in at game time 0, then 1/60 s frames.
TEST_F(HostSceneTest, EntersTheSceneAtTheMonkeysGameTimes) {
  struct Case {
    const char* option;
    int level;  // -1: not a level
    bool levelSelect;
  };
  for (Case c : {Case{"MainScreen", -1, false}, Case{"LevelScreen", -1, true},
                 Case{"level0", 0, false}, Case{"level1-DressupView", 1, false}}) {
    SCOPED_TRACE(c.option);
    std::vector<Entered> hostScenes, hostMusic;
    runHost(c.option, hostScenes, hostMusic);

    reset();
    EnterLog log;
    {
      auto& d = eng::Director::get();
      d.setAudio(std::make_unique<eng::SilentAudio>());
      d.random().seed(7);
      d.store().setPath((dir / ("monkey-" + std::string(c.option) + ".txt")).string());
      d.addObserver(&log);
      AppDelegate app;
      app.applicationDidFinishLaunching();
      if (c.level >= 0) {
        whichLevel = c.level;
        LevelScreen::ReplaceView();
      } else if (c.levelSelect) {
        d.replaceScene(LevelScreen::createScene());
      } else {
        d.replaceScene(MainScreen::createScene());
      }
      while (d.time() < 3.0 - 1e-7) d.step(1.0 / 60.0);
      d.removeObserver(&log);
    }
    ASSERT_EQ(hostScenes.size(), log.seen.size());
    for (size_t i = 0; i < log.seen.size(); ++i) {
      EXPECT_EQ(hostScenes[i].name, log.seen[i].name) << i;
      EXPECT_NEAR(hostScenes[i].t, log.seen[i].t, 1e-4) << i;
    }
  }
}

// --scene level0 goes straight from the splash into the bath, with the level music, and never
// through the main menu or level select.
TEST_F(HostSceneTest, Level0EntersTheBathDirectly) {
  std::vector<Entered> scenes, music;
  runHost("level0", scenes, music);
  std::vector<std::string> names;
  for (const auto& s : scenes)
    if (s.name != "TransitionScene") names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SplashScreen", "BathView"}));
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.front().t, 0);
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music.back().name, "Level_BGM.mp3");
  EXPECT_EQ(music.back().t, 0);
  EXPECT_EQ(whichLevel, 0);
}

TEST(HostSceneOptions, AcceptsTheMonkeysNamesAndRefusesOthers) {
  auto parse = [](std::vector<const char*> args, Options& o, std::string& error) {
    return parseOptions(int(args.size()), args.data(), o, error);
  };
  const std::vector<std::pair<const char*, const char*>> good = {{"MainScreen", "MainScreen"},
                                                                 {"LevelScreen", "LevelScreen"},
                                                                 {"level0", "level0"},
                                                                 {"level7", "level7"},
                                                                 {"level0-BathView", "level0"}};
  for (auto [name, canonical] : good) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--scene", name}, o, error)) << name << ": " << error;
    EXPECT_EQ(o.scene, canonical);
    EXPECT_EQ(sceneLevel(o.scene), o.scene.rfind("level", 0) == 0 ? o.scene[5] - '0' : -1);
  }
  const std::vector<std::vector<const char*>> bad = {{"--scene", "level8"},
                                                     {"--scene", "level-1"},
                                                     {"--scene", "level10"},
                                                     {"--scene", "level"},
                                                     {"--scene", "mainscreen"},
                                                     {"--scene", "SplashScreen"},
                                                     {"--scene", "BathView"},
                                                     {"--scene", "level0-Bath"},
                                                     {"--scene", "level1-BathView"},
                                                     {"--scene", ""},
                                                     {"--scene"},
                                                     {"--scene", "level0", "--autoplay"},
                                                     {"--scene=level0", "--sample"}};
  for (const auto& args : bad) {
    Options o;
    std::string error;
    EXPECT_FALSE(parse(args, o, error)) << (args.size() > 1 ? args[1] : args[0]);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_NE(helpText().find("--scene NAME"), std::string::npos);
}

}  // namespace
}  // namespace host
