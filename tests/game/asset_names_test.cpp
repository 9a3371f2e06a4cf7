// Every picture, particle file and sound the game asks for while it plays is in the manifest,
// the names built at run time (a prefix and a number) as much as the written ones: a name the
// pack does not have would show or play nothing without a word.
#include <fstream>
#include <set>
#include <string>

#include "activities/bath/bath_play.h"
#include "activities/bath/bath_view.h"
#include "activities/dressup/dressup_view.h"
#include "app/play_script.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/app_delegate.h"
#include "game/autoplay.h"
#include "game/levels.h"
#include "game_test_support.h"

namespace game {
namespace {

using eng::Director;

std::set<std::string> manifestNames() {
  std::set<std::string> names;
  std::ifstream in(BISCUIT_ASSETS_MANIFEST);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') names.insert(line.substr(0, line.find('\t')));
  return names;
}

class AssetNamesTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Director::get().files().onLookup = [this](const std::string& name, bool) {
      // Pictures saved by the game itself are looked up by their full path.
      if (!name.empty() && name[0] != '/') asked.insert(name);
    };
  }
  // Every name asked for (files looked up and effects played) that the manifest lacks.
  std::set<std::string> unknown() const {
    static const std::set<std::string> manifest = manifestNames();
    std::set<std::string> all = asked;
    for (const auto& e : audio->events)
      if (e.kind == eng::AudioEvent::EffectPlay || e.kind == eng::AudioEvent::MusicPlay)
        all.insert(e.file);
    std::set<std::string> out;
    for (const std::string& n : all)
      if (!manifest.count(n)) out.insert(n);
    return out;
  }

  std::set<std::string> asked;
};

TEST_F(AssetNamesTest, TheWholeGameAsksOnlyForNamesInTheManifest) {
  ASSERT_GT(manifestNames().size(), 100u);
  AppDelegate app;
  app.applicationDidFinishLaunching();
  DirectPlayContext play;
  AutoplayReport report;
  ASSERT_TRUE(autoplayWholeGame(play, report)) << report.stuckScene << ": " << report.lastStep;
  EXPECT_GT(asked.size(), 100u);
  EXPECT_EQ(unknown(), std::set<std::string>{});
}

// The pictures chosen at run time: each toy of the bath's panel, each item of every dress-up
// category and the selected category icons.
TEST_F(AssetNamesTest, EveryChoiceBuildsANameInTheManifest) {
  run(DressupView::createScene());
  auto* dress = dynamic_cast<DressupView*>(Director::get().runningScene()->children()[0].get());
  ASSERT_NE(dress, nullptr);
  seconds(4);
  for (int c = 1; c <= dressup::kCategoryCount; ++c) {
    dress->OnButtonClickBottomTool(dress->categoryIcon(c), eng::TouchPhase::Ended);
    seconds(0.6);
    for (int j = 1; j <= dressup::kItemCount; ++j) {
      dress->OnButtonClickSideTool(dress->itemThumb(c, j), eng::TouchPhase::Ended);
      seconds(0.8);
    }
  }
  // Each toy, chosen by touches in a bath played up to its toy panel.
  for (int k = 1; k <= 3; ++k) {
    Director::get().replaceScene(BathView::createScene());
    DirectPlayContext play;
    ASSERT_TRUE(play.waitForScene("BathView", 2));
    ASSERT_TRUE(playBathSteps(play, 1, 4)) << play.lastNote();
    auto* bath = dynamic_cast<BathView*>(play.scene()->children()[0].get());
    ASSERT_TRUE(play.waitFor(
        [&] {
          return bath->steps.at("toys") && bath->tray.state(bath::kToys) == kit::ToolState::Ready;
        },
        5));
    play.wait(0.7);
    play.tap(bath::toolSlot(bath::kToys));
    play.wait(0.6);
    play.tap(DirectPlayContext::centreOf(bath->panelToys[size_t(k)]));
    play.wait(1.2);
    EXPECT_EQ(bath->waterToys[1]->file(), "BV_ToyDrop" + std::to_string(k) + ".png");
  }
  EXPECT_EQ(unknown(), std::set<std::string>{});
}

}  // namespace
}  // namespace game
