// Random input storms over every scene of the game and across scene changes, with the game's
// invariants checked after every event. Environment:
//   BISCUIT_MONKEY_EVENTS  inputs per scene storm in all (default below)
//   BISCUIT_MONKEY_SEED    reruns just this seed (one episode per storm)
//   BISCUIT_MONKEY_OUT     where replay files of failures go (default: the working directory)
//   BISCUIT_SOAK=1         the long run of MonkeySoak (BISCUIT_SOAK_SECONDS, default 3600)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "activities/craft/craft_view.h"
#include "activities/feeding/feeding_view.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/render/label.h"
#include "game/levels.h"
#include "kit/activity_layer.h"
#include "monkey.h"

namespace {

using monkey::Episode;
using monkey::Outcome;

// Inputs per scene storm in CI; sized so the whole suite stays within a few minutes under the
// asan preset on two cores (see the events-per-second lines the storms print).
constexpr size_t kDefaultEvents = 20000;
constexpr size_t kSceneEpisode = 600;
constexpr size_t kCrossEpisode = 3000;

size_t envSize(const char* name, size_t fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  unsigned long long n = std::strtoull(v, &end, 10);
  return end && *end == 0 ? size_t(n) : fallback;
}

std::optional<uint64_t> envSeed() {
  const char* v = std::getenv("BISCUIT_MONKEY_SEED");
  if (!v || !*v) return std::nullopt;
  return std::strtoull(v, nullptr, 10);
}

// A temporary directory for the preference file, removed at the end.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("biscuit-monkey-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Fonts are shared across episodes; close them once all is done so the leak check stays quiet.
class FontsEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { eng::Label::closeFonts(); }
};
const auto* const kFonts = ::testing::AddGlobalTestEnvironment(new FontsEnvironment);

// Hosts allow one finger, two (a mouse and its mirror) or many.
int fingerLimit(uint64_t seed) {
  static constexpr int kLimits[] = {10, 1, 2};
  return kLimits[seed % 3];
}

// Shrinks a failing run, writes its replay and returns the failure message.
std::string report(const Episode& e, const Outcome& o) {
  Outcome small = monkey::shrink(e, o);
  std::string path = monkey::writeReplay(e, small, "failure");
  size_t lines = 0;
  for (auto& l : small.lines) lines += l.size();
  char head[256];
  std::snprintf(head, sizeof head,
                "monkey seed %llu (storm from %s, finger limit %d): ", (unsigned long long)e.seed,
                monkey::startName(e.start).c_str(), e.maxTouches);
  return std::string(head) + "after input " + std::to_string(o.failure->index) + ": [" +
         o.failure->kind + "] " + o.failure->what +
         "\n  shortest reproduction: " + std::to_string(small.inputs.size()) + " inputs (" +
         std::to_string(lines) +
         " replay lines), broke as: " + (small.failure ? small.failure->what : "?") +
         "\n  replay file: " + path + "\n  rerun: BISCUIT_MONKEY_SEED=" + std::to_string(e.seed);
}

struct StormStats {
  size_t events = 0, frames = 0, episodes = 0, rights = 0, protectedCalls = 0, ended = 0;
  std::map<std::string, size_t> scenes;
  double seconds = 0;
  std::vector<uint64_t> seeds;
};

// Runs episodes from start until events inputs were given or one fails (or the wall time runs
// out when limit > 0). Returns the failure message, empty when all held.
std::string storm(int start, bool perScene, size_t events, uint64_t firstSeed, StormStats& stats,
                  const std::string& storeDir, double limitSeconds = 0) {
  auto t0 = std::chrono::steady_clock::now();
  auto seed = envSeed();
  for (uint64_t k = 0;; ++k) {
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (limitSeconds > 0 ? elapsed >= limitSeconds : stats.events >= events) break;
    Episode e;
    e.seed = seed ? *seed : firstSeed + k;
    e.start = start;
    e.stopWhenLeft = perScene;
    e.events = perScene ? kSceneEpisode : kCrossEpisode;
    if (limitSeconds <= 0) e.events = std::min(e.events, events - stats.events);
    e.maxTouches = fingerLimit(e.seed);
    e.storeDir = storeDir;
    Outcome o = monkey::run(e);
    stats.events += o.inputs.size();
    stats.frames += o.frames;
    stats.rights += o.rightAnswers;
    stats.protectedCalls += o.protectedCalls;
    stats.ended += o.gameEnded;
    for (auto& s : o.scenes) ++stats.scenes[s];
    ++stats.episodes;
    stats.seeds.push_back(e.seed);
    if (o.failure) {
      stats.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      return report(e, o);
    }
    if (seed) break;
  }
  stats.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return {};
}

void printStats(const std::string& name, const StormStats& s) {
  std::printf(
      "monkey %s: %zu inputs, %zu frames, %zu episodes in %.1f s: %.0f inputs/s; seeds "
      "%llu..%llu\n",
      name.c_str(), s.events, s.frames, s.episodes, s.seconds,
      s.seconds > 0 ? double(s.events) / s.seconds : 0.0,
      s.seeds.empty() ? 0ull : (unsigned long long)s.seeds.front(),
      s.seeds.empty() ? 0ull : (unsigned long long)s.seeds.back());
  std::printf("  gate answered right %zu times, %zu protected calls, game quit %zu times; entered:",
              s.rights, s.protectedCalls, s.ended);
  for (auto& [scene, n] : s.scenes) std::printf(" %s x%zu", scene.c_str(), n);
  std::printf("\n");
}

// Every scene the game can show, built directly: start-up (the splash), the main menu, level
// select and each activity of the level order.
std::vector<int> allStarts() {
  std::vector<int> v = {monkey::kStartUp, monkey::kMainMenu, monkey::kLevelSelect};
  for (int i = 0; i < kLevelCount; ++i) v.push_back(i);
  return v;
}

std::string startParamName(const ::testing::TestParamInfo<int>& info) {
  std::string n = monkey::startName(info.param);
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

class MonkeyScene : public ::testing::TestWithParam<int> {};

// A storm thrown at one scene: episodes start in it and end when the input leaves it.
TEST_P(MonkeyScene, StormKeepsInvariants) {
  TempDir dir;
  StormStats stats;
  int start = GetParam();
  std::string failure = storm(start, true, envSize("BISCUIT_MONKEY_EVENTS", kDefaultEvents),
                              1000u * uint64_t(start + 10) + 1, stats, dir.str());
  printStats(monkey::startName(start), stats);
  EXPECT_EQ(failure, "");
}

// The feeding activity's cake corner, an activity laid over another with its own HUD: storms
// that start with it open over the kitchen (most of them close it or leave the scene).
TEST(MonkeyCakeCorner, StormOverTheOpenCornerKeepsInvariants) {
  TempDir dir;
  for (uint64_t k = 0; k < 8; ++k) {
    Episode e;
    e.seed = envSeed().value_or(5000 + k);
    e.start = monkey::kCustom;
    e.events = kSceneEpisode;
    e.maxTouches = fingerLimit(e.seed);
    e.storeDir = dir.str();
    e.scene = [] {
      eng::Scene* scene = EatingView::createScene();
      static_cast<EatingView*>(scene->children()[0].get())->openCakeCorner();
      return scene;
    };
    Outcome o = monkey::run(e);
    ASSERT_FALSE(o.failure) << report(e, o);
    if (envSeed()) break;
  }
}

// The node count of a scene right after it has settled does not grow over 20 entries and exits
// (each with a short storm in between).
TEST_P(MonkeyScene, NodeCountDoesNotGrowOverEntries) {
  TempDir dir;
  Episode e;
  e.seed = envSeed().value_or(77);
  e.start = GetParam();
  e.maxTouches = fingerLimit(e.seed);
  e.storeDir = dir.str();
  std::optional<monkey::Failure> failure;
  std::vector<size_t> counts = monkey::entryNodeCounts(e, 20, 60, failure);
  ASSERT_FALSE(failure) << "[" << failure->kind << "] " << failure->what << " (seed " << e.seed
                        << ", input " << failure->index << ")";
  ASSERT_EQ(counts.size(), 20u);
  size_t early = *std::max_element(counts.begin(), counts.begin() + 5);
  size_t late = *std::max_element(counts.end() - 5, counts.end());
  std::string all;
  for (size_t c : counts) all += std::to_string(c) + " ";
  EXPECT_LE(late, early) << "node counts after each entry: " << all;
}

INSTANTIATE_TEST_SUITE_P(AllScenes, MonkeyScene, ::testing::ValuesIn(allStarts()), startParamName);

// One storm from start-up across scene changes: the input presses play, picks levels, presses
// done, home, yes, back and the grown-up buttons as it happens to.
TEST(MonkeyAcrossScenes, StormFromStartUpKeepsInvariants) {
  TempDir dir;
  StormStats stats;
  size_t events = 2 * envSize("BISCUIT_MONKEY_EVENTS", kDefaultEvents);
  std::string failure = storm(monkey::kStartUp, false, events, 500001, stats, dir.str());
  printStats("across scenes", stats);
  EXPECT_EQ(failure, "");
}

// --- The monkey's own checks: a scene with planted faults is caught and shrunk ----------------

// A scene that breaks the rules on purpose: the first touch starts a looping effect it never
// stops; a tap in the upper-left quarter switches delivery off for good.
class FaultyLayer : public ActivityLayer {
 public:
  FaultyLayer() {
    setName("FaultyLayer");
    setContentSize({1136, 640});
    registerInput();
  }
  bool onTouchBegan(eng::Touch* t) override {
    if (!looping_) {
      looping_ = true;
      playEffect("Shower.mp3", true);
    }
    if (t->location().x < 568 && t->location().y > 320) Disable_Touch();
    return true;
  }

 private:
  bool looping_ = false;
};

TEST(MonkeySelfCheck, PlantedFaultsAreCaughtAndShrunk) {
  TempDir dir;
  Episode e;
  e.seed = 3;
  e.start = monkey::kCustom;
  e.events = 3000;
  e.storeDir = dir.str();
  e.scene = [] { return makeScene<FaultyLayer>(); };
  Outcome o = monkey::run(e);
  ASSERT_TRUE(o.failure) << "the planted quiet period went unnoticed";
  EXPECT_EQ(o.failure->kind, "delivery") << o.failure->what;
  Outcome small = monkey::shrink(e, o);
  ASSERT_TRUE(small.failure);
  EXPECT_EQ(small.failure->kind, "delivery");
  EXPECT_LE(small.inputs.size(), o.inputs.size());
  // Whatever is left still has a finger going down in the quiet quarter.
  size_t downs = 0;
  for (auto& in : small.inputs) downs += in.kind == monkey::Input::Down;
  EXPECT_GE(downs, 1u);

  // Its replay file: comments, then `TIME down|move|up|cancel X Y [FINGER]` or `TIME back`
  // lines whose times never go backwards.
  setenv("BISCUIT_MONKEY_OUT", dir.str().c_str(), 1);
  std::string path = monkey::writeReplay(e, small, "selfcheck");
  unsetenv("BISCUIT_MONKEY_OUT");
  std::ifstream f(path);
  ASSERT_TRUE(f) << path;
  std::string line;
  double last = 0;
  size_t events = 0;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    double t = -1;
    std::string kind;
    in >> t >> kind;
    EXPECT_GE(t, last) << line;
    last = t;
    EXPECT_TRUE(kind == "down" || kind == "move" || kind == "up" || kind == "cancel" ||
                kind == "back")
        << line;
    if (kind != "back") {
      float x = 0, y = 0;
      EXPECT_TRUE(in >> x >> y) << line;
    }
    ++events;
  }
  EXPECT_GE(events, 1u);
}

// A scene that starts a looping effect shortly after it begins and is left with it playing.
class LoopLeaver : public ActivityLayer {
 public:
  LoopLeaver() {
    setName("LoopLeaver");
    registerInput();
    scheduleOnce([](float) { playEffect("Shower.mp3", true); }, "loop", 0.2f);
    scheduleOnce([](float) { eng::Director::get().replaceScene(eng::Scene::create()); }, "leave",
                 0.5f);
  }
};

TEST(MonkeySelfCheck, LoopLeftPlayingIsCaught) {
  TempDir dir;
  Episode e;
  e.seed = 4;
  e.start = monkey::kCustom;
  e.events = 200;
  e.storeDir = dir.str();
  e.scene = [] { return makeScene<LoopLeaver>(); };
  Outcome o = monkey::run(e);
  ASSERT_TRUE(o.failure) << "the loop left playing went unnoticed";
  EXPECT_EQ(o.failure->kind, "loop") << o.failure->what;
}

// --- The craft corner, pushed over a scene the way the play activity pushes it --------------

// Stands in for the play scene: pushes the craft corner, and pushes a new one whenever the last
// one has popped back, so the storm keeps landing in the craft.
class CraftPusher : public ActivityLayer {
 public:
  CraftPusher() {
    setName("CraftPusher");
    schedule(
        [](float) {
          auto& d = eng::Director::get();
          if (d.sceneStackSize() == 1 && !d.inTransition())
            d.pushScene(CraftMackingView::createScene(), eng::TransitionKind::FadeBlack, 0.6f);
        },
        "push", 0.5f);
  }
};

// Each storm lands in the craft and may leave it (home, yes) for the rest of the game.
TEST(MonkeyCraft, StormsOverThePushedCraftKeepInvariants) {
  TempDir dir;
  long crafts = 0;
  const uint64_t first = envSeed().value_or(1201);
  for (uint64_t seed = first; seed < first + 5; ++seed) {
    Episode e;
    e.seed = seed;
    e.start = monkey::kCustom;
    e.events = envSize("BISCUIT_MONKEY_EVENTS", kDefaultEvents) / 5;
    e.maxTouches = fingerLimit(e.seed);
    e.storeDir = dir.str();
    e.scene = [] { return makeScene<CraftPusher>(); };
    Outcome o = monkey::run(e);
    EXPECT_FALSE(o.failure) << "[" << o.failure->kind << "] " << o.failure->what << " (seed "
                            << e.seed << ", input " << o.failure->index << ")";
    crafts += std::count(o.scenes.begin(), o.scenes.end(), "CraftMackingView");
  }
  EXPECT_GE(crafts, 5);
}

// --- The long run -------------------------------------------------------------------------

TEST(MonkeySoak, LongRun) {
  const char* soak = std::getenv("BISCUIT_SOAK");
  if (!soak || std::string(soak) != "1") GTEST_SKIP() << "set BISCUIT_SOAK=1 (make soak)";
  double seconds = double(envSize("BISCUIT_SOAK_SECONDS", 3600));
  TempDir dir;
  auto starts = allStarts();
  uint64_t base = envSeed().value_or(
      uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000u);
  // Equal slices of wall time for each scene storm and for the storm across scenes.
  double slice = seconds / double(starts.size() + 1);
  StormStats all;
  std::vector<std::string> failures;
  for (size_t i = 0; i <= starts.size(); ++i) {
    bool cross = i == starts.size();
    int start = cross ? monkey::kStartUp : starts[i];
    StormStats s;
    std::string f = storm(start, !cross, 0, base + 10000000u * i, s, dir.str(), slice);
    printStats(cross ? "soak across scenes" : "soak " + monkey::startName(start), s);
    std::printf("  seeds used:");
    for (uint64_t seed : s.seeds) std::printf(" %llu", (unsigned long long)seed);
    std::printf("\n");
    if (!f.empty()) failures.push_back(f);
    all.events += s.events;
    all.frames += s.frames;
    all.episodes += s.episodes;
    all.seconds += s.seconds;
    all.rights += s.rights;
    all.protectedCalls += s.protectedCalls;
    all.ended += s.ended;
    for (auto& [scene, n] : s.scenes) all.scenes[scene] += n;
    all.seeds.insert(all.seeds.end(), s.seeds.begin(), s.seeds.end());
  }
  printStats("soak in all", all);
  for (auto& f : failures) ADD_FAILURE() << f;
}

}  // namespace
