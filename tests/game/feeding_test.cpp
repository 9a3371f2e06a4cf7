// The kitchen (level 2) with its cake corner: a play-through from level select to level 3 by
// touches only, and the rules a child can break on the way.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "activities/feeding/cake_view.h"
#include "activities/feeding/feeding_play.h"
#include "activities/feeding/feeding_view.h"
#include "app/globals.h"
#include "engine/core/sprite.h"
#include "engine/render/particles.h"
#include "engine/render/progress_timer.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "game/levels.h"
#include "game_test_support.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "screens/level_screen.h"

using namespace eng;
using namespace feeding;

namespace {

// Steps the director and notes the order in which the tools' done signs pop in.
class WatchingContext : public DirectPlayContext {
 public:
  void frame() override {
    DirectPlayContext::frame();
    Scene* s = Director::get().activeScene();
    auto* v =
        s && !s->children().empty() ? dynamic_cast<EatingView*>(s->children()[0].get()) : nullptr;
    if (!v) return;
    for (int n = 1; n <= kToolCount; ++n) {
      if (v->tray.badge(n)->scaleX() > 0 &&
          std::find(toolsDone.begin(), toolsDone.end(), n) == toolsDone.end())
        toolsDone.push_back(n);
    }
  }
  std::vector<int> toolsDone;
};

class FeedingTest : public game::test::GameTest {
 protected:
  EatingView* enter() {
    whichLevel = 2;
    Scene* scene = game::levels()[2].create();
    view = dynamic_cast<EatingView*>(scene->children()[0].get());
    run(scene);
    return view;
  }
  // Enters and plays the steps 1 to last through the play script.
  EatingView* after(int last) {
    enter();
    if (last > 0) {
      EXPECT_TRUE(playFeedingSteps(play, 1, last)) << "stuck at " << play.lastNote();
    }
    return view;
  }
  double now() const { return Director::get().time(); }
  static bool near(Vec2 a, Vec2 b, float eps = 0.5f) { return a.distance(b) <= eps; }
  size_t plays(const std::string& f) const { return audio->countPlays(f); }

  // Presses tool n, waits for its list, taps thumbnail j (scrolling it into view) and lets the
  // item land; then presses the panel's done button.
  void choose(int tool, int j, bool pressDone = true) {
    play.waitFor([&] { return view->tray.button(tool)->opacity() == 255; }, 10);
    play.wait(0.7);
    play.tap(kToolSlots[tool]);
    play.wait(1.8);
    ScrollView* list = view->itemLists[size_t(kToolList[tool])];
    if (j > 3) list->jumpToBottom();
    tapCentre(view->itemThumbs[size_t(kToolList[tool])][size_t(j)]);
    play.wait(0.8);
    if (pressDone) {
      tapCentre(view->doneButton);
      play.frame();
    }
  }
  // Drags with the finger from a to b in steps and lifts it there (layer points).
  void dragLayer(Vec2 a, Vec2 b, int steps = 20) {
    play.down(a);
    play.frame();
    for (int i = 1; i <= steps; ++i) {
      play.move(a + (b - a) * (float(i) / float(steps)));
      play.frame();
    }
    play.up(b);
    play.frame();
  }
  CakeView* cake() const { return view->cakeCorner(); }

  WatchingContext play;
  EatingView* view = nullptr;
};

// --- The whole kitchen --------------------------------------------------------------------

TEST_F(FeedingTest, PlaysFromLevelSelectToLevelThreeByTouchesOnly) {
  whichLevel = 2;
  auto* scene = LevelScreen::createScene();
  auto* ls = static_cast<LevelScreen*>(scene->children()[0].get());
  run(scene);
  play.wait(2.6);
  Button* card = ls->playButtons[2];
  Size s = card->contentSize();
  play.tap(PlayContext::worldToLayer(card->toWorld({s.width / 2, s.height / 2})));
  ASSERT_TRUE(play.waitForScene("EatingView", 5));
  double entered = now();

  ASSERT_TRUE(playFeeding(play)) << "stuck at " << play.lastNote();
  play.wait(1.2);
  auto done = play.whereIs("NextBtn.png");
  ASSERT_TRUE(done);
  play.tap(*done);
  const std::string next = game::levels()[3].sceneName;
  ASSERT_TRUE(
      play.waitFor([&] { return !Director::get().inTransition() && play.sceneName() == next; }, 5));
  EXPECT_EQ(whichLevel, 3);

  // The five tools finished in order.
  EXPECT_EQ(play.toolsDone, (std::vector<int>{1, 2, 3, 4, 5}));

  // The sounds that mark the steps, in order (repeats of one sound in a row counted once).
  const std::vector<std::string> markers = {"eat.mp3",       "pouring_salt.mp3", "pour_cakemix.mp3",
                                            "pouring2.mp3",  "mixing.mp3",       "oil  pour.mp3",
                                            "oven_open.mp3", "Puzzle Put.mp3",   "oven_close.mp3",
                                            "beep.mp3",      "oven_ok.mp3",      "drinkGlass.mp3"};
  std::vector<std::string> heard;
  for (auto& e : audio->events) {
    if (e.kind != AudioEvent::EffectPlay || e.time < entered) continue;
    if (std::find(markers.begin(), markers.end(), e.file) == markers.end()) continue;
    if (heard.empty() || heard.back() != e.file) heard.push_back(e.file);
  }
  const std::vector<std::string> expected = {
      "eat.mp3",        "pouring_salt.mp3", "eat.mp3",       "pour_cakemix.mp3", "pouring_salt.mp3",
      "pouring2.mp3",   "mixing.mp3",       "oil  pour.mp3", "oven_open.mp3",    "Puzzle Put.mp3",
      "oven_close.mp3", "beep.mp3",         "oven_ok.mp3",   "beep.mp3",         "oven_open.mp3",
      "Puzzle Put.mp3", "oven_close.mp3",   "eat.mp3",       "drinkGlass.mp3"};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(plays("eat.mp3"), 5u);  // treat, three spoonfuls, cake
  EXPECT_EQ(plays("LC_S2.mp3"), 1u);

  // Exactly one completion of level 2 (the next level's placeholder completes at once).
  size_t completes = 0;
  for (auto& e : gameEvents.events) completes += e.first == "complete" && e.second == "2";
  EXPECT_EQ(completes, 1u);
  EXPECT_EQ(std::count(gameEvents.scenes.begin(), gameEvents.scenes.end(), "EatingView"), 1);
  EXPECT_TRUE(Director::get().events().isEnabled());
  EXPECT_FALSE(isKeyBack);
}

TEST_F(FeedingTest, PlaysThroughOnWideAndSquareScreens) {
  onOtherWindowShapes([&] {
    size_t completes = gameEvents.count("complete");
    enter();
    EXPECT_TRUE(playFeeding(play)) << "stuck at " << play.lastNote();
    EXPECT_EQ(gameEvents.count("complete"), completes + 1);
  });
}

// --- Choosing items -----------------------------------------------------------------------

TEST_F(FeedingTest, OnlyToolOneReactsAtFirstAndEachChoiceReplacesTheLastAndLeavesNoCopy) {
  enter();
  play.wait(2.5);
  for (int n : {2, 3}) {
    play.tap(kToolSlots[n]);
    play.wait(0.3);
    EXPECT_EQ(view->currentTool, 0) << "tool " << n;
  }
  // Two bowls chosen one after the other: the second shows, the done button each time.
  choose(kBowl, 2, false);
  EXPECT_EQ(view->bowl->file(), "EV_UseItem1_2.png");
  EXPECT_TRUE(view->doneButton->isVisible());
  tapCentre(view->itemThumbs[1][3]);
  play.wait(0.8);
  EXPECT_EQ(view->bowl->file(), "EV_UseItem1_3.png");
  EXPECT_EQ(view->bowlFront->file(), "EV_UseItem1_3_1.png");
  // The flying copies are gone once their items are placed.
  for (auto& c : view->children()) EXPECT_NE(c->localZOrder(), kZFlying);
  // A tool button reacts once.
  play.tap(kToolSlots[kBowl]);
  play.wait(0.5);
  EXPECT_EQ(view->tray.button(kBowl)->opacity(), 254);
}

// The done button goes with its panel; pressed while hidden it finishes nothing.
TEST_F(FeedingTest, PanelDoneButtonHidesWithItsPanelAndActsOnlyWhenShown) {
  enter();
  play.wait(2.5);
  play.tap(kToolSlots[kBowl]);
  play.wait(1.8);
  view->panelDone();  // nothing chosen yet: the button is not shown
  EXPECT_EQ(view->tray.button(kTreat)->opacity(), 254);
  EXPECT_EQ(view->tray.badge(kBowl)->scaleX(), 0);
  tapCentre(view->itemThumbs[1][1]);
  play.wait(0.8);
  tapCentre(view->doneButton);
  play.frame();
  EXPECT_FALSE(view->doneButton->isVisible());
  EXPECT_EQ(view->sidePanel->scaleY(), 0);
  EXPECT_EQ(view->tray.button(kTreat)->opacity(), 255);
}

// --- Treat, food and spoon ----------------------------------------------------------------

TEST_F(FeedingTest, TreatLetGoOffTheMouthGoesBackAndCanBeEatenOnlyOnce) {
  after(1);
  choose(kTreat, 1);
  play.wait(0.1);
  dragLayer(kTreatHome, {300, 300});
  EXPECT_TRUE(near(view->treat->position(), kTreatHome));
  EXPECT_EQ(view->treat->localZOrder(), kZStage);
  play.frame();
  EXPECT_TRUE(near(Eating_Hint->hand()->position(), kTreatHintFrom, 10));
  EXPECT_EQ(Eating_Hint->hand()->opacity(), 255);

  dragLayer(kTreatHome, kMouthAt - Vec2{15, 12});
  EXPECT_EQ(plays("eat.mp3"), 1u);
  // While it shrinks at the mouth it cannot be taken again.
  dragLayer(kMouthAt, kMouthAt + Vec2{5, 5});
  play.wait(1);
  EXPECT_EQ(plays("eat.mp3"), 1u);
  EXPECT_EQ(view->tray.button(kFood)->opacity(), 255);
}

TEST_F(FeedingTest, FoodPackPoursOnceWithTheAnimationOrTheStreamOfItsFood) {
  for (int k = 1; k <= kItemCount; ++k) {
    SCOPED_TRACE("food " + std::to_string(k));
    SetUp();
    after(2);
    choose(kFood, k);
    play.wait(0.1);
    size_t pours = plays("pouring_salt.mp3");
    dragLayer(kFoodPackHome, kBowlTargetAt + Vec2{-60, 30});
    ASSERT_EQ(plays("pouring_salt.mp3"), pours + 1);
    EXPECT_EQ(view->foodPack->tag(), 1);
    EXPECT_EQ(view->foodAnim->isVisible(), k <= 3);
    EXPECT_EQ(view->foodDrop1->isActive(), k == 4);
    EXPECT_EQ(view->foodDrop2->isActive(), k == 5);
    EXPECT_EQ(view->spoonLoad->file(), "EV_SpoonItem" + std::to_string(k) + ".png");
    EXPECT_EQ(view->bowlFood->file(), "EV_BowelItem" + std::to_string(k) + ".png");
    // A second drag over the bowl pours nothing.
    dragLayer(kFoodPackPourAt, kBowlTargetAt);
    EXPECT_EQ(plays("pouring_salt.mp3"), pours + 1);
    // The stream stops once the food has risen (2.2 s).
    play.wait(2.3);
    EXPECT_FALSE(view->foodDrop1->isActive());
    EXPECT_FALSE(view->foodDrop2->isActive());
    EXPECT_NEAR(view->bowlFood->position().y, kBowlFoodHome.y + kBowlFoodRise, 0.01);
    TearDown();
  }
}

TEST_F(FeedingTest, SpoonfulsShrinkTheBowlFoodAndTheThirdEndsTheFoodStep) {
  after(3);
  EXPECT_FLOAT_EQ(view->bowlFood->scaleX(), 0.9f);
  ASSERT_TRUE(play.waitFor([&] { return near(view->spoon->position(), kSpoonRest, 0.01f); }, 6));
  EXPECT_NEAR(view->bowlFood->scaleX(), 0.78f, 1e-4);
  const float sizes[] = {0.66f, 0.54f};
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("spoonful " + std::to_string(k));
    ASSERT_TRUE(play.waitFor([&] { return view->spoon->opacity() == 255; }, 4));
    ASSERT_TRUE(play.waitForDelivery(3));
    const size_t lines = logs.size();
    dragLayer(kSpoonRest + Vec2{50, 0}, kMouthAt + Vec2{50, 0});
    double fed = now();
    EXPECT_EQ(plays("eat.mp3"), size_t(k) + 1);
    EXPECT_EQ(logs.size(), lines) << "the lift in the 1.4 s after a spoonful is dropped";
    if (k < 3) {
      play.wait(1.8);
      EXPECT_NEAR(view->bowlFood->scaleX(), sizes[k - 1], 1e-4);
      // The hand shows the way again 2 s after the spoonful.
      play.waitFor([&] { return now() >= fed + 2.05; }, 1);
      EXPECT_EQ(Eating_Hint->hand()->opacity(), 255);
    } else {
      // The spoon is spent at once and cannot be fed while it leaves.
      EXPECT_EQ(view->spoon->opacity(), 254);
      play.wait(1.45);
      dragLayer(view->spoon->position() + Vec2{50, 0}, kMouthAt + Vec2{50, 0});
      EXPECT_EQ(plays("eat.mp3"), 4u);
      EXPECT_EQ(view->bowlFood->opacity(), 0);
      EXPECT_FALSE(view->bowl->isVisible());
      // No hand hint after the third spoonful.
      bool handShown = false;
      for (int i = 0; i < 180; ++i) {
        play.frame();
        handShown |= Eating_Hint->hand()->opacity() > 0;
      }
      EXPECT_FALSE(handShown);
      EXPECT_EQ(view->tray.button(kCake)->opacity(), 255);
      EXPECT_TRUE(near(view->tray.button(kCake)->position(), kToolSlots[kCake], 0.01f));
      EXPECT_EQ(view->tray.button(kBowl)->scaleX(), 0);
    }
  }
}

// --- The cake corner under and over the kitchen -------------------------------------------

TEST_F(FeedingTest, KitchenUnderTheCakeCornerTakesNoTouchesAndItsHudNoBackKey) {
  after(4);
  ASSERT_TRUE(play.waitFor([&] { return view->tray.button(kCake)->opacity() == 255; }, 5));
  play.wait(2.1);  // both of the kitchen HUD's keys are on by now
  play.tap(kToolSlots[kCake]);
  ASSERT_NE(cake(), nullptr);
  // The back key within the corner HUD's first 2 s: no popup opens under the corner.
  play.back();
  EXPECT_FALSE(Eating_setting->isExitPopupOpen());
  EXPECT_FALSE(isKeyBack);
  play.wait(1.6);
  EXPECT_EQ(view->plateCake->opacity(), 255);
  // A drag where the plate lies underneath feeds no unbaked cake; tool 5 cannot be pressed.
  dragLayer(kCakeHome, kMouthAt - Vec2{15, 12});
  EXPECT_TRUE(near(view->plateCake->position(), kCakeHome));
  EXPECT_EQ(plays("eat.mp3"), 4u);
  view->tray.button(kJuice)->setOpacity(255);
  play.tap(kToolSlots[kJuice]);
  EXPECT_EQ(view->currentTool, kCake);
  view->tray.button(kJuice)->setOpacity(254);
  // Once the corner's HUD takes the key, its own popup opens, not the kitchen's.
  play.wait(0.5);
  play.back();
  EXPECT_TRUE(Cake_Setting->isExitPopupOpen());
  EXPECT_FALSE(Eating_setting->isExitPopupOpen());
}

// The corner does not swallow touches: the kitchen still writes its log line for each touch
// end, the tap that opened the corner included, and the corner writes its own.
TEST_F(FeedingTest, KitchenUnderTheCakeCornerStillLogsEachTouch) {
  after(4);
  ASSERT_TRUE(play.waitFor([&] { return view->tray.button(kCake)->opacity() == 255; }, 5));
  play.wait(0.5);
  const int before = int(logs.size());
  ASSERT_GT(before, 0);
  const int next = std::stoi(logs.back()) + 1;
  play.tap(kToolSlots[kCake]);
  ASSERT_NE(cake(), nullptr);
  auto line = [](int n, Vec2 p) {
    char s[64];
    std::snprintf(s, sizeof s, "%d=Vec2(%.0f,%.0f);", n, double(p.x), double(p.y));
    return std::string(s);
  };
  ASSERT_EQ(int(logs.size()), before + 1);
  EXPECT_EQ(logs.back(), line(next, kToolSlots[kCake]));
  play.tap({300, 500});
  ASSERT_EQ(int(logs.size()), before + 3);
  std::vector<std::string> last(logs.end() - 2, logs.end());
  std::sort(last.begin(), last.end());
  std::vector<std::string> want = {line(1, {300, 500}), line(next + 1, {300, 500})};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(last, want);
}

TEST_F(FeedingTest, CakeCornerGoesOnceTheCakeIsSetDownAndThePlateCanThenBeFed) {
  after(9);
  EXPECT_EQ(cake(), nullptr);
  EXPECT_EQ(Cake_Setting, nullptr);
  EXPECT_EQ(Cake_Hint, nullptr);
  dragLayer(kCakeHome, kMouthAt - Vec2{15, 12});
  EXPECT_EQ(plays("eat.mp3"), 5u);
  EXPECT_EQ(view->plateCake->opacity(), 254);
  play.wait(1);
  EXPECT_EQ(view->tray.button(kJuice)->opacity(), 255);
  EXPECT_GT(view->tray.badge(kCake)->scaleX(), 0);
}

// The corner's HUD leaving with its popup open and its switch-on pending leaves the game usable.
TEST_F(FeedingTest, CornerHudLeavingWithItsPopupOpenLeavesTheGameUsable) {
  after(8);
  ASSERT_NE(cake(), nullptr);
  dragLayer(kTrayInOvenAt, kCakeStandAt);
  ASSERT_TRUE(near(cake()->cakeTray->position(), kTrayAt));
  // The corner goes 1 s after the tray is set down: its popup is open by then, and a home
  // press just before leaves the delivery switched off for 0.3 s.
  play.back();
  EXPECT_TRUE(Cake_Setting->isExitPopupOpen());
  play.wait(0.8);
  Cake_Setting->levelAction();
  EXPECT_FALSE(Director::get().events().isEnabled());
  EXPECT_TRUE(isKeyBack);
  ASSERT_TRUE(play.waitFor([&] { return cake() == nullptr; }, 0.25));
  EXPECT_TRUE(Director::get().events().isEnabled());
  EXPECT_FALSE(isKeyBack);
  play.back();
  EXPECT_TRUE(Eating_setting->isExitPopupOpen());
}

TEST_F(FeedingTest, IngredientsPourInTurnAndOneLetGoOffTheBowlComesBack) {
  after(4);
  ASSERT_TRUE(play.waitFor([&] { return view->tray.button(kCake)->opacity() == 255; }, 5));
  play.tap(kToolSlots[kCake]);
  CakeView* c = cake();
  ASSERT_NE(c, nullptr);
  // Ingredient 2 waits for ingredient 1.
  dragLayer(kIngredientAt[2], kMixingBowlAt);
  EXPECT_EQ(plays("pouring_salt.mp3"), 1u);  // only the food pack's
  // Ingredient 1 let go (or its touch taken away) short of the bowl comes back.
  for (bool cancelled : {false, true}) {
    play.down(kIngredientAt[1]);
    play.frame();
    play.move({700, 200});
    play.frame();
    EXPECT_FALSE(c->ingredients[1]->isVisible());
    if (cancelled)
      play.cancel({700, 200});
    else
      play.up({700, 200});
    play.frame();
    EXPECT_TRUE(c->ingredients[1]->isVisible());
    EXPECT_FALSE(c->pouringIngredients[1]->isVisible());
  }
  dragLayer(kIngredientAt[1], kMixingBowlAt);
  EXPECT_EQ(plays("pour_cakemix.mp3"), 1u);
  EXPECT_TRUE(c->streams[1]->isActive());
  play.wait(4);
  EXPECT_EQ(c->ingredients[2]->opacity(), 255);
  EXPECT_FLOAT_EQ(c->cakeMix->scaleX(), 1);
}

TEST_F(FeedingTest, WhiskingWorksOnlyInTheBowlWithAThrottledSoundAndOnlyOnce) {
  after(5);
  CakeView* c = cake();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(play.waitFor([&] { return near(c->mixer->position(), kMixerAt, 0.01f); }, 3));
  // Outside the bowl nothing changes.
  play.down(kMixerAt);
  play.frame();
  for (int i = 0; i < 30; ++i) {
    play.move({800 + float(i % 5) * 10, 500});
    play.frame();
  }
  EXPECT_EQ(c->cakeMix->opacity(), 255);
  EXPECT_EQ(plays("mixing.mp3"), 0u);
  // In the bowl: one move in every four for 7 s, so the mix lasts; the sound at most every 2.09 s.
  Vec2 over = kMixingBowlAt - kMixerTipOffset;
  int moves = 0;
  double start = now();
  for (int i = 0; i < 7 * 60; ++i) {
    if (i % 4 == 0) {
      play.move(over + Vec2{float(i % 8), 0});
      ++moves;
    }
    play.frame();
  }
  EXPECT_EQ(c->cakeMix->opacity(), 255 - 2 * moves);
  EXPECT_EQ(c->cakeBatter->opacity(), 2 * moves);
  EXPECT_EQ(c->cakeWater2->opacity(), c->cakeWater->opacity() - 2);
  EXPECT_EQ(plays("mixing.mp3"), size_t((now() - start) / kMixingThrottle) + 1);
  // The batter is ready at the 122nd qualifying move.
  while (moves < 121) {
    play.move(over + Vec2{float(moves % 8), 0});
    ++moves;
  }
  EXPECT_GT(c->cakeMix->opacity(), 0);
  play.move(over);
  EXPECT_EQ(c->cakeMix->opacity(), 0);
  EXPECT_EQ(c->cakeBatter->opacity(), 255);
  EXPECT_EQ(c->mixer->opacity(), 254);
  play.up(over);
  play.frame();
  // A second stir after the batter is ready does nothing.
  play.wait(1.2);
  dragLayer(c->mixer->position(), over);
  EXPECT_EQ(c->cakeMix->opacity(), 0);
  EXPECT_EQ(c->cakeBatter->opacity(), 255);
}

TEST_F(FeedingTest, OvenDoorLightAndTrayEachActOnlyInTheirPhase) {
  after(7);
  CakeView* c = cake();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(play.waitFor([&] { return c->ovenDoor->opacity() == 255; }, 8));
  // Before baking the tray does not go onto the stand: it comes back beside the oven.
  tapCentre(c->ovenDoor);
  EXPECT_EQ(c->ovenDoor->file(), "EV_Cake_OvenDor2.png");
  // Tapping the open door does nothing until the tray is inside.
  tapCentre(c->ovenDoor);
  EXPECT_EQ(c->ovenDoor->file(), "EV_Cake_OvenDor2.png");
  EXPECT_EQ(c->ovenDoor->tag(), kNoTag);
  dragLayer(kTrayAt, kCakeStandAt + Vec2{0, 40});
  EXPECT_TRUE(near(c->cakeTray->position(), kTrayAt));
  dragLayer(kTrayAt, kOvenSlotAt);
  EXPECT_TRUE(near(c->cakeTray->position(), kTrayInOvenAt));
  EXPECT_EQ(c->ovenDoor->tag(), kTrayInside);
  // The tray in the oven cannot be taken out before baking.
  dragLayer(kTrayInOvenAt, kCakeStandAt);
  EXPECT_TRUE(near(c->cakeTray->position(), kTrayInOvenAt));
  tapCentre(c->ovenDoor);
  EXPECT_EQ(c->ovenDoor->tag(), kClosedBaking);
  // The light starts baking; tapped again while the bar fills it does nothing.
  tapCentre(c->ovenLight);
  EXPECT_EQ(c->ovenLight->file(), "EV_Cake_OvenLight1.png");
  play.wait(4);
  tapCentre(c->ovenLight);
  tapCentre(c->ovenDoor);
  EXPECT_EQ(c->ovenLight->tag(), kNoTag);
  EXPECT_EQ(c->ovenDoor->tag(), kClosedBaking);
  // The cake has faded in by 6.2 s, the bar is full at 8.2 s.
  play.wait(2.3);
  EXPECT_EQ(c->bakedCake->opacity(), 255);
  EXPECT_LT(c->bakeBar->percentage(), 100);
  play.wait(2);
  EXPECT_EQ(c->bakeBar->percentage(), 100);
  EXPECT_EQ(c->ovenLight->tag(), kBakedLightOn);
  tapCentre(c->ovenDoor);
  EXPECT_EQ(c->ovenDoor->tag(), kClosedBaking);
  tapCentre(c->ovenLight);
  EXPECT_EQ(c->ovenLight->file(), "EV_Cake_OvenLight2.png");
  EXPECT_EQ(c->ovenDoor->tag(), kBakedWaiting);
  tapCentre(c->ovenDoor);
  EXPECT_TRUE(c->baked);
  // After baking the tray goes back into the oven when let go anywhere but the stand.
  dragLayer(kTrayInOvenAt, {400, 500});
  EXPECT_TRUE(near(c->cakeTray->position(), kTrayInOvenAt));
  EXPECT_EQ(c->cakeTray->localZOrder(), 1);
  dragLayer(kTrayInOvenAt, kCakeStandAt);
  EXPECT_TRUE(near(c->cakeTray->position(), kTrayAt));
}

// --- The juice and the end ----------------------------------------------------------------

TEST_F(FeedingTest, CompletesFiveAndAHalfSecondsAfterTheGlassReachesTheMouthWhateverIsTouched) {
  after(10);
  choose(kJuice, 3);
  play.wait(0.1);
  // The juice's done press hides the button with its panel; a later press finishes nothing.
  EXPECT_FALSE(view->doneButton->isVisible());
  EXPECT_EQ(view->juiceGlass->opacity(), 255);
  view->juiceGlass->setOpacity(254);
  view->panelDone();
  EXPECT_EQ(view->juiceGlass->opacity(), 254);
  view->juiceGlass->setOpacity(255);
  EXPECT_EQ(view->juiceLevel->sprite()->file(), "EV_JuiceLiq3.png");
  double reached = -1;
  play.down(kJuiceGlassHome);
  play.frame();
  for (int i = 1; i <= 20 && reached < 0; ++i) {
    play.move(kJuiceGlassHome + (kMouthAt - kJuiceGlassHome) * (float(i) / 20));
    if (view->juiceGlass->opacity() == 0) reached = now();
    play.frame();
  }
  play.up(kMouthAt);
  play.frame();
  ASSERT_GE(reached, 0);
  EXPECT_EQ(view->juiceGlass->opacity(), 0);
  EXPECT_EQ(view->juiceLayer->scaleX(), 1);
  double completeAt = -1;
  struct Watch : DirectorObserver {
    double* at;
    void gameEvent(const std::string& n, const std::string&) override {
      if (n == "complete") *at = Director::get().time();
    }
  } watch;
  watch.at = &completeAt;
  Director::get().addObserver(&watch);
  for (int i = 0; i < 40; ++i) {
    Vec2 p{float(100 + (i * 97) % 1000), float(50 + (i * 61) % 400)};
    play.tap(p);
    dragLayer(p, kMouthAt, 3);
  }
  play.waitFor([&] { return now() > reached + 6; }, 10);
  Director::get().removeObserver(&watch);
  EXPECT_NEAR(completeAt, reached + kJuiceToComplete, 1.5 / 60);
  EXPECT_EQ(gameEvents.count("complete"), 1u);
  EXPECT_EQ(view->juiceLevel->percentage(), 0);
  EXPECT_EQ(view->juiceLayer->scaleX(), 0);
}

}  // namespace
