// The per-scene picture lists the loader decodes ahead: they name every picture a whole
// self-play looks up in each scene, and decoding them on a worker thread changes nothing the
// game does.
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "app/play_script.h"
#include "engine/core/director.h"
#include "game/app_delegate.h"
#include "game/autoplay.h"
#include "game/scene_pictures.h"
#include "game_test_support.h"

namespace game {
namespace {

using eng::Director;

// Reads the names from lines of the form name, tab, "picture", tab, so "A.png\tpicture\t..."
// yields "A.png". A line without a tab gives npos, and npos + 1 wraps to 0; the comparison then
// runs from the line's start and fails, because the pattern itself holds a tab. A file that cannot
// be opened yields an empty set.
std::set<std::string> manifestPictures() {
  std::set<std::string> names;
  std::ifstream in(BISCUIT_ASSETS_MANIFEST);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (line.compare(tab + 1, 8, "picture\t") == 0) names.insert(line.substr(0, tab));
  }
  return names;
}

// A scene's list with its patterns spelt out against the manifest.
std::set<std::string> expanded(const std::string& scene) {
  // Static, so the manifest is parsed on the first call only and shared by later ones.
  static const std::set<std::string> manifest = manifestPictures();
  std::set<std::string> out;
  for (const std::string& p : picturesOf(scene)) {
    // The empty test must come first, since back() on an empty string is undefined.
    if (p.empty() || p.back() != '*') {
      out.insert(p);
      continue;
    }
    // The star is dropped and the rest is a prefix: "AB*" adds each manifest name that starts with
    // "AB", and adds nothing if there is none.
    for (const std::string& n : manifest)
      if (n.starts_with(p.substr(0, p.size() - 1))) out.insert(n);
  }
  return out;
}

// Which scene looks each picture up: the one being built, else the one the child sees.
struct LookupsByScene : eng::DirectorObserver {
  LookupsByScene() {
    Director::get().addObserver(this);
    Director::get().files().onLookup = [this](const std::string& name, bool) {
      if (name.empty() || name[0] == '/' || !name.ends_with(".png")) return;
      Director& d = Director::get();
      // While a scene is being built the active one is still its predecessor or null, so these
      // names are parked until sceneEntered tells whose they are.
      if (d.isBuilding() || !d.activeScene())
        building.insert(name);
      else
        byScene[d.activeScene()->className()].insert(name);
    };
  }
  ~LookupsByScene() override {
    Director::get().removeObserver(this);
    // The callback captures this, so it must not outlive the object.
    Director::get().files().onLookup = nullptr;
  }
  void sceneEntered(eng::Scene* s) override {
    byScene[s->className()].merge(building);
    // merge leaves behind names the scene already had; without the clear they would be credited to
    // the next scene entered.
    building.clear();
  }
  std::map<std::string, std::set<std::string>> byScene;
  std::set<std::string> building;
};

// What the game did, in order and with its game time: scenes, game events, sounds, log lines.
struct GameRecord : eng::DirectorObserver {
  GameRecord() { Director::get().addObserver(this); }
  ~GameRecord() override { Director::get().removeObserver(this); }
  void sceneEntered(eng::Scene* s) override { line("enter " + s->className()); }
  void sceneLeft(eng::Scene* s) override { line("leave " + s->className()); }
  void gameEvent(const std::string& name, const std::string& detail) override {
    line("event " + name + " " + detail);
  }
  void line(const std::string& what) {
    // The time prefix turns a step that merely happens earlier or later into a differing line.
    lines.push_back(std::to_string(Director::get().time()) + " " + what);
  }
  std::vector<std::string> lines;
};

class ScenePicturesTest : public test::GameTest {};

TEST_F(ScenePicturesTest, EachListCoversWhatTheSelfPlayLooksUpInItsScene) {
  LookupsByScene lookups;
  AppDelegate app;
  app.applicationDidFinishLaunching();
  DirectPlayContext play;
  AutoplayReport report;
  ASSERT_TRUE(autoplayWholeGame(play, report)) << report.stuckScene << ": " << report.lastStep;
  // Keeps the loop below from passing on too few recorded scenes.
  ASSERT_GE(lookups.byScene.size(), 12u);
  static const std::set<std::string> manifest = manifestPictures();
  for (const auto& [scene, names] : lookups.byScene) {
    const std::set<std::string> listed = expanded(scene);
    std::set<std::string> missing;
    for (const std::string& n : names)
      if (!listed.count(n)) missing.insert(n);
    std::string text;
    for (const std::string& n : missing) text += " \"" + n + "\",";
    EXPECT_TRUE(missing.empty()) << scene << " looks up pictures its list lacks:" << text;
    // Every name and pattern of the list stands for pictures of the pack.
    for (const std::string& p : picturesOf(scene))
      EXPECT_TRUE(p.back() == '*' ? !expanded(scene).empty() : manifest.count(p) != 0)
          << scene << ": " << p;
  }
}

TEST_F(ScenePicturesTest, TheWholeGamePlaysTheSameWithTheLoaderThread) {
  auto playThrough = [this](bool thread) {
    // The fixture is already set up when the test body starts, so each run tears it down first and
    // begins afresh.
    TearDown();
    SetUp();
    logs.clear();
    if (thread) {
      // The pack's pictures, as the host lists them, so that patterns expand.
      std::unordered_map<std::string, eng::Size> sizes;
      for (const std::string& n : manifestPictures()) sizes.emplace(n, eng::Size{1, 1});
      Director::get().textures().setPlaceholderSizes(std::move(sizes));
      Director::get().textures().startLoader(eng::PictureLoader::Mode::Thread);
    }
    // Declared before the app launches, so that the first scene's entry is recorded too.
    GameRecord record;
    AppDelegate app;
    app.applicationDidFinishLaunching();
    DirectPlayContext play;
    AutoplayReport report;
    // EXPECT, not ASSERT, because a fatal assertion returns void and this lambda returns the
    // lines.
    EXPECT_TRUE(autoplayWholeGame(play, report)) << report.stuckScene << ": " << report.lastStep;
    for (const auto& e : audio->events)
      record.lines.push_back(std::to_string(e.time) + " sound " + std::to_string(int(e.kind)) +
                             " " + e.file);
    for (const std::string& l : logs) record.lines.push_back("log " + l);
    if (thread) {
      EXPECT_GT(Director::get().heldSteps(), 0u) << "the game never waited for the loader";
    }
    // One last draw exposes a run that used the random generator differently, even if nothing else
    // recorded shows it.
    record.lines.push_back("random " +
                           std::to_string(Director::get().random().between(0, 1 << 30)));
    return record.lines;
  };
  const std::vector<std::string> withoutThread = playThrough(false);
  const std::vector<std::string> withThread = playThrough(true);
  // Two nearly empty records would also match, so a minimum length is required.
  ASSERT_GT(withoutThread.size(), 50u);
  size_t i = 0;
  // Stops at the first mismatch or at the shorter record's end: with 98 and 100 lines that
  // otherwise agree, i is 98 and the shorter side prints "(end)".
  while (i < withThread.size() && i < withoutThread.size() && withThread[i] == withoutThread[i])
    ++i;
  EXPECT_EQ(withThread.size(), withoutThread.size());
  if (i < withThread.size() || i < withoutThread.size())
    ADD_FAILURE() << "first difference at line " << i << ": with the thread \""
                  << (i < withThread.size() ? withThread[i] : "(end)") << "\", without \""
                  << (i < withoutThread.size() ? withoutThread[i] : "(end)") << '"';
}

}  // namespace
}  // namespace game
