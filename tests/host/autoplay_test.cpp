// Self-play in the desktop host: the whole game headless, its recording replayed to the same
// run, the summary and exit code when it cannot finish, the finger marker, and the recording's
// times and places coming back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "app/globals.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/platform/application.h"
#include "engine/render/label.h"
#include "engine/render/renderer.h"
#include "host/autoplay_host.h"
#include "host/desktop_host.h"
#include "host/options.h"
#include "json_check.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test::Json;

// A recorded frame time (n/60 s, summed the way the director sums it) reads back due at that
// same frame, never the next one, and recorded points read back as the same floats.
TEST(AutoplayRecording, FrameTimesAndPointsComeBackExactly) {
  std::vector<ReplayEvent> written;
  double t = 0;
  for (int n = 0; n < 60 * 400; ++n) {
    ReplayEvent e;
    e.time = t;
    e.kind = ReplayEvent::Move;
    e.pos = {100 + float(n % 997) / 3.0f, 640 - float(n % 613) / 7.0f};
    written.push_back(e);
    t += 1.0 / 60.0;
  }
  std::string text;
  for (const auto& e : written) text += formatReplayEvent(e) + "\n";
  std::vector<ReplayEvent> read;
  std::vector<ReplayError> errors;
  ASSERT_TRUE(parseReplay(text, read, errors));
  ASSERT_EQ(read.size(), written.size());
  ReplayPlayer player(read);
  t = 0;
  size_t next = 0;
  for (int n = 0; n < 60 * 400; ++n, t += 1.0 / 60.0) {
    auto due = player.due(t);
    ASSERT_EQ(due.size(), 1u) << "frame " << n << " at " << t;
    EXPECT_EQ(due[0].pos.x, written[next].pos.x) << formatReplayEvent(written[next]);
    EXPECT_EQ(due[0].pos.y, written[next].pos.y) << formatReplayEvent(written[next]);
    ++next;
  }
}

TEST(AutoplayOptions, ParsesAndRefusesWhatCannotGoTogether) {
  auto parse = [](std::vector<const char*> args, Options& o, std::string& error) {
    return parseOptions(int(args.size()), args.data(), o, error);
  };
  Options o;
  std::string error;
  ASSERT_TRUE(parse({"--headless", "--fast", "--autoplay", "--record", "r.txt"}, o, error))
      << error;
  EXPECT_TRUE(o.autoplay);
  for (std::vector<const char*> bad : {std::vector<const char*>{"--autoplay", "--replay", "r.txt"},
                                       {"--autoplay", "--sample"},
                                       {"--autoplay=1"}}) {
    Options b;
    EXPECT_FALSE(parse(bad, b, error)) << bad[1];
  }
  EXPECT_NE(helpText().find("--autoplay"), std::string::npos);
}

// Lines of a trace file whose event is one of evs, as (t, ev, name-or-detail, phase, x, y).
std::vector<std::string> traceLines(const fs::path& file, const std::vector<std::string>& evs) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto j = test::parseJson(line);
    if (!j || !j->has("ev")) continue;
    const std::string& ev = j->at("ev").s;
    if (std::find(evs.begin(), evs.end(), ev) == evs.end()) continue;
    std::ostringstream s;
    s << j->at("t").n << ' ' << ev;
    for (const char* k : {"action", "name", "detail", "phase"})
      if (j->has(k)) s << ' ' << j->at(k).s;
    for (const char* k : {"finger", "x", "y"})
      if (j->has(k)) s << ' ' << j->at(k).n;
    out.push_back(s.str());
  }
  return out;
}

class AutoplayHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::reset();
    resetGlobals();
    dir = fs::temp_directory_path() / ("biscuit-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    desktop.reset();
    eng::Director::reset();
    eng::Label::closeFonts();
    resetGlobals();
    fs::remove_all(dir);
  }
  // What the host runs: the game, the sample scene, or an empty (black) scene.
  enum Launch { Game, Sample, Empty };
  // A fresh headless, fast host with its own data folder, started like `biscuit` starts.
  void start(Options o, const std::string& data, Launch what = Game) {
    desktop.reset();
    eng::Director::reset();
    resetGlobals();
    o.headless = true;
    o.fast = true;
    o.dataDir = (dir / data).string();
    desktop = std::make_unique<DesktopHost>(o);
    std::string error;
    ASSERT_TRUE(desktop->init(error)) << error;
    if (what == Empty)
      eng::Director::get().runWithScene(eng::Scene::create());
    else
      ASSERT_TRUE(desktop->launch(what == Game ? createGameApplication() : nullptr, error))
          << error;
  }
  fs::path dir;
  std::unique_ptr<DesktopHost> desktop;
};

// The acceptance run: start-up, the splash, the menu, level select, the bath, the dress-up and
// the placeholders, back to level select; then its recording replayed gives the same scenes,
// complete events and touches at the same game times.
TEST_F(AutoplayHostTest, WholeGameRunsAndItsRecordingReplaysTheSameRun) {
  Options o;
  o.autoplay = true;
  o.record = (dir / "rec.txt").string();
  o.trace = (dir / "auto.jsonl").string();
  start(o, "d1");
  std::ostringstream summary;
  AutoplayRun run;
  ASSERT_EQ(runAutoplay(*desktop, summary, &run), 0) << summary.str();
  EXPECT_TRUE(run.report.ok);
  ASSERT_GE(run.scenes.size(), 5u);
  EXPECT_EQ(run.scenes.front().name, "SplashScreen");
  EXPECT_EQ(run.scenes.back().name, "LevelScreen");
  std::vector<std::string> names;
  for (const auto& m : run.scenes) names.push_back(m.name);
  for (const char* want : {"MainScreen", "BathView", "DressupView", "PlayingView", "SurgeryView"})
    EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
  EXPECT_EQ(run.completes.size(), 8u);
  for (const char* part :
       {"Self-play: ok", "BathView", "level 0 (BathView)", "Game time", "wall time", "--replay"})
    EXPECT_NE(summary.str().find(part), std::string::npos) << part << "\n" << summary.str();
  double end = run.gameSeconds;
  desktop.reset();  // closes the trace and the recording

  auto wanted = std::vector<std::string>{"scene", "complete", "touch"};
  auto first = traceLines(dir / "auto.jsonl", wanted);
  Options r;
  r.replay = (dir / "rec.txt").string();
  r.trace = (dir / "replay.jsonl").string();
  r.seconds = end + 1.0 / 60;
  start(r, "d2");
  EXPECT_EQ(desktop->run(), 0);
  desktop.reset();
  auto second = traceLines(dir / "replay.jsonl", wanted);
  ASSERT_GT(first.size(), 100u);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "line " << i;

  // The summary's trace line.
  std::ifstream in(dir / "auto.jsonl");
  std::string line, last;
  while (std::getline(in, line)) last = line;
  auto j = test::parseJson(last);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->at("ev").s, "autoplay");
  EXPECT_TRUE(j->at("ok").b);
  EXPECT_EQ(j->at("completes").n, 8);
}

// Every node of a tree with its place, size and picture size in points, one line each.
void describeTree(const eng::Node* n, int depth, std::ostringstream& out) {
  out << depth << ' ' << n->position().x << ' ' << n->position().y << ' ' << n->contentSize().width
      << 'x' << n->contentSize().height;
  if (auto* s = dynamic_cast<const eng::Sprite*>(n); s && s->texture())
    out << " picture " << s->texture()->size().width << 'x' << s->texture()->size().height;
  out << '\n';
  for (const auto& c : n->children()) describeTree(c.get(), depth + 1, out);
}

// A big window draws the pack's 2x pictures, and the game cannot tell: the same self-play at
// 2340x1080 with and without them touches the same places at the same times, meets the same
// scenes, sounds and files, and ends with the same nodes of the same sizes.
TEST_F(AutoplayHostTest, BigWindowPlaysTheSameWithThe2xPictures) {
  ASSERT_TRUE(fs::is_directory(fs::path(BISCUIT_PACK_DIR) / "images-2x"));
  // The pack without its 2x pictures: every other entry linked in.
  const fs::path plain = dir / "plain-pack";
  fs::create_directories(plain);
  for (const auto& e : fs::directory_iterator(BISCUIT_PACK_DIR))
    if (e.path().filename() != "images-2x")
      fs::create_symlink(e.path(), plain / e.path().filename());

  struct Run {
    std::vector<std::string> trace;
    std::string nodes;
  };
  auto play = [&](const std::string& name, const fs::path& pack, float wantDensity) {
    Run r;
    Options o;
    o.autoplay = true;
    o.width = 2340;
    o.height = 1080;
    o.assets = pack.string();
    o.trace = (dir / (name + ".jsonl")).string();
    start(o, name);
    std::ostringstream summary;
    EXPECT_EQ(runAutoplay(*desktop, summary, nullptr), 0) << summary.str();
    auto& d = eng::Director::get();
    EXPECT_EQ(d.textures().pixelsPerPoint(), 2.0f);
    // A picture of the pack, as the game sees it now.
    eng::Texture* home = d.textures().get("home.png");
    EXPECT_TRUE(home && home->pixelsPerPoint() == wantDensity) << name;
    std::ostringstream nodes;
    if (d.runningScene()) describeTree(d.runningScene(), 0, nodes);
    r.nodes = nodes.str();
    desktop.reset();
    // Paths name the run's own folders; everything else must match.
    std::ifstream in(o.trace);
    for (std::string line; std::getline(in, line);) {
      for (const std::string& own : {pack.string(), (dir / name).string()})
        for (size_t at; (at = line.find(own)) != std::string::npos;)
          line.replace(at, own.size(), "<dir>");
      // The clock may differ: the summary's wall time, the date in saved pictures' names.
      static const std::regex clock("\"wall\":[0-9.]+|-[0-9]{8}-[0-9]{6}");
      line = std::regex_replace(line, clock, "<clock>");
      r.trace.push_back(line);
    }
    return r;
  };
  const Run sharp = play("sharp", BISCUIT_PACK_DIR, 2);
  const Run plainRun = play("plain", plain, 1);
  ASSERT_GT(sharp.trace.size(), 1000u);
  ASSERT_EQ(sharp.trace.size(), plainRun.trace.size());
  for (size_t i = 0; i < sharp.trace.size(); ++i)
    ASSERT_EQ(sharp.trace[i], plainRun.trace[i]) << "line " << i;
  EXPECT_GT(sharp.nodes.size(), 100u);
  EXPECT_EQ(sharp.nodes, plainRun.nodes);
}

// The loader thread changes nothing the game does: a self-play traced with the next scene's
// pictures decoded on the worker (the game holding while they are not in yet) and one traced
// with every picture decoded when asked for are the same, line for line. In a big window, so the
// loader decodes the 2x pictures.
TEST_F(AutoplayHostTest, SelfPlayTracesTheSameWithAndWithoutTheLoaderThread) {
  auto traced = [&](const std::string& loader) {
    fs::remove_all(dir / "d");
    Options o;
    o.autoplay = true;
    o.loader = loader;
    o.width = 2340;
    o.height = 1080;
    o.trace = (dir / (loader + ".jsonl")).string();
    start(o, "d");
    std::ostringstream summary;
    EXPECT_EQ(runAutoplay(*desktop, summary), 0) << summary.str();
    const uint64_t held = eng::Director::get().heldSteps();
    EXPECT_EQ(eng::Director::get().textures().pixelsPerPoint(), 2.0f);
    eng::Texture* home = eng::Director::get().textures().get("home.png");
    EXPECT_TRUE(home && home->pixelsPerPoint() == 2.0f) << loader;
    desktop.reset();
    std::vector<std::string> lines;
    std::ifstream in(dir / (loader + ".jsonl"));
    // The last line has the wall time, a photo copied into the gallery the wall-clock date.
    static const std::regex stamp("Biscuit-[0-9]{8}-[0-9]{6}");
    for (std::string line; std::getline(in, line);)
      if (line.find("\"ev\":\"autoplay\"") == std::string::npos)
        lines.push_back(std::regex_replace(line, stamp, "Biscuit-(date)"));
    return std::make_pair(lines, held);
  };
  const auto [withThread, held] = traced("thread");
  const auto [without, none] = traced("main");
  EXPECT_GT(held, 0u) << "the game never waited for the loader";
  EXPECT_EQ(none, 0u);
  ASSERT_GT(without.size(), 100u);
  ASSERT_EQ(withThread.size(), without.size());
  for (size_t i = 0; i < without.size(); ++i) ASSERT_EQ(withThread[i], without[i]) << "line " << i;
}

// A damaged pack: a seeded 30 % of its files deleted, and some pictures with a garbage header,
// cut in half or empty. Self-play still goes through every level (missing pictures stand in as
// placeholders of their listed size, missing sounds are silent), and the damage is named.
TEST_F(AutoplayHostTest, SelfPlayCompletesWithADamagedPack) {
  const fs::path pack = dir / "pack";
  fs::copy(BISCUIT_PACK_DIR, pack, fs::copy_options::recursive);
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(pack))
    if (e.is_regular_file() && e.path().filename() != "manifest.tsv") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::mt19937 rng(30);
  std::shuffle(files.begin(), files.end(), rng);
  const size_t gone = files.size() * 3 / 10;
  for (size_t i = 0; i < gone; ++i) fs::remove(files[i]);
  size_t broken = 0;
  for (size_t i = gone; i < files.size() && broken < 30; ++i) {
    if (files[i].extension() != ".png") continue;
    std::string bytes;
    {
      std::ifstream in(files[i], std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string damaged[] = {"not a picture at all", bytes.substr(0, bytes.size() / 2), ""};
    std::ofstream(files[i], std::ios::binary | std::ios::trunc) << damaged[broken % 3];
    ++broken;
  }

  Options o;
  o.autoplay = true;
  o.assets = pack.string();
  o.trace = (dir / "damaged.jsonl").string();
  start(o, "d1");
  std::ostringstream summary;
  AutoplayRun run;
  EXPECT_EQ(runAutoplay(*desktop, summary, &run), 0) << summary.str();
  EXPECT_EQ(run.completes.size(), 8u);
  desktop.reset();
  std::ifstream in(dir / "damaged.jsonl");
  std::string trace((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(trace.find("files missing or empty"), std::string::npos);
  EXPECT_NE(trace.find("picture "), std::string::npos);
}

// No pack where the game looks: start-up stops and names the folder.
TEST_F(AutoplayHostTest, NoPackStopsStartUpNamingTheFolder) {
  Options o;
  o.headless = true;
  o.assets = (dir / "no-pack-here").string();
  o.dataDir = (dir / "d").string();
  desktop = std::make_unique<DesktopHost>(o);
  std::string error;
  EXPECT_FALSE(desktop->init(error));
  EXPECT_EQ(desktop->initFailureCode(), 1);
  EXPECT_NE(error.find((dir / "no-pack-here").string()), std::string::npos) << error;
}

// The committed bath script (scripts/record-bath-replay.sh) still plays the bath from start-up
// into the dress-up scene, and the headless run ends by itself after its last event.
TEST_F(AutoplayHostTest, BathReplayReachesTheDressupScene) {
  Options r;
  r.replay = std::string(BISCUIT_SOURCE_DIR) + "/activities/bath/bath.replay";
  r.trace = (dir / "bath.jsonl").string();
  start(r, "d4");
  EXPECT_EQ(desktop->run(), 0);
  desktop.reset();
  std::vector<std::string> entered;
  for (const auto& line : traceLines(dir / "bath.jsonl", {"scene"})) {
    std::istringstream fields(line);  // "t scene enter|leave Name"
    std::string t, ev, action, name;
    fields >> t >> ev >> action >> name;
    if (action == "enter") entered.push_back(name);
  }
  EXPECT_EQ(entered, (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen",
                                               "BathView", "DressupView"}));
}

// A run that cannot get on (here: a scene that is not the game's) ends with exit code 3,
// naming the scene and the step; so does one cut short by --seconds.
TEST_F(AutoplayHostTest, ARunThatCannotFinishNamesTheSceneAndStepAndExits3) {
  struct Case {
    const char* what;
    Launch launch;
    double seconds;
    const char* scene;
    const char* step;
    const char* says;
  };
  const Case cases[] = {
      {"stuck", Sample, 1000, "SampleScene", "waiting for the main menu", "STUCK in SampleScene"},
      {"out of time", Game, 8, "MainScreen", "main menu: play", "stopped by the --seconds limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options o;
    o.autoplay = true;
    o.seconds = c.seconds;
    o.trace = (dir / "t.jsonl").string();
    start(o, std::string("data-") + c.what, c.launch);
    std::ostringstream summary;
    AutoplayRun run;
    EXPECT_EQ(runAutoplay(*desktop, summary, &run), 3);
    EXPECT_EQ(run.report.stuckScene, c.scene);
    EXPECT_NE(run.report.lastStep.find(c.step), std::string::npos) << run.report.lastStep;
    EXPECT_NE(summary.str().find(c.says), std::string::npos) << summary.str();
    EXPECT_LE(eng::Director::get().time(), c.seconds + 1e-6);
    desktop.reset();
  }
}

// The marker is drawn where the script's finger is down and is gone once it is lifted.
TEST_F(AutoplayHostTest, FingerMarkerShowsWhileTheFingerIsDown) {
  start(Options{}, "d", Empty);
  auto brightness = [&](eng::Vec2 layer) {
    desktop->drawFrame();
    SDL_Surface* s = desktop->renderer()->readPixels();
    EXPECT_NE(s, nullptr);
    if (!s) return -1;
    // Layer and canvas points agree at 1136 x 640; the picture's y runs down.
    int x = int(layer.x), y = 640 - int(layer.y);
    auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    int v = p[0] + p[1] + p[2];
    SDL_FreeSurface(s);
    return v;
  };
  eng::Vec2 at{300, 200}, away{800, 500};
  ASSERT_EQ(brightness(at), 0);  // the empty scene is black
  ASSERT_EQ(brightness(away), 0);
  HostPlayContext ctx(*desktop);
  ctx.down(at);
  ctx.frame();
  EXPECT_GT(brightness(at), 0);
  EXPECT_EQ(brightness(away), 0);
  ctx.move(away);
  ctx.frame();
  EXPECT_EQ(brightness(at), 0);
  EXPECT_GT(brightness(away), 0);
  ctx.up(away);
  ctx.frame();
  EXPECT_EQ(brightness(away), 0);
  EXPECT_TRUE(desktop->fingerMarkers().empty());
  // Kept for a look at the marker: BISCUIT_MARKER_PNG=path.
  if (const char* keep = std::getenv("BISCUIT_MARKER_PNG")) {
    ctx.down(at);
    desktop->drawFrame(keep);
    ctx.up(at);
  }
}

}  // namespace
}  // namespace host
