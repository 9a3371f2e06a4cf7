// Shared fixture for game tests: a fresh director and globals, silent audio, the generated pack,
// the virtual clock, and taps and drags given in a node's own coordinates.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "engine/platform/url.h"
#include "engine/render/label.h"
#include "game/levels.h"

namespace game::test {

// Remembers every game event and the class name of every scene entered.
struct EventLog : eng::DirectorObserver {
  void sceneEntered(eng::Scene* s) override { scenes.push_back(s->className()); }
  void gameEvent(const std::string& name, const std::string& detail) override {
    events.emplace_back(name, detail);
  }
  size_t count(const std::string& name) const {
    size_t n = 0;
    for (auto& e : events) n += e.first == name;
    return n;
  }
  std::vector<std::pair<std::string, std::string>> events;
  std::vector<std::string> scenes;
};

// A fresh folder named after the running test, made the writable directory; removed at the end.
class ScratchWritableDir {
 public:
  explicit ScratchWritableDir(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    eng::Director::get().files().setWritableDir(path_.string());
  }
  ~ScratchWritableDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::reset();
    resetGlobals();
    installRoutes();
    auto& d = eng::Director::get();
    auto a = std::make_unique<eng::SilentAudio>();
    audio = a.get();
    d.setAudio(std::move(a));
    auto u = std::make_unique<eng::RecordingUrlOpener>();
    urls = u.get();
    d.setUrlOpener(std::move(u));
    d.files().setAssetRoot(BISCUIT_PACK_DIR);
    d.files().clearSearchPaths();
    d.files().addSearchPath("fonts");
    d.files().addSearchPath("images");
    d.random().seed(1);
    d.logSink = [this](const std::string& line) { logs.push_back(line); };
    d.addObserver(&gameEvents);
  }
  void TearDown() override {
    eng::Director::reset();
    eng::Label::closeFonts();
    resetGlobals();
  }

  // Runs body once for each window shape other than the design one, each time in a fresh game
  // (the fixture's own SetUp and TearDown) fitted to that shape.
  template <class Body>
  void onOtherWindowShapes(Body body) {
    for (eng::Size window : {eng::Size{2340, 1080}, eng::Size{2048, 1536}}) {
      SCOPED_TRACE(window.width);
      SetUp();
      computeFitFactors(window.width, window.height);
      body();
      TearDown();
    }
  }

  // Runs scene as the running scene (one frame lets it start).
  void run(eng::Scene* scene) {
    eng::Director::get().runWithScene(scene);
    frames(1);
  }
  // Advances the clock by n frames of 1/60 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::get().step(1.0 / 60.0);
  }
  void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

  eng::EventDispatcher& events() { return eng::Director::get().events(); }
  // A finger down and up at a point of node's space.
  void tap(eng::Node* node, eng::Vec2 p, int finger = 0) {
    eng::Vec2 w = node->toWorld(p);
    events().touchDown(finger, w);
    events().touchUp(finger, w);
  }
  // A tap on the centre of node's content.
  void tapCentre(eng::Node* node) {
    eng::Size s = node->contentSize();
    tap(node, {s.width / 2, s.height / 2});
  }
  // A finger put down at from, moved in steps to to and lifted there (node's space).
  void drag(eng::Node* node, eng::Vec2 from, eng::Vec2 to, int steps = 5, int finger = 0) {
    events().touchDown(finger, node->toWorld(from));
    for (int i = 1; i <= steps; ++i) {
      float t = float(i) / float(steps);
      events().touchMove(finger, node->toWorld(from + (to - from) * t));
    }
    events().touchUp(finger, node->toWorld(to));
  }
  size_t logCount(const std::string& line) const {
    size_t n = 0;
    for (auto& l : logs) n += l == line;
    return n;
  }

  eng::SilentAudio* audio = nullptr;
  eng::RecordingUrlOpener* urls = nullptr;
  std::vector<std::string> logs;
  EventLog gameEvents;
};

}  // namespace game::test
