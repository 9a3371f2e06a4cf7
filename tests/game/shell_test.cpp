// Start-up, the front screens and the walk through the level order, played through touches.
#include <cmath>
#include <filesystem>

#include "activities/bath/bath_view.h"
#include "app/host_bridge.h"
#include "app/play_script.h"
#include "engine/platform/store.h"
#include "engine/render/progress_timer.h"
#include "engine/ui/button.h"
#include "game/app_delegate.h"
#include "game/autoplay.h"
#include "game/levels.h"
#include "game_test_support.h"
#include "kit/activity.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "screens/splash_screen.h"

namespace game {
namespace {

using eng::Director;
using eng::Vec2;

struct FitCase {
  float w, h;
  float xscale, yscale, xgap, ygap;
};

TEST(FitFactorsTest, KeepTheCanvasProportionsOnEveryScreen) {
  const FitCase cases[] = {
      {1136, 640, 1, 1, 0, 0},
      {1920, 1080, (1136.0f * 1080) / (640.0f * 1920), 1, 0.89f, 0},
      {2340, 1080, 0.8193f, 1, 125.3f, 0},
      {2048, 1536, 1, 0.7512f, 0, 106.0f},
  };
  for (const auto& c : cases) {
    computeFitFactors(c.w, c.h);
    EXPECT_NEAR(mrXscale, c.xscale, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(mrYscale, c.yscale, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(mrXMaxGap, c.xgap, 0.1) << c.w << "x" << c.h;
    EXPECT_NEAR(mrYMaxGap, c.ygap, 0.1) << c.w << "x" << c.h;
  }
  resetGlobals();
}

class ShellTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("biscuit-shell-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Director::get().store().setPath((dir / "prefs.txt").string());
  }
  void TearDown() override {
    GameTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Starts the game as the host does.
  void start(float w = 1136, float h = 640) {
    Director::get().setFrameSize({w, h});
    app.applicationDidFinishLaunching();
    frames(1);
  }
  std::string sceneName() { return play.sceneName(); }
  std::filesystem::path dir;
  AppDelegate app;
  DirectPlayContext play;
};

TEST_F(ShellTest, FirstStartStoresBothSwitchesOnAndLaterStartsKeepThem) {
  start();
  EXPECT_EQ(sound, 1);
  EXPECT_EQ(Music, 1);
  eng::Store reread((dir / "prefs.txt").string());
  EXPECT_TRUE(reread.getBool("FirstTime_Enter"));
  EXPECT_EQ(reread.getInt("sound"), 1);
  EXPECT_EQ(reread.getInt("Music"), 1);
  EXPECT_FLOAT_EQ(audio->musicVolume(), 0.4f);
  EXPECT_EQ(audio->musicFile(), "Main_Screen_BGM.mp3");

  // A later start uses what is stored, even when both switches are off.
  reread.setInt("sound", 0);
  reread.setInt("Music", 0);
  reread.flush();
  Director::reset();
  resetGlobals();
  Director::get().store().setPath((dir / "prefs.txt").string());
  start();
  EXPECT_EQ(sound, 0);
  EXPECT_EQ(Music, 0);
  EXPECT_FLOAT_EQ(Director::get().audio().musicVolume(), 0.001f);
  EXPECT_FLOAT_EQ(Director::get().audio().effectsVolume(), 0.001f);
}

TEST_F(ShellTest, BackgroundAndForegroundVolumes) {
  start();
  for (int musicOn : {1, 0}) {
    Music = musicOn;
    audio->setMusicVolume(musicOn ? 0.4f : 0.001f);
    app.applicationDidEnterBackground();
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.001f);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.001f);
    EXPECT_TRUE(audio->isMusicPlaying());
    app.applicationWillEnterForeground();
    EXPECT_FLOAT_EQ(audio->musicVolume(), musicOn ? 0.4f : 0.001f);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 1.0f);
  }
}

TEST_F(ShellTest, DestroyingTheApplicationSilencesTheGame) {
  {
    AppDelegate other;
    other.applicationDidFinishLaunching();
    frames(1);
    audio->playEffect("Sparkle_S_1.mp3", true, 1, 0, 1);
    ASSERT_TRUE(audio->isMusicPlaying());
  }
  EXPECT_FALSE(audio->isMusicPlaying());
  EXPECT_TRUE(audio->playingLoops().empty());
}

// The game starts with one finger: a second finger during a bath rub is not delivered, so the
// soap stays in the hand and keeps rubbing. Only the multi-touch switch lets more through.
TEST_F(ShellTest, OneFingerFromStartUpUntilMultiTouchIsSwitchedOn) {
  start();
  EXPECT_EQ(events().maxTouches(), 1);
  whichLevel = 0;
  enterLevel(0);
  ASSERT_TRUE(play.waitForScene("BathView", 5));
  auto* bath = dynamic_cast<BathView*>(play.scene()->children()[0].get());
  ASSERT_NE(bath, nullptr);
  play.wait(2.0);
  Vec2 soap = bath::toolSlot(bath::kSoap);
  play.down(soap);
  play.frame();
  play.moveTo(soap, {540, 330}, 0.3);
  play.scrub({540, 330}, 30, 0.5);
  int before = 0;
  for (auto* b : bath->soapBubbles)
    if (b) before += b->opacity();
  // A second finger taps the stage, then the first rubs on.
  play.down({200, 200}, 1);
  play.frame();
  play.up({200, 200}, 1);
  play.frame();
  EXPECT_EQ(bath->tray.state(bath::kSoap), kit::ToolState::InHand);
  play.scrub({540, 330}, 30, 0.5);
  int after = 0;
  for (auto* b : bath->soapBubbles)
    if (b) after += b->opacity();
  EXPECT_GT(after, before);
  play.up({540, 330});
  play.frame();
  EXPECT_EQ(bath->tray.state(bath::kSoap), kit::ToolState::Ready);

  AdCall_Jni::EnableMultyTouch();
  EXPECT_EQ(events().maxTouches(), kMultiTouchFingers);
  AdCall_Jni::DisableMultyToch();
  EXPECT_EQ(events().maxTouches(), 1);
}

// Each level's scene is an activity that keeps its overlay and HUD as children of its root layer
// above the stage; an activity that publishes them in its level's pair of globals publishes its
// own.
TEST_F(ShellTest, EveryLevelOwnsItsOverlayAndHudAboveItsStage) {
  struct Slots {
    Hand_Indication* const* hint;
    setting_panel* const* hud;
  };
  const Slots slots[kLevelCount] = {
      {&Bath_hint, &Bath_Setting},       {&Dressup_Hint, &Dressup_Setting},
      {&Eating_Hint, &Eating_setting},   {&Salon_Hint, &Salon_Setting},
      {&Care_Hint, &Care_Setting},       {&DH_Hint, &DogHouse_Setting},
      {&Playing_Hint, &Playing_setting}, {&Surgery_hint, &Surgery_Setting},
  };
  for (int level = 0; level < kLevelCount; ++level) {
    const char* name = game::levels()[size_t(level)].sceneName;
    whichLevel = level;
    eng::Scene* scene = game::levels()[size_t(level)].create();
    Director::get().replaceScene(scene);
    frames(1);
    auto* root = dynamic_cast<kit::Activity*>(scene->children()[0].get());
    ASSERT_NE(root, nullptr) << name;
    for (eng::Node* n :
         {static_cast<eng::Node*>(root->hint()), static_cast<eng::Node*>(root->hud())}) {
      ASSERT_NE(n, nullptr) << name;
      EXPECT_EQ(n->parent(), root) << name;
      EXPECT_EQ(n->localZOrder(), 50) << name;
    }
    // Activities that publish their overlay and HUD publish their own.
    if (*slots[level].hint || *slots[level].hud) {
      EXPECT_EQ(*slots[level].hint, root->hint()) << name;
      EXPECT_EQ(*slots[level].hud, root->hud()) << name;
    }
  }
}

TEST_F(ShellTest, SplashFillsItsBarInFiveSecondsAndCannotBeSkipped) {
  start();
  ASSERT_EQ(sceneName(), "SplashScreen");
  auto* bar = [&]() -> eng::ProgressTimer* {
    for (auto& c : play.scene()->children()[0]->children())
      if (auto* p = dynamic_cast<eng::ProgressTimer*>(c.get())) return p;
    return nullptr;
  }();
  ASSERT_NE(bar, nullptr);
  play.wait(0.5 - 1.0 / 60);
  EXPECT_NEAR(bar->percentage(), 0, 1);
  play.tap({568, 320});
  play.back();
  play.wait(2.5 - 4.0 / 60);
  EXPECT_NEAR(bar->percentage(), 50, 1);
  play.wait(2.5);
  EXPECT_NEAR(bar->percentage(), 100, 0.01);
  EXPECT_EQ(sceneName(), "SplashScreen");
  EXPECT_FALSE(Director::get().inTransition());
  play.wait(0.55);
  EXPECT_TRUE(Director::get().inTransition());
  EXPECT_TRUE(play.waitForScene("MainScreen", 1));
}

// Lets the splash hand over and the menu's entrance finish.
void toMenu(PlayContext& play) {
  ASSERT_TRUE(play.waitForScene("MainScreen", 8));
  play.wait(2.5);
}

TEST_F(ShellTest, MainMenuSwitchesStoreWhatTheyShow) {
  start();
  toMenu(play);
  auto soundAt = *play.whereIs("Setting_SoundOn.png");
  size_t taps = audio->countPlays("Tap Button New.mp3");
  play.tap(soundAt);
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), taps + 2);
  EXPECT_EQ(sound, 0);
  EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.002f);
  EXPECT_TRUE(play.whereIs("Setting_SoundOff.png"));
  play.wait(0.5);
  play.tap(soundAt);
  EXPECT_EQ(sound, 1);
  EXPECT_FLOAT_EQ(audio->effectsVolume(), 1.0f);

  play.tap(*play.whereIs("Setting_MusicOn.png"));
  EXPECT_EQ(Music, 0);
  EXPECT_FLOAT_EQ(audio->musicVolume(), 0.0002f);
  EXPECT_TRUE(audio->isMusicPlaying());
  EXPECT_EQ(eng::Store((dir / "prefs.txt").string()).getInt("Music"), 0);

  // Entering the menu again with music off: 0.002 and the music-off icon.
  Director::get().replaceScene(MainScreen::createScene());
  play.wait(0.1);
  EXPECT_FLOAT_EQ(audio->musicVolume(), 0.002f);
  EXPECT_TRUE(play.whereIs("Setting_MusicOff.png"));
}

// Switches stored as numbers the game cannot show (an edited file) read as on, and the menu's
// buttons switch them off and write what they show.
TEST_F(ShellTest, OutOfRangeSwitchesReadAsOnAndCanBeSwitched) {
  {
    eng::Store s((dir / "prefs.txt").string());
    s.setBool("FirstTime_Enter", true);
    s.setInt("sound", 2);
    s.setInt("Music", -7);
    ASSERT_TRUE(s.flush());
  }
  Director::get().store().load();
  start();
  EXPECT_EQ(sound, 1);
  EXPECT_EQ(Music, 1);
  toMenu(play);
  play.tap(*play.whereIs("Setting_SoundOn.png"));
  play.tap(*play.whereIs("Setting_MusicOn.png"));
  EXPECT_EQ(sound, 0);
  EXPECT_EQ(Music, 0);
  eng::Store reread((dir / "prefs.txt").string());
  EXPECT_EQ(reread.getInt("sound", 5), 0);
  EXPECT_EQ(reread.getInt("Music", 5), 0);
}

class MainMenuTest : public test::GameTest {};

// On every screen shape the five icons slide in to the real screen edges, each landing with its
// entry sound between 1.4 s and 2.3 s, while the title drops to its place with its own sound.
TEST_F(MainMenuTest, EntranceBringsEveryIconToItsScreenEdge) {
  struct Window {
    float w, h;
  };
  for (Window win : {Window{1136, 640}, Window{2340, 1080}, Window{2048, 1536}}) {
    computeFitFactors(win.w, win.h);
    const float gx = mrXMaxGap, gy = mrYMaxGap;
    auto* scene = MainScreen::createScene();
    auto* menu = static_cast<MainScreen*>(scene->children()[0].get());
    const size_t entries = audio->countPlays("Tool Entry & Exit 1.mp3");
    const size_t titles = audio->countPlays("Title.mp3");
    Director::get().replaceScene(scene);
    frames(1);
    seconds(1.35);
    EXPECT_EQ(audio->countPlays("Tool Entry & Exit 1.mp3"), entries) << win.w << "x" << win.h;
    seconds(1.0);
    EXPECT_EQ(audio->countPlays("Tool Entry & Exit 1.mp3"), entries + 5) << win.w << "x" << win.h;
    EXPECT_EQ(audio->countPlays("Title.mp3"), titles + 1);
    const std::pair<eng::Sprite*, Vec2> places[] = {
        {menu->soundIcon, {1001 + gx, 46 - gy}}, {menu->moreIcon, {1092 + gx, 46 - gy}},
        {menu->musicIcon, {1092 + gx, 599}},     {menu->rateIcon, {48 - gx, 599}},
        {menu->privacyIcon, {1092 + gx, 506}},   {menu->title, {549, 467}},
    };
    for (const auto& [node, at] : places)
      EXPECT_LT(node->position().distance(at), 0.01f) << win.w << "x" << win.h << " " << at.x;
    EXPECT_EQ(menu->scaleX(), mrXscale);
    EXPECT_EQ(menu->scaleY(), mrYscale);
  }
}

TEST_F(ShellTest, BackKeyAsksBeforeQuittingAndThePopupCoversTheMenu) {
  start();
  ASSERT_TRUE(play.waitForScene("MainScreen", 8));
  play.wait(0.2);  // the entrance is still running
  play.back();
  ASSERT_TRUE(play.whereIs("ExiteLayer_TextMain.png"));
  // The play button under the popup does nothing.
  play.wait(1.5);
  play.tap({564, 98});
  play.wait(2);
  EXPECT_EQ(sceneName(), "MainScreen");
  play.tap(*play.whereIs("ExiteLayer_No.png"));
  EXPECT_FALSE(play.whereIs("ExiteLayer_TextMain.png"));
  EXPECT_FALSE(Director::get().hasEnded());
  play.back();
  play.tap(*play.whereIs("ExiteLayer_Yes.png"));
  EXPECT_TRUE(Director::get().hasEnded());
}

TEST_F(ShellTest, GrownUpButtonsOpenTheirPagesOnlyAfterTheGate) {
  start();
  toMenu(play);
  play.tap(*play.whereIs("Privacy-policy.png"));
  play.wait(0.6);
  EXPECT_TRUE(urls->opened.empty());
  // The gate covers the menu: the play button does nothing now.
  play.tap({564, 98});
  play.wait(2);
  EXPECT_EQ(sceneName(), "MainScreen");
  EXPECT_TRUE(play.whereIs("PWD_Frame.png"));
}

TEST_F(ShellTest, PlayTwiceEntersLevelSelectOnce) {
  start();
  toMenu(play);
  play.tap({564, 98});
  play.tap({564, 98});
  play.wait(1.2);
  EXPECT_EQ(sceneName(), "MainScreen");
  ASSERT_TRUE(play.waitForScene("LevelScreen", 2));
  play.wait(3);
  size_t entered = 0;
  for (auto& s : gameEvents.scenes) entered += s == "LevelScreen";
  EXPECT_EQ(entered, 1u);
}

class LevelSelectTest : public test::GameTest {
 protected:
  LevelScreen* enter(int level) {
    whichLevel = level;
    auto* scene = LevelScreen::createScene();
    auto* layer = static_cast<LevelScreen*>(scene->children()[0].get());
    run(scene);
    return layer;
  }
  float cardX(LevelScreen* ls, int i) {
    return ls->toLocal(ls->strip->toWorld(ls->cards[size_t(i)]->position())).x;
  }
  DirectPlayContext play;
};

TEST_F(LevelSelectTest, EntryGlidesToTheCurrentCard) {
  auto* ls = enter(3);
  play.wait(2.6);
  EXPECT_NEAR(cardX(ls, 3), 554, 0.01);
  EXPECT_EQ(ls->cards[3]->scaleX(), 1.0f);
  EXPECT_NEAR(cardX(ls, 2), 154, 0.01);
  EXPECT_EQ(ls->cards[2]->scaleX(), 0.8f);
  EXPECT_EQ(ls->cards[4]->scaleX(), 0.8f);
}

TEST_F(LevelSelectTest, DragClampsAndSnaps) {
  auto* ls = enter(0);
  play.wait(2.6);
  // Past the left end: the strip stops at 0.
  play.dragTo({300, 400}, {900, 400}, 0.2);
  EXPECT_EQ(ls->strip->position().x, 0);
  play.up({900, 400});
  // Far right: stops at -2800 and snaps to card 7.
  play.dragTo({1000, 400}, {-3000, 400}, 0.3);
  EXPECT_EQ(ls->strip->position().x, -2800);
  play.up({-3000, 400});
  play.wait(0.6);
  EXPECT_NEAR(ls->strip->position().x, -2800, 0.01);
  // Released at -620: cards 1 and 2 both in the band, the first wins.
  ls->strip->setPositionX(-620);
  play.frame();
  EXPECT_EQ(ls->cards[1]->scaleX(), 1.0f);
  EXPECT_EQ(ls->cards[2]->scaleX(), 1.0f);
  play.down({100, 400});
  play.up({100, 400});
  play.wait(0.6);
  EXPECT_NEAR(ls->strip->position().x, -400, 0.01);
}

TEST_F(LevelSelectTest, PlayEntersTheActivityOnceWithTheLevelMusic) {
  auto* ls = enter(2);
  play.wait(2.6);
  Vec2 at = PlayContext::centreOf(ls->playButtons[2]);
  play.tap(at);
  play.tap(at);
  EXPECT_EQ(whichLevel, 2);
  play.wait(0.8);
  EXPECT_NE(audio->musicFile(), "Level_BGM.mp3");
  play.wait(0.3);
  EXPECT_EQ(audio->musicFile(), "Level_BGM.mp3");
  play.wait(1);
  size_t activities = 0;
  for (auto& s : gameEvents.scenes) activities += s != "LevelScreen";
  EXPECT_EQ(activities, 1u);
}

TEST_F(LevelSelectTest, HomeAndBackReturnToTheMenu) {
  auto* ls = enter(0);
  play.wait(1);
  play.tap(PlayContext::centreOf(ls->homeButton));
  play.wait(0.45);
  EXPECT_FALSE(Director::get().inTransition());
  EXPECT_TRUE(play.waitForScene("MainScreen", 2));
  Director::get().replaceScene(LevelScreen::createScene());
  play.wait(0.1);
  play.back();
  play.frame();
  EXPECT_TRUE(Director::get().inTransition());
  EXPECT_TRUE(play.waitForScene("MainScreen", 2));
}

// From start-up through every level back to level select, through touches only.
TEST_F(ShellTest, SelfPlayWalksThroughEveryLevelBackToLevelSelect) {
  start();
  AutoplayReport report;
  ASSERT_TRUE(autoplayWholeGame(play, report))
      << "stuck in " << report.stuckScene << " at " << report.lastStep;
  EXPECT_EQ(whichLevel, 0);
  EXPECT_EQ(audio->musicFile(), "Level_BGM.mp3");
  EXPECT_EQ(report.completes, kLevelCount);
  EXPECT_EQ(gameEvents.count("complete"), size_t(kLevelCount));
  // The menu, level select, the eight levels, the craft corner pushed over the play activity
  // and the play activity shown again, and level select.
  ASSERT_EQ(report.scenes.size(), 13u);
  EXPECT_EQ(report.scenes.front(), "MainScreen");
  EXPECT_EQ(report.scenes[1], "LevelScreen");
  EXPECT_EQ(report.scenes.back(), "LevelScreen");
}

}  // namespace
}  // namespace game
