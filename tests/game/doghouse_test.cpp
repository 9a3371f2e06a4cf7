// The dog house (level 5): a play-through from level select to level 6 by touches only, and the
// rules a child can break on the way: the order of the tools, the rubbish, the pipe, the towel,
// the repair spots and the decoration panel.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "activities/doghouse/doghouse_play.h"
#include "activities/doghouse/doghouse_view.h"
#include "app/globals.h"
#include "engine/core/sprite.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/levels.h"
#include "game_test_support.h"
#include "kit/hand_indication.h"
#include "screens/level_screen.h"

using namespace eng;
using namespace doghouse;

namespace {

// Steps the director and notes the order in which the ticks of the eight steps appear.
class WatchingContext : public DirectPlayContext {
 public:
  void frame() override {
    DirectPlayContext::frame();
    DogHouseView* v = current();
    if (!v) return;
    for (int k = 1; k <= kStepCount; ++k)
      if (v->tray.badge(k)->scaleX() > 0 &&
          std::find(order.begin(), order.end(), k) == order.end()) {
        order.push_back(k);
        // The badge starts growing in the frame after the step's end.
        finishedAt[size_t(k)] = Director::get().time() - 1.0 / 60.0;
      }
  }
  static DogHouseView* current() {
    Scene* s = Director::get().activeScene();
    if (!s || s->children().empty()) return nullptr;
    return dynamic_cast<DogHouseView*>(s->children()[0].get());
  }
  std::vector<int> order;
  std::array<double, kStepCount + 1> finishedAt{};
};

class DogHouseTest : public game::test::GameTest {
 protected:
  // Enters level 5 the way the level order does and lets the scene start.
  DogHouseView* enter() {
    whichLevel = 5;
    Scene* scene = game::levels()[5].create();
    auto* view = dynamic_cast<DogHouseView*>(scene->children()[0].get());
    run(scene);
    return view;
  }
  // Enters and plays steps 1 to last through the play script.
  DogHouseView* after(int last) {
    DogHouseView* v = enter();
    if (last > 0) {
      bool ok = playDogHouseSteps(play, 1, last);
      EXPECT_TRUE(ok) << "stuck at " << play.lastNote();
    }
    return v;
  }
  double now() const { return Director::get().time(); }
  static const kit::StepRouter* stepsOf(DogHouseView* v) {
    return static_cast<kit::Activity*>(v)->steps();
  }
  static bool near(Vec2 a, Vec2 b, float eps = 0.5f) { return a.distance(b) <= eps; }
  static float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return p.distance(a + ab * t);
  }
  // The arrow bobs in place above the point it marks.
  static bool arrowAt(Vec2 p, float rotation) {
    Sprite* a = DH_Hint->arrow();
    Vec2 at = a->position();
    return std::abs(at.x - p.x) < 0.5f && at.y >= p.y - 0.5f && at.y <= p.y + 5.5f &&
           a->rotation() == rotation && a->opacity() > 0;
  }
  // The arrow at the slot of step k's button.
  static bool arrowAtSlotOf(int k) { return arrowAt({slotOf(k).x - 70, slotOf(k).y}, -90); }
  static bool arrowHidden() { return DH_Hint->arrow()->position() == Hand_Indication::kOffScreen; }
  // A tap on tool button k's slot.
  void tapSlotOf(int k) { play.tap(slotOf(k)); }
  // Waits until the step's button is usable and has arrived in its slot.
  void waitUsable(DogHouseView* v, int k) {
    ASSERT_TRUE(play.waitFor(
        [&] {
          Sprite* b = v->tray.button(k);
          return b->opacity() == kEnabled && near(b->position(), slotOf(k), 0.01f) &&
                 b->numberOfRunningActions() == 0;
        },
        5));
  }
  // Where thumbnail j of the open list shows (layer coordinates).
  static Vec2 thumbAt(DogHouseView* v, int list, int j) {
    Button* t = v->itemThumbs[size_t(list)][size_t(j)];
    Size s = t->contentSize();
    return v->toLocal(t->toWorld({s.width / 2, s.height / 2}));
  }
  static Vec2 panelDoneAt(DogHouseView* v) {
    Button* b = v->panelDoneButton;
    Size s = b->contentSize();
    return v->toLocal(b->toWorld({s.width / 2, s.height / 2}));
  }
  // Opens the list of step k (its button must be usable) and lets it scroll to its top.
  void openList(DogHouseView* v, int k) {
    waitUsable(v, k);
    tapSlotOf(k);
    play.wait(1.8);
  }

  WatchingContext play;
};

// --- The whole dog house ----------------------------------------------------------------------

TEST_F(DogHouseTest, PlaysFromLevelSelectToThePlayActivityByTouchesOnly) {
  whichLevel = 5;
  auto* scene = LevelScreen::createScene();
  auto* ls = static_cast<LevelScreen*>(scene->children()[0].get());
  run(scene);
  play.wait(2.6);
  Button* card = ls->playButtons[5];
  Size cs = card->contentSize();
  play.tap(PlayContext::worldToLayer(card->toWorld({cs.width / 2, cs.height / 2})));
  ASSERT_TRUE(play.waitForScene("DogHouseView", 5));

  ASSERT_TRUE(playDogHouse(play)) << "stuck at " << play.lastNote();
  play.wait(1.2);
  auto done = play.whereIs("NextBtn.png");
  ASSERT_TRUE(done);
  play.tap(*done);
  const std::string next = game::levels()[6].sceneName;
  ASSERT_TRUE(
      play.waitFor([&] { return !Director::get().inTransition() && play.sceneName() == next; }, 5));
  EXPECT_EQ(whichLevel, 6);

  EXPECT_EQ(play.order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Level 5 completed once; the placeholder of level 6 may report its own.
  EXPECT_EQ(std::count(gameEvents.events.begin(), gameEvents.events.end(),
                       std::pair<std::string, std::string>("complete", "5")),
            1);
  // What the child heard on the way: the bin, the water, the needle, the bursts and the final
  // fanfare; the water was turned off again.
  EXPECT_GE(audio->countPlays("Shower.mp3"), 1u);
  EXPECT_EQ(audio->countPlays("NiddleSound.mp3"), 4u);
  EXPECT_EQ(audio->countPlays("LC_S2.mp3"), 1u);
  EXPECT_TRUE(audio->playingLoops().empty());
}

// On screens of other shapes the layer is fitted; the same touches in layer points finish it.
TEST_F(DogHouseTest, PlaysThroughOnWideAndSquareScreens) {
  onOtherWindowShapes([&] {
    size_t completes = gameEvents.count("complete");
    enter();
    EXPECT_TRUE(playDogHouse(play)) << "stuck at " << play.lastNote();
    EXPECT_EQ(gameEvents.count("complete"), completes + 1);
  });
}

// --- Tool buttons -----------------------------------------------------------------------------

// The first three buttons arrive in turn with the arrow on the first; only the usable one
// reacts, and a spent one never again.
TEST_F(DogHouseTest, OnlyTheUsableButtonReacts) {
  DogHouseView* v = enter();
  play.waitFor([&] { return now() >= 1.6 + 0.05; }, 3);
  EXPECT_TRUE(near(v->tray.button(1)->position(), slotOf(1), 0.01f));
  EXPECT_TRUE(arrowAtSlotOf(1));
  play.wait(0.7);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(near(v->tray.button(k)->position(), slotOf(k)));
  EXPECT_EQ(audio->countPlays("Tool Entry & Exit 1.mp3"), 3u);

  // Buttons 2 and 3 wait.
  tapSlotOf(2);
  tapSlotOf(3);
  play.wait(1.0);
  EXPECT_EQ(v->tray.button(2)->file(), kLook.button);
  EXPECT_TRUE(near(v->pipe->position(), kToolRest[kPipe] + Vec2(kToolParkDx, 0)));
  EXPECT_TRUE(near(v->towel->position(), kToolRest[kTowel] + Vec2(kToolParkDx, 0)));

  // Button 1 brings the dustbin; a second tap brings nothing more.
  tapSlotOf(1);
  EXPECT_EQ(v->tray.button(1)->file(), kLook.pressed);
  EXPECT_FALSE(v->tray.icon(1)->isVisible());
  EXPECT_TRUE(arrowHidden());
  play.wait(1.3);
  EXPECT_TRUE(near(v->dustbinBack->position(), kDustbinAt, 0.01f));
  EXPECT_EQ(DH_Hint->hand()->opacity(), 255) << "the hand shows the way from rubbish to bin";
  size_t taps = audio->countPlays("Tap Button New.mp3");
  tapSlotOf(1);
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), taps);
  EXPECT_EQ(v->dustbinBack->numberOfRunningActions(), 0u);
}

// A tool button makes no tap sound of its own: button 1 brings the bin in silence until it
// lands, and a list's button opens its list silently, the first time and again.
TEST_F(DogHouseTest, ToolButtonsPlayNoTapSound) {
  DogHouseView* v = enter();
  waitUsable(v, 1);
  size_t taps = audio->countPlays("Tap Button New.mp3");
  tapSlotOf(1);
  EXPECT_EQ(v->tray.button(1)->opacity(), kWaiting);
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), taps);
  TearDown();
  SetUp();
  v = after(4);
  for (int k : {5, 5}) {
    openList(v, k);
    EXPECT_GT(v->itemPanel->scaleY(), 0.0f);
    EXPECT_EQ(v->tray.button(k)->opacity(), kEnabled);
  }
  taps = audio->countPlays("Tap Button New.mp3");
  tapSlotOf(5);
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), taps);
  play.tap(panelDoneAt(v));
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), taps + 1) << "the panel done button taps";
}

// The arrow always points 70 points left of the next usable button's slot, rotated -90; after
// step 3 and step 6 the spent group shrinks away while the next slides in, 0.3 s apart.
TEST_F(DogHouseTest, ArrowFollowsTheNextButtonAndGroupsChange) {
  DogHouseView* v = enter();
  for (int step = 1; step <= 7; ++step) {
    SCOPED_TRACE("after step " + std::to_string(step));
    ASSERT_TRUE(playDogHouseSteps(play, step, step)) << play.lastNote();
    double ended = play.finishedAt[size_t(step)];
    int next = step + 1;
    if (step == 3 || step == 6) {
      play.wait(0.9);
      for (int k = step - 2; k <= step; ++k) EXPECT_EQ(v->tray.button(k)->scaleX(), 0.0f) << k;
      // The next group's buttons land 1.6 s, 1.9 s (and 2.2 s) after the step's end, the arrow
      // with the first.
      for (int k = next; k <= std::min(next + 2, kStepCount); ++k) {
        double lands = ended + 1.0 + 0.3 * (k - next) + 0.6;
        play.waitFor([&] { return now() >= lands - 0.05; }, 3);
        EXPECT_FALSE(near(v->tray.button(k)->position(), slotOf(k), 0.01f)) << k;
        play.waitFor([&] { return now() >= lands + 0.03; }, 1);
        EXPECT_TRUE(near(v->tray.button(k)->position(), slotOf(k), 0.01f)) << k;
      }
    }
    EXPECT_TRUE(arrowAtSlotOf(next));
    for (int k = 1; k <= kStepCount; ++k)
      EXPECT_EQ(v->tray.button(k)->opacity(), k == next ? kEnabled : kWaiting) << k;
  }
}

// --- Rubbish ----------------------------------------------------------------------------------

// Before the bin has come, a piece can be carried about; let go, it goes home with the z-order
// of its number. A cancelled touch lets go alike.
TEST_F(DogHouseTest, RubbishBeforeTheBinGoesHome) {
  for (bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "lifted");
    SetUp();
    DogHouseView* v = enter();
    play.wait(0.5);
    for (int t : {2, 4}) {
      Vec2 home = kRubbishHomes[size_t(t)];
      play.dragTo(home, {300, 400}, 0.3);
      EXPECT_TRUE(v->rubbishHeld);
      EXPECT_EQ(v->rubbish[size_t(t)]->localZOrder(), kHeldRubbishZ);
      EXPECT_TRUE(near(v->rubbish[size_t(t)]->position(), {300, 400}));
      if (cancelled)
        play.cancel({300, 400});
      else
        play.up({300, 400});
      play.frame();
      EXPECT_FALSE(v->rubbishHeld);
      EXPECT_TRUE(near(v->rubbish[size_t(t)]->position(), home));
      EXPECT_EQ(v->rubbish[size_t(t)]->localZOrder(), t);
      EXPECT_EQ(v->rubbish[size_t(t)]->opacity(), kEnabled);
    }
    EXPECT_EQ(v->stepCount(), 0);
    TearDown();
  }
}

// A piece is thrown the moment its box meets the bin, though the finger keeps moving; the hand
// then glides from the next piece still lying, in order 1..5.
TEST_F(DogHouseTest, ThrowWhileTheFingerKeepsMoving) {
  DogHouseView* v = enter();
  waitUsable(v, 1);
  tapSlotOf(1);
  play.wait(1.4);
  // Piece 1 first, then piece 3 (piece 2 stays): the hint starts from piece 2.
  for (int t : {1, 3}) {
    SCOPED_TRACE(t);
    play.dragTo(kRubbishHomes[size_t(t)], kDustbinAt, 0.5);
    EXPECT_FALSE(v->rubbishHeld);
    EXPECT_EQ(v->rubbish[size_t(t)]->opacity(), kWaiting);
    EXPECT_EQ(v->rubbish[size_t(t)]->localZOrder(), 0);
    play.moveTo(kDustbinAt, {600, 500}, 0.3);
    play.up({600, 500});
    play.frame();
    EXPECT_LT(v->rubbish[size_t(t)]->position().distance(kThrowAt), 130.0f);
  }
  EXPECT_EQ(v->stepCount(), 2);
  // The hand glides from piece 2 (the first still lying) towards the bin.
  Sprite* hand = DH_Hint->hand();
  EXPECT_EQ(hand->opacity(), 255);
  EXPECT_LT(distanceToSegment(hand->position(), kRubbishHomes[2], kRubbishHintTo), 1.0f);
  // A thrown piece cannot be picked up again.
  play.wait(2.0);
  EXPECT_EQ(v->rubbish[1]->scaleX(), 0.0f);
  play.down(kThrowAt);
  play.frame();
  EXPECT_FALSE(v->rubbishHeld);
  play.up(kThrowAt);
  // It sits between the bin's back and front pictures.
  auto drawIndex = [&](Node* n) {
    auto& kids = v->sortedChildren();
    return std::find_if(kids.begin(), kids.end(),
                        [n](const Ptr<Node>& c) { return c.get() == n; }) -
           kids.begin();
  };
  EXPECT_GT(drawIndex(v->rubbish[1]), drawIndex(v->dustbinBack));
  EXPECT_LT(drawIndex(v->rubbish[1]), drawIndex(v->dustbinFront));
}

// --- Washing and wiping -----------------------------------------------------------------------

// One move of the pipe lowers every spot its water box meets; the splashes fade in only once.
// A cancelled touch stops the water as lifting the finger does.
TEST_F(DogHouseTest, OneWashLowersSeveralSpotsAndTheWaterStopsOnCancel) {
  DogHouseView* v = after(1);
  waitUsable(v, 2);
  tapSlotOf(2);
  play.wait(1.2);
  Vec2 grip = kToolRest[kPipe] + Vec2(500, 60);  // the nozzle
  play.down(grip);
  play.frame();
  ASSERT_TRUE(v->pipeHeld);
  ASSERT_EQ(audio->playingLoops().size(), 1u);
  // Spots 1 (518, 293) and 5 (434, 315) under one water box 160 wide, spot 2 (533, 195) not.
  Vec2 finger = Vec2(476, 330) - kWaterFromFinger;
  play.move(finger);
  play.frame();
  EXPECT_EQ(v->dirtSpots[1]->opacity(), 251);
  EXPECT_EQ(v->dirtSpots[5]->opacity(), 251);
  EXPECT_EQ(v->dirtSpots[2]->opacity(), 255);
  EXPECT_TRUE(v->splashesShown);
  size_t splashActions = v->splashes[1]->numberOfRunningActions();
  EXPECT_EQ(splashActions, 2u) << "the drip and the fade-in";
  play.move(finger + Vec2(1, 0));
  play.frame();
  EXPECT_EQ(v->dirtSpots[1]->opacity(), 247);
  EXPECT_EQ(v->splashes[1]->numberOfRunningActions(), splashActions);
  // The arrow marks the first spot not yet washed.
  EXPECT_TRUE(arrowAt(kDirtSpots[1], 0));
  play.cancel(finger);
  play.frame();
  EXPECT_FALSE(v->pipeHeld);
  EXPECT_TRUE(audio->playingLoops().empty());
  EXPECT_FALSE(v->water->isActive());
  EXPECT_TRUE(near(v->pipe->position(), kToolRest[kPipe]));
}

// ShowHint(1) and ShowHint(2) skip the spots already washed (80) or wiped (0), and show nothing
// once every spot is done.
TEST_F(DogHouseTest, HintsSkipFinishedSpots) {
  DogHouseView* v = enter();
  play.wait(2.5);
  struct Case {
    int hint;
    std::array<int, kDirtCount + 1> opacity;
    int arrowSpot;  // 0: the arrow stays hidden
  };
  const Case cases[] = {
      {1, {0, 80, 80, 255, 255, 255, 255}, 3}, {1, {0, 80, 80, 80, 80, 80, 100}, 6},
      {1, {0, 80, 80, 80, 80, 80, 80}, 0},     {2, {0, 0, 80, 0, 0, 0, 0}, 2},
      {2, {0, 0, 0, 0, 0, 12, 0}, 5},          {2, {0, 0, 0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint * 10 + c.arrowSpot);
    DH_Hint->HideArrow();
    for (int d = 1; d <= kDirtCount; ++d)
      v->dirtSpots[size_t(d)]->setOpacity(uint8_t(c.opacity[size_t(d)]));
    v->ShowHint(c.hint);
    play.wait(0.2);
    if (c.arrowSpot)
      EXPECT_TRUE(arrowAt(kDirtSpots[size_t(c.arrowSpot)], 0));
    else
      EXPECT_TRUE(arrowHidden());
  }
}

// A dirty spot is washed after 44 moves of the pipe (down to 80, a faint stain) and wiped after
// 18 moves of the towel (down to 0), which then never lowers it further.
TEST_F(DogHouseTest, MovesToWashAndToWipeASpot) {
  struct Case {
    int step;
    Vec2 grip;  // where the tool is taken at rest
    Vec2 fromFinger;
    int moves, floor;
  };
  const Case cases[] = {
      {kWash, kToolRest[kPipe] + Vec2(500, 60), kWaterFromFinger, 44, kWashed},
      {kWipe, kToolRest[kTowel], {0, 0}, 18, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    SetUp();
    DogHouseView* v = after(c.step - 1);
    waitUsable(v, c.step);
    tapSlotOf(c.step);
    play.wait(1.2);
    play.down(c.grip);
    play.frame();
    // Spot 3 alone under the tool's box.
    Vec2 finger = kDirtSpots[3] - c.fromFinger;
    int moves = 0;
    while (v->dirtSpots[3]->opacity() > c.floor && moves < 100) {
      play.move(finger + Vec2(float(moves % 2), 0));
      play.frame();
      ++moves;
    }
    EXPECT_EQ(moves, c.moves);
    play.move(finger);
    play.frame();
    EXPECT_EQ(v->dirtSpots[3]->opacity(), c.floor);
    EXPECT_EQ(v->stepCount(), 1);
    for (int d : {1, 2, 4, 5, 6})
      EXPECT_EQ(v->dirtSpots[size_t(d)]->opacity(), c.step == kWash ? 255 : kWashed) << d;
    TearDown();
  }
}

// --- Repair -----------------------------------------------------------------------------------

// The repair tool on spot 2 first does nothing; on spot 1 it settles and works, spot 2 wakes a
// second later, and the picked-up tool brings the arrow back to spot 1 until it reaches spot 2.
TEST_F(DogHouseTest, RepairSpotsInOrder) {
  DogHouseView* v = after(3);
  waitUsable(v, 4);
  tapSlotOf(4);
  play.wait(1.2);
  Vec2 rest = kToolRest[kRepairTool];
  auto fingerFor = [](int spot) { return kRepairSpots[size_t(spot)] - kRepairTipFromFinger; };

  play.dragTo(rest, fingerFor(2), 0.4);
  EXPECT_TRUE(v->tool3Held);
  EXPECT_EQ(v->stepCount(), 0);
  play.up(fingerFor(2));
  play.frame();
  EXPECT_TRUE(near(v->tool3->position(), rest));

  play.dragTo(rest, fingerFor(1), 0.4);
  EXPECT_FALSE(v->tool3Held);
  EXPECT_TRUE(near(v->tool3->position(), kRepairToolOnSpot[1]));
  EXPECT_EQ(v->tool3Spots[1]->opacity(), kWaiting);
  EXPECT_TRUE(arrowAt(kRepairSpots[2], 0));
  play.up(fingerFor(1));
  play.frame();
  EXPECT_TRUE(near(v->tool3->position(), kRepairToolOnSpot[1])) << "it stays where it works";
  play.wait(0.8);
  EXPECT_EQ(v->tool3Spots[2]->opacity(), kWaiting);
  play.wait(0.4);
  EXPECT_EQ(v->tool3Spots[2]->opacity(), kEnabled);
  EXPECT_EQ(v->houseVel->file(), "DH_HouseVel2.png");

  play.down(kRepairToolOnSpot[1]);
  play.frame();
  EXPECT_TRUE(v->tool3Held);
  EXPECT_TRUE(arrowAt(kRepairSpots[1], 0));
  play.moveTo(kRepairToolOnSpot[1], fingerFor(2), 0.4);
  EXPECT_TRUE(near(v->tool3->position(), kRepairToolOnSpot[2]));
  play.up(fingerFor(2));
  play.wait(2.2);
  EXPECT_EQ(v->houseVel->file(), "DH_HouseVel3.png");
  EXPECT_GT(v->tray.badge(4)->scaleX(), 0.0f);
  EXPECT_EQ(audio->countPlays("NiddleSound.mp3"), 4u);
  play.wait(1.0);
  EXPECT_LT(v->houseVel->position().y, kHouseVelAt.y - 1000) << "the broken board fell away";
}

// --- Decorations ------------------------------------------------------------------------------

// Choosing twice in a list replaces the picture; a second tap on the list's button reopens it;
// confirming hides the done button and moves on, and a second click changes nothing.
TEST_F(DogHouseTest, ReplacedDecorationAndConfirmOnlyOnce) {
  DogHouseView* v = after(4);
  openList(v, 5);
  play.tap(thumbAt(v, 1, 2));
  play.wait(0.5);
  EXPECT_EQ(v->decorations[1]->file(), "DH_UseItem1_2.png");
  play.tap(thumbAt(v, 1, 4));
  play.wait(0.5);
  EXPECT_EQ(v->decorations[1]->file(), "DH_UseItem1_4.png");
  EXPECT_GT(v->itemThumbs[1][4]->numberOfRunningActions(), 0u);
  EXPECT_EQ(v->itemThumbs[1][2]->numberOfRunningActions(), 0u);
  // The chosen one, tapped again, is ignored: no new flight and no quiet period.
  play.tap(thumbAt(v, 1, 4));
  EXPECT_TRUE(Director::get().events().isEnabled());

  tapSlotOf(5);
  EXPECT_GT(v->itemPanel->numberOfRunningActions(), 0u);
  play.wait(0.5);
  Vec2 done = panelDoneAt(v);
  play.tap(done);
  EXPECT_FALSE(v->panelDoneButton->isVisible());
  EXPECT_EQ(v->itemPanel->scaleY(), 0.0f);
  EXPECT_EQ(v->tray.button(6)->opacity(), kEnabled);
  EXPECT_EQ(v->tray.button(5)->opacity(), kWaiting);
  // The same spot again, and the old list's button again: nothing.
  play.tap(done);
  tapSlotOf(5);
  EXPECT_EQ(v->tray.button(6)->opacity(), kEnabled);
  EXPECT_EQ(v->itemPanel->scaleY(), 0.0f);
}

// A list confirmed without a choice moves on all the same; the last one completes the level
// exactly once.
TEST_F(DogHouseTest, ConfirmWithoutChoiceAndTheLastListCompletesOnce) {
  DogHouseView* v = after(4);
  for (int k = 5; k <= 8; ++k) {
    SCOPED_TRACE(k);
    openList(v, k);
    Vec2 done = panelDoneAt(v);
    play.tap(done);
    play.tap(done);
    EXPECT_GT(v->tray.badge(k)->numberOfRunningActions(), 0u);
  }
  EXPECT_EQ(v->decorations[1]->file(), "DH_UseItem1_0.png");
  EXPECT_FALSE(v->decorations[3]->isVisible());
  play.wait(3.0);
  EXPECT_EQ(gameEvents.count("complete"), 1u);
  EXPECT_EQ(audio->countPlays("LC_S2.mp3"), 1u) << "one level-complete burst";
  for (int k = 1; k <= kStepCount; ++k) EXPECT_EQ(v->tray.button(k)->opacity(), kWaiting);
}

// A decoration in flight lands on the house of the list it was chosen from, even when the
// list changes while it flies.
TEST_F(DogHouseTest, FlyingDecorationKeepsItsList) {
  DogHouseView* v = after(4);
  openList(v, 5);
  play.tap(thumbAt(v, 1, 3));
  // Something else switched delivery back on mid-flight: confirm list 1 and open list 2.
  Director::get().events().setEnabled(true);
  play.tap(panelDoneAt(v));
  play.tap(slotOf(6));
  waitUsable(v, 6);
  play.wait(0.5);
  EXPECT_EQ(v->decorations[1]->file(), "DH_UseItem1_3.png");
  EXPECT_EQ(v->decorations[2]->file(), "DH_UseItem2_0.png");
}

// The collapsed panel takes no touches: neither before the first list nor after a confirm.
TEST_F(DogHouseTest, CollapsedPanelTakesNoTouches) {
  DogHouseView* v = after(4);
  openList(v, 5);
  std::vector<Vec2> spots = {panelDoneAt(v)};
  for (int j = 1; j <= 4; ++j) spots.push_back(thumbAt(v, 1, j));
  play.tap(panelDoneAt(v));
  waitUsable(v, 6);
  for (Vec2 p : spots) play.tap(p);
  play.wait(0.5);
  EXPECT_EQ(v->decorations[1]->file(), "DH_UseItem1_0.png");
  EXPECT_EQ(v->tray.button(6)->opacity(), kEnabled);
  EXPECT_EQ(v->tray.badge(6)->scaleX(), 0.0f);
}

// Leaving the scene while the water runs stops it.
TEST_F(DogHouseTest, LeavingWhileWashingStopsTheWater) {
  DogHouseView* v = after(1);
  waitUsable(v, 2);
  tapSlotOf(2);
  play.wait(1.2);
  play.down(kToolRest[kPipe] + Vec2(500, 60));
  play.frame();
  ASSERT_TRUE(v->pipeHeld);
  ASSERT_FALSE(audio->playingLoops().empty());
  // A second finger on the pipe does not start a second stream.
  play.down(kToolRest[kPipe] + Vec2(480, 60), 1);
  play.frame();
  EXPECT_EQ(audio->playingLoops().size(), 1u);
  Director::get().replaceScene(Scene::create());
  frames(2);
  EXPECT_TRUE(audio->playingLoops().empty());
}

}  // namespace
