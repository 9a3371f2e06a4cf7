// The bath (level 0): a play-through from level select to level 1 by touches only, and the rules
// a child can break on the way.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "activities/bath/bath_play.h"
#include "activities/bath/bath_view.h"
#include "app/globals.h"
#include "engine/core/sprite.h"
#include "engine/render/particles.h"
#include "engine/render/progress_timer.h"
#include "engine/ui/button.h"
#include "game/levels.h"
#include "game_test_support.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"
#include "kit/sprite_factory.h"
#include "screens/level_screen.h"

using namespace eng;
using namespace bath;

namespace {

// The name of step 1..10.
const char* stepName(int step) { return kStepNames[size_t(step - 1)]; }

// Steps the director and, while the bath shows, notes when each of its ten steps is finished
// (from the stage: done badges, dead germs, the puppy out of the tub) and how far the progress
// bar and its star ever went.
class WatchingContext : public DirectPlayContext {
 public:
  void frame() override {
    DirectPlayContext::frame();
    BathView* bath = current();
    if (!bath) return;
    double now = Director::get().time();
    auto mark = [&](int step, bool done) {
      if (done && finishedAt[size_t(step)] < 0) {
        finishedAt[size_t(step)] = now;
        order.push_back(step);
      }
    };
    static constexpr int kBadgeTool[kStepCount + 1] = {0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8};
    for (int step = 1; step <= kStepCount; ++step)
      if (kBadgeTool[step]) mark(step, bath->tray.badge(kBadgeTool[step])->scaleX() > 0);
    mark(4, std::all_of(bath->germButtons.begin() + 1, bath->germButtons.end(),
                        [](Button* g) { return g->opacity() == kWaiting; }));
    mark(8, bath->dryLayer->scaleX() > 0);
    // The step table moves on as the stage shows each step done.
    if (bath->steps.index() != stepIndex) {
      stepIndex = bath->steps.index();
      stepsEntered.emplace_back(bath->steps.name());
    }
    maxPercent = std::max(maxPercent, bath->meter.percent());
    maxStarX = std::max(maxStarX, bath->meter.star()->position().x);
  }
  BathView* current() const {
    Scene* s = Director::get().activeScene();
    if (!s || s->children().empty()) return nullptr;
    return dynamic_cast<BathView*>(s->children()[0].get());
  }

  std::array<double, kStepCount + 1> finishedAt{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<int> order;
  size_t stepIndex = 0;
  std::vector<std::string> stepsEntered;
  float maxPercent = 0, maxStarX = 0;
};

class BathTest : public game::test::GameTest {
 protected:
  // Enters level 0 the way the level order does and lets the bath start.
  BathView* enterBath() {
    whichLevel = 0;
    Scene* scene = game::levels()[0].create();
    auto* view = dynamic_cast<BathView*>(scene->children()[0].get());
    run(scene);
    return view;
  }
  // Enters the bath and plays its steps 1 to last through the play script.
  BathView* bathAfter(int last) {
    BathView* view = enterBath();
    if (last > 0) {
      bool ok = playBathSteps(play, 1, last);
      EXPECT_TRUE(ok) << "stuck at " << play.lastNote();
    }
    return view;
  }

  // Game-time window of effect plays of file.
  size_t playsBetween(const std::string& file, double from, double to) const {
    size_t n = 0;
    for (auto& e : audio->events)
      n += e.kind == AudioEvent::EffectPlay && e.file == file && e.time > from && e.time <= to;
    return n;
  }
  size_t playsStartingBetween(const std::string& prefix, double from, double to) const {
    size_t n = 0;
    for (auto& e : audio->events)
      n += e.kind == AudioEvent::EffectPlay && e.file.starts_with(prefix) && e.time > from &&
           e.time <= to;
    return n;
  }
  bool loopsPlaying() const { return !audio->playingLoops().empty(); }
  static bool near(Vec2 a, Vec2 b, float eps = 0.5f) { return a.distance(b) <= eps; }
  double now() const { return Director::get().time(); }

  // Layer point of a node's centre, through whatever parents it has.
  static Vec2 at(const Node* layer, const Node* n) {
    Size s = n->contentSize();
    return layer->toLocal(n->toWorld({s.width / 2, s.height / 2}));
  }
  // Where toy k shows while the panel is open.
  static Vec2 openPanelToy(int k) { return kToyPanelAt + kPanelToys[size_t(k)] - Vec2(62, 195); }
  // The arrow bobs in place above the point it marks.
  bool arrowAt(Vec2 p) {
    Vec2 a = play.current()->hint()->arrow()->position();
    return std::abs(a.x - p.x) < 0.5f && a.y >= p.y - 0.5f && a.y <= p.y + 5.5f;
  }
  // Tool t's button lands in its slot with the entry sound at t0 + arrival.
  void expectArrival(BathView* v, int t, double t0, double arrival) {
    SCOPED_TRACE("tool " + std::to_string(t));
    Sprite* b = v->tray.button(t);
    play.waitFor([&] { return now() >= t0 + arrival - 0.03; }, 5);
    size_t sounds = audio->countPlays("Tool Entry & Exit 1.mp3");
    play.waitFor([&] { return now() >= t0 + arrival + 0.03; }, 1);
    EXPECT_TRUE(near(b->position(), toolSlot(t), 0.01));
    EXPECT_EQ(audio->countPlays("Tool Entry & Exit 1.mp3"), sounds + 1);
  }
  bool waitEnabled(BathView* v, int t) {
    return play.waitFor([&] { return v->tray.button(t)->opacity() == kEnabled; }, 5);
  }
  // Presses tool t's button once it has arrived; the finger stays down.
  void press(int t) {
    play.down(toolSlot(t));
    play.frame();
  }

  // Plays up to the shower's rinse, takes the shower as its hint starts, follows the hand with
  // the head for one glide, and returns how many of the rinse's bubbles the water reached.
  int followHint(int shower) {
    BathView* v = bathAfter(shower == kFirstShower ? 2 : 6);
    if (!play.waitFor([&] { return v->tray.button(shower)->opacity() == kEnabled; }, 5)) return 0;
    play.wait(1.0);
    play.tap(toolSlot(shower));
    std::vector<Vec2> path;
    for (int i = 0; i < 120; ++i) {
      play.frame();
      path.push_back(v->hint()->hand()->position());
    }
    std::span<Sprite* const> bubbles = shower == kFirstShower
                                           ? std::span<Sprite* const>(v->spongeBubbles)
                                           : std::span<Sprite* const>(v->shampooBubbles);
    // Grab the head and jump to where the hand starts; only the glide itself counts.
    Vec2 head = v->tray.held(shower)->position();
    play.down(head);
    play.frame();
    play.move(path.front());
    play.frame();
    std::vector<int> before;
    for (Sprite* b : bubbles) before.push_back(b ? b->opacity() : 0);
    for (Vec2 p : path) {
      play.move(p);
      play.frame();
    }
    play.up(path.back());
    play.frame();
    int washed = 0;
    for (size_t i = 0; i < bubbles.size(); ++i)
      washed += bubbles[i] && bubbles[i]->opacity() < before[i];
    return washed;
  }

  WatchingContext play;
};

// --- The whole bath ---------------------------------------------------------------------------

TEST_F(BathTest, PlaysFromLevelSelectToLevelOneByTouchesOnly) {
  whichLevel = 0;
  auto* scene = LevelScreen::createScene();
  auto* ls = static_cast<LevelScreen*>(scene->children()[0].get());
  run(scene);
  play.wait(2.6);
  Button* card0 = ls->playButtons[0];
  play.tap(at(ls, card0));
  ASSERT_TRUE(play.waitForScene("BathView", 5));
  double entered = now();

  ASSERT_TRUE(playBath(play)) << "stuck at " << play.lastNote();
  // The done button glides into place; the child presses it.
  play.wait(1.2);
  auto done = play.whereIs("NextBtn.png");
  ASSERT_TRUE(done);
  play.tap(*done);
  const std::string next = game::levels()[1].sceneName;
  ASSERT_TRUE(
      play.waitFor([&] { return !Director::get().inTransition() && play.sceneName() == next; }, 5));
  EXPECT_EQ(whichLevel, 1);

  // The ten steps, each once, in order.
  std::vector<int> expected;
  for (int s = 1; s <= kStepCount; ++s) expected.push_back(s);
  EXPECT_EQ(play.order, expected);
  std::vector<std::string> stepNames(kStepNames.begin() + 1, kStepNames.end());
  stepNames.emplace_back("");
  EXPECT_EQ(play.stepsEntered, stepNames);

  // The sounds that mark each step, heard between the end of the step before and its own end
  // (bursts and praise come 0.2 s after a step ends).
  struct Marker {
    int step;
    const char* file;
    size_t atLeast;
  };
  const Marker markers[] = {
      {1, "sponge rub.mp3", 1}, {2, "sponge rub.mp3", 1},     {3, "Spa_shower.mp3", 1},
      {4, "germstap.mp3", 3},   {6, "Drop.mp3", 3},           {6, "sponge rub.mp3", 1},
      {7, "Spa_shower.mp3", 1}, {8, "Tap Button New.mp3", 1}, {9, "towel rub.mp3", 1},
      {10, "Dryer.mp3", 1},
  };
  for (const Marker& m : markers) {
    double from = m.step == 1 ? entered : play.finishedAt[size_t(m.step - 1)];
    EXPECT_GE(playsBetween(m.file, from, play.finishedAt[size_t(m.step)]), m.atLeast)
        << stepName(m.step) << ": " << m.file;
  }
  EXPECT_EQ(playsBetween("germstap.mp3", entered, now()), 3u);
  for (int step : {1, 2, 3, 6, 9, 10}) {
    double end = play.finishedAt[size_t(step)];
    EXPECT_GE(playsStartingBetween("Sparkle_S_", end, end + 0.3), 1u) << stepName(step);
  }
  EXPECT_EQ(playsBetween("LC_S2.mp3", entered, now()), 1u);
  // Every loop the bath started was stopped.
  EXPECT_FALSE(loopsPlaying());

  // Exactly one completion, for level 0, and the scenes in order.
  ASSERT_EQ(gameEvents.count("complete"), 1u);
  for (auto& e : gameEvents.events) {
    if (e.first == "complete") {
      EXPECT_EQ(e.second, "0");
    }
  }
  auto& scenes = gameEvents.scenes;
  auto bathAt = std::find(scenes.begin(), scenes.end(), "BathView");
  ASSERT_NE(bathAt, scenes.end());
  EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "BathView"), 1);
  EXPECT_NE(std::find(bathAt, scenes.end(), play.sceneName()), scenes.end());

  // The bar and its star never ran past their ends, though the last rubs had more contacts
  // than the bar has room for.
  EXPECT_LE(play.maxPercent, 100.0f);
  EXPECT_LE(play.maxStarX, kStarEndX);
}

// On screens of other shapes the layer is fitted; the same touches in layer points finish it.
TEST_F(BathTest, PlaysThroughOnWideAndSquareScreens) {
  onOtherWindowShapes([&] {
    size_t completes = gameEvents.count("complete");
    enterBath();
    EXPECT_TRUE(playBath(play)) << "stuck at " << play.lastNote();
    EXPECT_EQ(gameEvents.count("complete"), completes + 1);
  });
}

// --- The stage on entry ------------------------------------------------------------------------

TEST_F(BathTest, FirstGroupArrivesInTurnWithItsSoundAndTheArrowOnTheSoap) {
  BathView* v = enterBath();
  struct Arrival {
    int tool;
    double at;
  };
  // Until the first slide (0.6 s) starts, every button waits off screen.
  play.waitFor([&] { return now() >= 1.6 - kSlideInTime - 0.03; }, 5);
  for (int t = 1; t <= kToolCount; ++t)
    EXPECT_EQ(v->tray.button(t)->position().x, toolSlot(t).x + kOffScreenDx);
  for (Arrival a : {Arrival{1, 1.6}, Arrival{2, 1.9}, Arrival{3, 2.2}}) {
    expectArrival(v, a.tool, 0, a.at);
    EXPECT_TRUE(arrowAt({966, 382}));
  }
  // Only the soap is enabled; the others are waiting.
  EXPECT_EQ(v->tray.button(1)->opacity(), kEnabled);
  EXPECT_EQ(v->tray.button(2)->opacity(), kWaiting);
  EXPECT_EQ(v->tray.button(3)->opacity(), kWaiting);
}

// --- Soap -------------------------------------------------------------------------------------

// Lifting the finger and having the touch cancelled put the soap back alike.
TEST_F(BathTest, SoapLetGoOffThePuppyGoesBackAndKeepsTheBubbles) {
  for (bool cancelled : {false, true}) {
    SetUp();
    BathView* v = enterBath();
    play.wait(2.3);
    press(kSoap);
    EXPECT_EQ(v->tray.button(kSoap)->file(), "BV_PanelBtn2.png");
    Vec2 onPuppy = at(v, v->soapBubbles[1]);
    play.moveTo(toolSlot(kSoap), onPuppy, 0.2);
    play.moveTo(onPuppy, {150, 560}, 0.3);
    std::vector<uint8_t> before;
    for (size_t i = 1; i < v->soapBubbles.size(); ++i)
      before.push_back(v->soapBubbles[i]->opacity());
    EXPECT_GT(before[0], 0) << "the soap touched bubble 1 on its way";
    if (cancelled)
      play.cancel({150, 560});
    else
      play.up({150, 560});
    play.frame();
    SCOPED_TRACE(cancelled ? "cancelled" : "lifted");
    EXPECT_FALSE((v->tray.state(kSoap) == kit::ToolState::InHand));
    EXPECT_FALSE(v->tray.held(kSoap)->isVisible());
    EXPECT_TRUE(v->tray.icon(kSoap)->isVisible());
    EXPECT_EQ(v->tray.button(kSoap)->file(), "BV_PanelBtn1.png");
    EXPECT_TRUE(arrowAt({966, 382}));
    for (size_t i = 1; i < v->soapBubbles.size(); ++i)
      EXPECT_EQ(v->soapBubbles[i]->opacity(), before[i - 1]);
    // Every release writes one numbered log line.
    EXPECT_EQ(logs.back(), "1=Vec2(150,560);");
    TearDown();
  }
}

// The closed germs popup and the collapsed toy panel lie over the puppy and the tools: nothing
// in them may be hit while they are shut.
TEST_F(BathTest, ClosedPopupAndCollapsedPanelTakeNoTouches) {
  BathView* v = enterBath();
  play.wait(2.3);
  // Taps where the germs and the panel's toys and done button would be.
  for (int g = 1; g <= 3; ++g) play.tap(kGermPositions[size_t(g)]);
  for (int k = 1; k <= 3; ++k) play.tap(openPanelToy(k));
  // The soap rubbed over germ 1's place.
  press(kSoap);
  play.moveTo(toolSlot(kSoap), kGermPositions[1], 0.3);
  play.scrub(kGermPositions[1], 10, 0.5);
  play.up(kGermPositions[1]);
  play.frame();
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(v->germButtons[size_t(g)]->opacity(), kEnabled);
  EXPECT_EQ(audio->countPlays("germstap.mp3"), 0u);
  EXPECT_EQ(v->steps.counter, 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(v->panelToys[size_t(k)]->numberOfRunningActions(), 0u);
  EXPECT_FALSE(v->panelDoneButton->isVisible());
  // The soap press went through the shut popup's shade: it swallows nothing while closed.
  int soaped = 0;
  for (size_t i = 1; i < v->soapBubbles.size(); ++i) soaped += v->soapBubbles[i]->opacity();
  EXPECT_GT(soaped, 0);
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), 1u);
}

// --- Showers ----------------------------------------------------------------------------------

// The head follows the finger up only while the finger is above y 560; lifting or losing the
// touch sends it back and stops the water sound.
TEST_F(BathTest, ShowerHeadHeightRuleAndRelease) {
  BathView* v = bathAfter(2);
  ASSERT_TRUE(waitEnabled(v, kFirstShower));
  press(kFirstShower);
  play.up(toolSlot(kFirstShower));
  play.wait(1.1);
  Sprite* head = v->tray.held(kFirstShower);
  ASSERT_TRUE(near(head->position(), kHeadWorking));
  // The picture is the size the spray is placed by: the water starts under the nozzle, 55
  // below the head's centre.
  EXPECT_EQ(head->contentSize(), kHeadSize);
  ASSERT_EQ(head->children().size(), 1u);
  const Vec2 spray = head->children()[0]->position();
  EXPECT_EQ(spray - Vec2(kHeadSize.width / 2, kHeadSize.height / 2), Vec2(0, -55));
  struct Case {
    float fingerY, headY;
    bool cancel;
  };
  for (Case c : {Case{300, 570, false}, Case{600, 640, false}, Case{600, 640, true}}) {
    SCOPED_TRACE(c.fingerY);
    play.down(kHeadWorking);
    play.frame();
    EXPECT_TRUE(loopsPlaying());
    play.move({480, c.fingerY});
    play.frame();
    EXPECT_EQ(head->position(), Vec2(480, c.headY));
    if (c.cancel)
      play.cancel({480, c.fingerY});
    else
      play.up({480, c.fingerY});
    play.frame();
    EXPECT_EQ(head->position(), kHeadWorking);
    EXPECT_FALSE((v->headInHand == kFirstShower));
    EXPECT_FALSE(loopsPlaying());
  }
  // The first rinse washes only the sponge bubbles: dirt and soap were cleared before it.
  for (size_t k = 1; k < v->dirtSpots.size(); ++k) EXPECT_EQ(v->dirtSpots[k]->opacity(), 0);
  for (size_t k = 1; k < v->soapBubbles.size(); ++k) EXPECT_EQ(v->soapBubbles[k]->opacity(), 0);
}

// Leaving the scene while a loop plays stops it, whichever way the scene goes.
TEST_F(BathTest, LeavingTheSceneStopsTheLoopsItStarted) {
  BathView* v = bathAfter(2);
  ASSERT_TRUE(waitEnabled(v, kFirstShower));
  press(kFirstShower);
  play.up(toolSlot(kFirstShower));
  play.wait(1.1);
  play.down(kHeadWorking);
  play.frame();
  ASSERT_TRUE(loopsPlaying());
  ASSERT_TRUE((v->headInHand == kFirstShower));
  Director::get().replaceScene(Scene::create());
  play.wait(0.1);
  EXPECT_FALSE(loopsPlaying());
}

// A finished shower's head flies off for good: caught on its way out it must not come back, or
// it would stay on the stage and take the second rinse's touches from the second head.
TEST_F(BathTest, SpentShowerHeadCannotBeCaughtOnItsWayOut) {
  BathView* v = bathAfter(3);
  Sprite* head = v->tray.held(kFirstShower);
  ASSERT_GT(head->numberOfRunningActions(), 0u) << "the head is still leaving";
  // The lowest point of the head still on the screen.
  Rect box = head->boundingBox();
  Vec2 p{box.origin.x + box.size.width / 2, box.origin.y + 1};
  ASSERT_LT(p.y, 640.0f);
  play.down(p);
  play.frame();
  EXPECT_FALSE((v->headInHand == kFirstShower));
  EXPECT_FALSE(loopsPlaying());
  play.up(p);
  play.wait(1.0);
  EXPECT_EQ(head->position(), kHeadGone);
}

// --- Germs ------------------------------------------------------------------------------------

TEST_F(BathTest, GermTappedTwiceCountsOnceAndThePopupHandsOverToTheSecondGroup) {
  BathView* v = bathAfter(3);
  play.tap(kSplashTapAt);
  play.wait(0.5);
  ASSERT_EQ(v->germsLayer->scale(), 1.0f);
  EXPECT_EQ(v->germsBlocker->opacity(), 255);
  Vec2 germ1 = kGermPositions[1];
  play.tap(germ1);
  play.tap(germ1);
  EXPECT_EQ(v->steps.counter, 1);
  EXPECT_EQ(audio->countPlays("germstap.mp3"), 1u);
  // The hand moves on to germ 2 (tapping 10 points up and down).
  Vec2 hand = v->hint()->hand()->position();
  EXPECT_NEAR(hand.x, kGermPositions[2].x, 0.5f);
  EXPECT_NEAR(hand.y, kGermPositions[2].y + 5, 5.5f);
  // The shade swallows touches on the stage while the popup is open: the stage logs none.
  size_t lines = logs.size();
  play.tap({100, 100});
  EXPECT_EQ(logs.size(), lines);

  play.tap(kGermPositions[2]);
  play.tap(kGermPositions[3]);
  double third = now();
  EXPECT_EQ(audio->countPlays("germstap.mp3"), 3u);
  play.waitFor([&] { return now() >= third + 0.85; }, 2);
  EXPECT_GT(v->germsLayer->scale(), 0.0f);
  play.waitFor([&] { return now() >= third + 0.95; }, 1);
  EXPECT_EQ(v->germsLayer->scale(), 0.0f);
  EXPECT_EQ(v->germsBlocker->opacity(), 0);
  // The click came one frame before the tap returned.
  double clicked = third - 1.0 / 60;
  play.waitFor([&] { return now() >= clicked + 1.9 - kSlideInTime - 0.03; }, 5);
  for (int t : {kToys, kShampoo, kSecondShower})
    EXPECT_EQ(v->tray.button(t)->position().x, toolSlot(t).x + kOffScreenDx);
  for (auto [tool, arrival] :
       {std::pair{kToys, 1.9}, std::pair{kShampoo, 2.1}, std::pair{kSecondShower, 2.3}})
    expectArrival(v, tool, clicked, arrival);
  EXPECT_EQ(v->tray.button(kToys)->opacity(), kEnabled);
  EXPECT_TRUE(arrowAt({966, 382}));
}

// --- Toys -------------------------------------------------------------------------------------

TEST_F(BathTest, ToyPanelDoneWaitsForAChoiceAndTheLastChoiceWins) {
  BathView* v = bathAfter(4);
  ASSERT_TRUE(waitEnabled(v, kToys));
  press(kToys);
  play.up(toolSlot(kToys));
  play.wait(0.5);
  ASSERT_EQ(v->toyPanel->scaleY(), 1.0f);
  // The done button is hidden until a toy is chosen: its place takes no tap.
  Vec2 donePlace = at(v, v->panelDoneButton);
  play.tap(donePlace);
  EXPECT_EQ(v->toyPanel->scaleY(), 1.0f);
  EXPECT_EQ(v->tray.button(kShampoo)->opacity(), kWaiting);

  play.tap(at(v, v->panelToys[2]));
  play.wait(0.3);
  play.tap(at(v, v->panelToys[3]));
  play.wait(1.2);
  EXPECT_GT(v->panelToys[3]->numberOfRunningActions(), 0u);
  EXPECT_EQ(v->panelToys[2]->numberOfRunningActions(), 0u);
  EXPECT_EQ(v->panelToys[2]->scale(), 1.0f);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_TRUE(v->waterToys[size_t(i)]->isVisible());
    EXPECT_EQ(v->waterToys[size_t(i)]->file(), "BV_ToyDrop3.png");
  }
  // A chosen toy cannot be chosen again while it pulses.
  size_t taps = audio->countPlays("Tap Button New.mp3");
  play.tap(at(v, v->panelToys[3]));
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), taps);

  play.tap(donePlace);
  EXPECT_EQ(v->toyPanel->scaleY(), 0.0f);
  EXPECT_FALSE(v->panelDoneButton->isVisible());
  EXPECT_EQ(v->tray.button(kShampoo)->opacity(), kEnabled);
  EXPECT_TRUE(arrowAt({966, 252}));
  // Nothing in the closed panel can be hit any more.
  taps = audio->countPlays("Tap Button New.mp3");
  play.tap(openPanelToy(1));
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), taps);
  EXPECT_EQ(v->waterToys[1]->file(), "BV_ToyDrop3.png");
}

// --- Shampoo ----------------------------------------------------------------------------------

TEST_F(BathTest, BottleThatNeverTouchesThePuppyGoesBack) {
  BathView* v = bathAfter(5);
  ASSERT_TRUE(waitEnabled(v, kShampoo));
  press(kShampoo);
  play.moveTo(toolSlot(kShampoo), {900, 560}, 0.5);
  play.up({900, 560});
  play.wait(2.5);
  EXPECT_FALSE((v->tray.state(kShampoo) == kit::ToolState::InHand));
  EXPECT_FALSE(v->tray.held(kShampoo)->isVisible());
  EXPECT_TRUE(v->tray.icon(kShampoo)->isVisible());
  EXPECT_EQ(v->tray.button(kShampoo)->opacity(), kEnabled);
  EXPECT_TRUE(arrowAt({966, 252}));
  EXPECT_EQ(v->shampooBlob->scale(), 0.0f);
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(v->shampooDrops[size_t(g)]->scale(), 0.0f);
  EXPECT_EQ(audio->countPlays("Drop.mp3"), 0u);
}

// The shampoo step ends when its 6th bubble fills; the two others jump to full with it.
TEST_F(BathTest, ShampooFinishesAtTheSixthBubble) {
  BathView* v = bathAfter(5);
  ASSERT_TRUE(waitEnabled(v, kShampoo));
  press(kShampoo);
  play.moveTo(toolSlot(kShampoo), {600, 350}, 1.0);
  play.up({600, 350});
  play.wait(2.2);
  ASSERT_EQ(v->shampooBlob->tag(), 1);
  Vec2 blob = at(v, v->shampooBlob);
  play.down(blob);
  play.frame();
  ASSERT_TRUE(v->blobRubActive);
  EXPECT_TRUE(v->meter.back()->isVisible());
  auto full = [&] {
    int n = 0;
    for (size_t k = 1; k < v->shampooBubbles.size(); ++k)
      n += v->shampooBubbles[k]->opacity() == 255;
    return n;
  };
  // Rub bubble by bubble, each at a point of its own that no other bubble covers, so that
  // one bubble fills at a time.
  auto ownPoint = [&](size_t k) {
    Vec2 c = at(v, v->shampooBubbles[k]);
    for (float dy = 0; dy <= 30; dy += 2)
      for (float dx = -30; dx <= 30; dx += 2)
        for (float sy : {1.0f, -1.0f}) {
          Vec2 p = c + Vec2(dx, dy * sy);
          bool alone = true;
          for (size_t j = 1; j < v->shampooBubbles.size(); ++j)
            alone = alone && (j == k || !Object_Touch(v, v->shampooBubbles[j], p));
          if (alone) return p;
        }
    ADD_FAILURE() << "bubble " << k << " has no point of its own";
    return c;
  };
  int fullBefore = 0;
  for (size_t k = 1; k < v->shampooBubbles.size() && v->tray.badge(kShampoo)->scale() == 0; ++k) {
    Vec2 p = ownPoint(k);
    for (int i = 0; i < 60 && v->shampooBubbles[k]->opacity() < 255; ++i) {
      fullBefore = full();
      play.move(p + Vec2(float(i % 2), 0));
      play.frame();
    }
  }
  ASSERT_GT(v->tray.badge(kShampoo)->scale(), 0.0f);
  EXPECT_EQ(fullBefore, 5);
  EXPECT_EQ(full(), 8);
  EXPECT_FALSE(v->blobRubActive);
  EXPECT_LE(v->meter.bar()->percentage(), 100.0f);
  EXPECT_LE(v->meter.star()->position().x, kStarEndX);
  play.up(blob);
}

// --- Out of the tub ---------------------------------------------------------------------------

TEST_F(BathTest, PuppyTappedTooEarlyStaysInTheTub) {
  BathView* v = enterBath();
  play.wait(2.3);
  play.tap({537, 300});
  EXPECT_EQ(v->dryLayer->scale(), 0.0f);
  EXPECT_TRUE(v->puppy->isVisible());

  playBathSteps(play, 1, 7);
  // The second group is still sliding out: the puppy is not ready yet.
  play.tap({537, 300});
  EXPECT_EQ(v->dryLayer->scale(), 0.0f);
  EXPECT_EQ(v->puppy->opacity(), kWaiting);
  play.wait(1.0);
  EXPECT_EQ(v->puppy->opacity(), kEnabled);
  play.tap({537, 300});
  EXPECT_GT(v->dryLayer->scale(), 0.97f);  // it breathes between 0.98 and 1
  EXPECT_FALSE(v->puppy->isVisible());
  EXPECT_EQ(v->waterGrid, nullptr);
  // A second tap does nothing more.
  size_t taps = audio->countPlays("Tap Button New.mp3");
  play.tap({537, 300});
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), taps);
}

// --- Dryer ------------------------------------------------------------------------------------

TEST_F(BathTest, DryerNeeds251ContactsAndFadesTheFur) {
  BathView* v = bathAfter(9);
  ASSERT_TRUE(waitEnabled(v, kDryer));
  // The dryer hums from the press on, before it reaches the puppy.
  press(kDryer);
  EXPECT_EQ(audio->countPlays("Dryer.mp3"), 1u);
  EXPECT_TRUE(loopsPlaying());
  play.up(toolSlot(kDryer));
  play.frame();
  EXPECT_FALSE(loopsPlaying());
  for (size_t k = 1; k < v->furTufts.size(); ++k) EXPECT_EQ(v->furTufts[k]->opacity(), 255);

  press(kDryer);
  // Tiny moves count as much as big ones: one contact per move event.
  Vec2 p{400, 250};
  play.move(p);
  play.frame();
  double first = now();
  EXPECT_EQ(v->steps.counter, 1);
  for (int i = 2; i <= 250; ++i) {
    play.move(p + Vec2(float(i % 2) * 0.5f, 0));
    play.frame();
  }
  EXPECT_EQ(v->steps.counter, 250);
  EXPECT_EQ(v->tray.badge(kDryer)->scale(), 0.0f);
  EXPECT_EQ(gameEvents.count("complete"), 0u);
  // The fur started fading 1 s after the first contact.
  EXPECT_LT(v->furTufts[1]->opacity(), 255);
  ASSERT_GT(now() - first, 1.0);
  play.move(p);
  play.frame();
  EXPECT_GT(v->tray.badge(kDryer)->scale(), 0.0f);
  EXPECT_FALSE(loopsPlaying());
  EXPECT_EQ(gameEvents.count("complete"), 1u);
  EXPECT_EQ(v->meter.star()->position().x, kStarEndX);
  // More moves after the end change nothing.
  play.move(p);
  play.up(p);
  play.wait(6.5);
  EXPECT_EQ(gameEvents.count("complete"), 1u);
  for (size_t k = 1; k < v->furTufts.size(); ++k) EXPECT_EQ(v->furTufts[k]->opacity(), 0);
}

// Each rinse's hand hint glides where the head must be held for the water to land on that
// rinse's bubbles: a child following the hand with the head washes several of them.
TEST_F(BathTest, FollowingTheFirstShowerHintWashesTheSpongeBubbles) {
  EXPECT_GE(followHint(kFirstShower), 3);
}

TEST_F(BathTest, FollowingTheSecondShowerHintWashesTheShampooOnTheHead) {
  EXPECT_GE(followHint(kSecondShower), 3);
}

}  // namespace
