// The trace: every line is one valid JSON object with its game time and the right fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/host_bridge.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/store.h"
#include "host/trace.h"
#include "json_check.h"

namespace host {
namespace {

using test::Json;

// Reports the name it was given as its class, so one type can play several scenes that the trace
// tells apart by className().
class NamedScene : public eng::Scene {
 public:
  explicit NamedScene(std::string n) : name_(std::move(n)) {}
  std::string className() const override { return name_; }

 private:
  std::string name_;
};

// Each test starts with a fresh director and a trace attached to it. The test acts on the
// director, the sink gathers the written lines, and of() reads them back as parsed objects.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before attach(), so the trace hooks onto the new director and not onto one
    // about to be replaced.
    eng::Director::reset();
    // The sink writes into this fixture through this; TearDown() detaches the trace before the
    // members are destroyed.
    trace.setSink([this](const std::string& l) { lines.push_back(l); });
    trace.attach(false);
  }
  void TearDown() override {
    // Detached while the director the trace was attached to is still there; the reset follows.
    trace.detach();
    eng::Director::reset();
  }
  // Every line parsed; fails the test on a line that is not a JSON object with t and ev.
  std::vector<Json> parsed() {
    std::vector<Json> out;
    for (const auto& l : lines) {
      auto j = test::parseJson(l);
      EXPECT_TRUE(j.has_value()) << "not JSON: " << l;
      // A line that does not parse has already failed the test. It is skipped so that the empty
      // optional is not read and the remaining lines still get checked.
      if (!j) continue;
      EXPECT_EQ(j->type, Json::Object) << l;
      EXPECT_TRUE(j->has("t") && j->at("t").type == Json::Number) << l;
      EXPECT_TRUE(j->has("ev") && j->at("ev").type == Json::String) << l;
      out.push_back(*j);
    }
    return out;
  }
  // The parsed lines whose ev is name.
  std::vector<Json> of(const std::string& ev) {
    // Parses the whole trace again on each call, so a test that asks for one kind of event also
    // checks the form of the others. The result keeps the order in which the lines were written.
    std::vector<Json> out;
    for (auto& j : parsed())
      if (j.has("ev") && j.at("ev").s == ev) out.push_back(j);
    return out;
  }
  Trace trace;
  std::vector<std::string> lines;
};

TEST_F(TraceTest, ScenesEnteredAndLeftByClassNameWithGameTime) {
  auto& d = eng::Director::get();
  d.runWithScene(eng::make<NamedScene>("SplashScreen"));
  d.step(1.0 / 60);
  // One frame above and 59 here make 60. The step after replaceScene() is the 61st, so MainMenu
  // enters at 61/60 = 1.0167 s.
  for (int i = 0; i < 59; ++i) d.step(1.0 / 60);
  d.replaceScene(eng::make<NamedScene>("MainMenu"));
  d.step(1.0 / 60);
  auto scenes = of("scene");
  // The first scene gives one line and the replacement two, with the old scene's leave before the
  // new one's enter.
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[0].at("action").s, "enter");
  EXPECT_EQ(scenes[0].at("name").s, "SplashScreen");
  EXPECT_EQ(scenes[1].at("action").s, "leave");
  EXPECT_EQ(scenes[1].at("name").s, "SplashScreen");
  EXPECT_EQ(scenes[2].at("action").s, "enter");
  EXPECT_EQ(scenes[2].at("name").s, "MainMenu");
  EXPECT_NEAR(scenes[2].at("t").n, 61.0 / 60, 1e-3);
}

TEST_F(TraceTest, SoundsMusicAndVolumes) {
  auto& a = eng::Director::get().audio();
  unsigned id = a.playEffect("Water Splash.mp3", true, 1, 0, 1);
  a.stopEffect(id);
  a.playEffect("pop.mp3", false, 1, 0, 1);
  a.stopAllEffects();
  a.playMusic("Main_Screen_BGM.mp3", true);
  a.setMusicVolume(0.4f);
  a.setEffectsVolume(0.001f);
  a.stopMusic();

  auto effects = of("effect");
  // Play, stop, play and stopAll: stopping all effects is one line, not one for each effect.
  ASSERT_EQ(effects.size(), 4u);
  EXPECT_EQ(effects[0].at("action").s, "play");
  EXPECT_EQ(effects[0].at("file").s, "Water Splash.mp3");
  EXPECT_EQ(effects[0].at("id").n, double(id));
  EXPECT_TRUE(effects[0].at("loop").b);
  EXPECT_EQ(effects[1].at("action").s, "stop");
  EXPECT_EQ(effects[1].at("id").n, double(id));
  // stopEffect() was given just the id, so the trace has to remember which file that id was
  // playing.
  EXPECT_EQ(effects[1].at("file").s, "Water Splash.mp3");
  EXPECT_FALSE(effects[2].at("loop").b);
  EXPECT_EQ(effects[3].at("action").s, "stopAll");

  auto music = of("music");
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[0].at("action").s, "play");
  EXPECT_EQ(music[0].at("file").s, "Main_Screen_BGM.mp3");
  EXPECT_EQ(music[1].at("action").s, "stop");

  auto volumes = of("volume");
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0].at("which").s, "music");
  // 0.4f is not exactly 0.4 and the trace may round it, hence the tolerance.
  EXPECT_NEAR(volumes[0].at("value").n, 0.4, 1e-4);
  EXPECT_EQ(volumes[1].at("which").s, "effects");
  // Near-silent volumes stay distinct from 0 in the trace.
  EXPECT_GT(volumes[1].at("value").n, 0);
}

TEST_F(TraceTest, PreferenceFlushesWithTheirResult) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  auto dir =
      std::filesystem::temp_directory_path() / ("biscuit-trace-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto& store = eng::Director::get().store();
  store.setPath((dir / "prefs.txt").string());
  store.setInt("sound", 1);
  store.flush();
  // A plain file where a folder should be: the flush cannot succeed.
  std::ofstream(dir / "blocker") << "x";
  store.setPath((dir / "blocker" / "prefs.txt").string());
  // No value was set since the path changed, yet this flush must be reported too, which makes two
  // pref lines.
  store.flush();
  // Removed before the assertions, because a failing ASSERT returns at once and would leave the
  // folder behind.
  std::filesystem::remove_all(dir);
  auto prefs = of("pref");
  ASSERT_EQ(prefs.size(), 2u);
  EXPECT_TRUE(prefs[0].at("ok").b);
  EXPECT_FALSE(prefs[1].at("ok").b);
}

TEST_F(TraceTest, LogLinesOfAnyContentStayValidJson) {
  auto& d = eng::Director::get();
  d.log("plain line");
  d.log("quotes \" and \\ backslash\nnew line\ttab \x01 control");
  d.log("bad utf-8 \xff\xfe and a good one \xc3\xa9 and emoji \xf0\x9f\x90\xb6");
  // The length is given because a plain C string would end at the NUL. The text has 12 characters
  // with the NUL counted as one.
  d.log(std::string("nul \0 inside", 12));
  auto logs = of("log");
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_EQ(logs[0].at("line").s, "plain line");
  EXPECT_EQ(logs[1].at("line").s, "quotes \" and \\ backslash\nnew line\ttab \x01 control");
  // Each byte that is not UTF-8 becomes its own replacement character (ef bf bd), so ff fe gives
  // two. The valid two-byte and four-byte sequences pass unchanged.
  EXPECT_EQ(
      logs[2].at("line").s,
      "bad utf-8 \xef\xbf\xbd\xef\xbf\xbd and a good one \xc3\xa9 and emoji \xf0\x9f\x90\xb6");
  EXPECT_EQ(logs[3].at("line").s, std::string("nul \0 inside", 12));
}

TEST_F(TraceTest, TouchesDeliveredWithPhaseFingerAndPosition) {
  auto& d = eng::Director::get();
  auto* scene = eng::Scene::create();
  auto* listener = eng::TouchListener::create();
  listener->onBegan = [](eng::Touch*) { return true; };
  d.events().add(listener, scene);
  d.runWithScene(scene);
  // A frame is run first, so the scene is on before the fingers arrive.
  d.step(1.0 / 60);
  d.events().touchDown(0, {100, 200});
  d.events().touchMove(0, {110, 210});
  d.events().touchUp(0, {110, 210});
  d.events().touchDown(1, {5, 6});
  d.events().touchCancel(1, {5, 6});
  auto touches = of("touch");
  ASSERT_EQ(touches.size(), 5u);
  // Finger 0 gives the first three phases and finger 1 the last two. The size assertion above
  // keeps the loop inside this array.
  const char* phases[] = {"began", "moved", "ended", "began", "cancelled"};
  for (size_t i = 0; i < touches.size(); ++i) EXPECT_EQ(touches[i].at("phase").s, phases[i]);
  EXPECT_EQ(touches[0].at("finger").n, 0);
  EXPECT_EQ(touches[0].at("x").n, 100);
  EXPECT_EQ(touches[0].at("y").n, 200);
  EXPECT_EQ(touches[3].at("finger").n, 1);
  // Layer coordinates equal canvas ones at the design aspect.
  EXPECT_EQ(touches[1].at("lx").n, 110);
}

TEST_F(TraceTest, GameEventsHostCallsFilesAndUrls) {
  auto& d = eng::Director::get();
  d.gameEvent("complete", "0");
  // The game's host bridge reports every call as a "host" game event.
  AdCall_Jni::setBridge(nullptr);
  AdCall_Jni::SaveImageToJNI();
  AdCall_Jni::EnableMultyTouch();
  Trace::hostCall("ExitGame");
  Trace::fileWritten("Image_Save.png", true);
  // A "file" game event must read like a fileWritten() call: the trailing " failed" becomes ok =
  // false and is cut from the name.
  d.gameEvent("file", "SavedFileName.png failed");
  Trace::urlOpened("https://example.com/", false);

  auto complete = of("complete");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(complete[0].at("detail").s, "0");
  auto host = of("host");
  ASSERT_EQ(host.size(), 3u);
  // The traced name is that of the bridge method, not of the static function the game calls:
  // SaveImageToJNI appears as saveImageToGallery.
  EXPECT_EQ(host[0].at("name").s, "saveImageToGallery");
  EXPECT_EQ(host[0].at("arg").s, "Image_Save.png");
  EXPECT_EQ(host[1].at("name").s, "setMultyTouchOn");
  EXPECT_EQ(host[1].at("arg").s, "");
  EXPECT_EQ(host[2].at("name").s, "ExitGame");
  auto files = of("file");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].at("name").s, "Image_Save.png");
  EXPECT_TRUE(files[0].at("ok").b);
  EXPECT_EQ(files[1].at("name").s, "SavedFileName.png");
  EXPECT_FALSE(files[1].at("ok").b);
  auto urls = of("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].at("url").s, "https://example.com/");
}

TEST_F(TraceTest, StaticHelpersNeedACurrentTrace) {
  // Without a current trace the static helpers must do nothing. TearDown() detaches once more, so
  // detach() has to bear being repeated.
  trace.detach();
  Trace::fileWritten("x.png", true);
  Trace::hostCall("OpenMoreGame");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(Trace::current(), nullptr);
}

TEST(TraceFile, WritesOneObjectPerLine) {
  eng::Director::reset();
  auto path = std::filesystem::temp_directory_path() /
              ("biscuit-trace-" + std::to_string(::getpid()) + ".jsonl");
  {
    // The trace has its own block, so it is destroyed before the file is read back.
    Trace t;
    ASSERT_TRUE(t.open(path.string()));
    t.attach(false);
    eng::Director::get().log("one");
    eng::Director::get().gameEvent("complete", "3");
    t.detach();
  }
  std::ifstream in(path);
  std::vector<std::string> got;
  for (std::string l; std::getline(in, l);) got.push_back(l);
  std::filesystem::remove(path);
  // Exactly the log line and the game event: open(), attach(false) and detach() add no lines of
  // their own.
  ASSERT_EQ(got.size(), 2u);
  for (const auto& l : got) EXPECT_TRUE(test::parseJson(l).has_value()) << l;
  eng::Director::reset();
}

TEST(JsonLine, NumbersAreCompactAndNonFiniteBecomesNull) {
  // Here 1/60 is rounded to 0.0167, 2.5 gets no trailing zeros, NAN becomes null because JSON has
  // no such number, and -0.0 loses its sign.
  std::string s =
      JsonLine(1.0 / 60, "x").num("a", 2.5).num("b", NAN).num("c", -0.0).integer("d", -7).done();
  auto j = test::parseJson(s);
  ASSERT_TRUE(j) << s;
  EXPECT_EQ(s, R"({"t":0.0167,"ev":"x","a":2.5,"b":null,"c":0,"d":-7})");
}

TEST(JsonCheck, RejectsWhatIsNotJson) {
  // This parser judges the trace lines in the tests above, so a lenient one would let broken lines
  // pass. Raw control characters, leading zeros and repeated keys count as errors too.
  for (const char* bad : {"", "{", "{\"a\":}", "{\"a\":1,}", "{'a':1}", "[1 2]", "\"\x01\"", "01",
                          "1.", "{\"a\":1}{", "nul", "\"\\x\"", "{\"a\":1,\"a\":2}"})
    EXPECT_FALSE(test::parseJson(bad).has_value()) << bad;
  EXPECT_TRUE(test::parseJson(R"( {"a":[1,-2.5e3,true,null,"\u00e9\ud83d\udc36"]} )").has_value());
}

}  // namespace
}  // namespace host
