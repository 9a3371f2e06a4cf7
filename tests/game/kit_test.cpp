// The shared scene kit: hint overlay timings and bursts, the level HUD (back key, home button,
// exit popup, done button) and the parental gate, driven by touches and the virtual clock.
#include <algorithm>
#include <ostream>
#include <string>

#include "app/globals.h"
#include "engine/core/sprite.h"
#include "engine/render/label.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "game/levels.h"
#include "game_test_support.h"
#include "kit/activity_layer.h"
#include "kit/hand_indication.h"
#include "kit/parental_gate.h"
#include "kit/setting_panel.h"

using namespace eng;

namespace {

// An activity-like root layer: overlay and HUD above a stage that counts the touches it hears.
class StageLayer : public ActivityLayer {
 public:
  // The hint goes in before the HUD at the same order of 50, and both sit above anything the stage
  // adds at a lower order. The scene's child list owns them, and the fields below only point at
  // them.
  StageLayer() {
    hint = Hand_Indication::create();
    addChild(hint, 50);
    hud = setting_panel::create();
    addChild(hud, 50);
    registerInput();
  }
  // Claims each touch that reaches the stage, so began shows whether the HUD, popup or gate let a
  // touch through.
  bool onTouchBegan(Touch*) override {
    ++began;
    return true;
  }
  // Converts back to this layer's space, so a tap given at {321, 123} of the layer is logged with
  // those same numbers.
  void onTouchEnded(Touch* t) override { logTouch(toLocal(t->location())); }
  Hand_Indication* hint = nullptr;
  setting_panel* hud = nullptr;
  int began = 0;
};

class KitTest : public game::test::GameTest {
 protected:
  // The base SetUp has to run first: it resets the Director and the globals and sets the asset
  // paths, and the hint and HUD are built on top of that. run() then steps one frame, so every
  // test body begins 1/60 s into the scene's life.
  void SetUp() override {
    GameTest::SetUp();
    Scene* scene = Scene::create();
    layer = make<StageLayer>();
    scene->addChild(layer);
    run(scene);
  }
  Hand_Indication* hint() { return layer->hint; }
  setting_panel* hud() { return layer->hud; }
  bool near(Vec2 a, Vec2 b, float eps = 0.5f) { return a.distance(b) <= eps; }
  // Picks out the bursts by type, because the hand and arrow sprites are children of the same
  // overlay.
  size_t particleChildren() {
    size_t n = 0;
    for (auto& c : hint()->children()) n += dynamic_cast<ParticleSystem*>(c.get()) != nullptr;
    return n;
  }
  // Serves as the count of accepted button presses. It starts at zero in each test because SetUp
  // installs new audio, and a single press of the gate's close button adds two.
  size_t taps() { return audio->countPlays("Tap Button New.mp3"); }
  void backKey() {
    events().keyPressed(Key::Back);
    events().keyReleased(Key::Back);
  }
  // Not owned: the scene keeps the layer alive. Tests that move on to another scene do not use
  // layer, hint() or hud() after the change.
  StageLayer* layer = nullptr;
};

constexpr Vec2 kTarget{400, 300};

// --- Hint overlay -------------------------------------------------------------------------

TEST_F(KitTest, OverlayStartsHiddenAndOffScreen) {
  for (Sprite* s : {hint()->hand(), hint()->arrow()}) {
    EXPECT_EQ(s->opacity(), 0);
    EXPECT_EQ(s->scale(), 0.0f);
    EXPECT_EQ(s->position(), Hand_Indication::kOffScreen);
  }
  // The factor is the mean of the design window's two aspect ratios: (1.775 + 0.563) / 2, about
  // 1.169.
  EXPECT_NEAR(Hand_Indication::sizeFactor(), (1136.0f / 640 + 640.0f / 1136) / 2, 1e-5);
}

// One call of Tap_Effect: the wait in seconds, then the offset the hand moves by during the tap. A
// zero offset means the hand taps without leaving the target.
struct TapCase {
  float delay;
  int dx, dy;
};

void PrintTo(const TapCase& c, std::ostream* os) {
  *os << "delay " << c.delay << " d(" << c.dx << "," << c.dy << ")";
}

class TapEffectTest : public KitTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapEffectTest, OneTapEndsVisibleAtTargetAfterDelayPlusPointNine) {
  const TapCase c = GetParam();
  Sprite* hand = hint()->hand();
  hint()->Tap_Effect(kTarget, 15, c.delay, 0.5f, 1, c.dx, c.dy);
  // Position, rotation and scale are set inside the call, before any frame runs. During the delay
  // only the opacity of 0 keeps the hand unseen.
  EXPECT_EQ(hand->position(), kTarget);
  EXPECT_EQ(hand->rotation(), 15.0f);
  EXPECT_NEAR(hand->scale(), Hand_Indication::sizeFactor() * 0.5f, 1e-5);
  if (c.delay > 0) {
    // Stops 0.1 s short of the delay and then steps up to it. For a delay of 0.5 that is 24 frames
    // and then 6, which makes exactly 30.
    seconds(c.delay - 0.1);
    EXPECT_EQ(hand->opacity(), 0) << "the hand waits out the delay unseen";
    seconds(0.1);
  }
  seconds(0.05);
  EXPECT_EQ(hand->opacity(), 255);
  if (c.dx != 0 || c.dy != 0) {
    EXPECT_FALSE(near(hand->position(), kTarget, 0.1f));
  }
  // Together with the 0.05 s above this is 3 + 52 = 55 frames, about 0.917 s after the delay, so
  // just past the 0.9 s one tap takes.
  seconds(0.9 - 0.05 + 0.02);
  EXPECT_EQ(hand->numberOfRunningActions(), 0u);
  EXPECT_EQ(hand->opacity(), 255);
  EXPECT_TRUE(near(hand->position(), kTarget, 0.01f));
}

// The cases cover no delay, a delay with a vertical offset, an offset on both axes with mixed
// signs, and a delay with no offset at all.
INSTANTIATE_TEST_SUITE_P(Kit, TapEffectTest,
                         ::testing::Values(TapCase{0, 0, 10}, TapCase{0.5f, 0, 10},
                                           TapCase{1.0f, 7, -4}, TapCase{0.25f, 0, 0}));

TEST_F(KitTest, TapEffectReplacesTheRunningHint) {
  Sprite* hand = hint()->hand();
  hint()->Tap_Effect(kTarget, 0, 0, 0.5f, -1, 0, 10);
  seconds(3);
  EXPECT_GT(hand->numberOfRunningActions(), 0u) << "times -1 keeps tapping";
  // One tap is over after 0.9 s, so no action may be left at 1 s. If the endless first hint were
  // still running, its actions would show up in that count and pull the hand back to kTarget.
  hint()->Tap_Effect({100, 100}, 0, 0, 0.5f, 1, 0, 10);
  seconds(1);
  EXPECT_EQ(hand->numberOfRunningActions(), 0u);
  EXPECT_TRUE(near(hand->position(), {100, 100}, 0.01f));
}

TEST_F(KitTest, OneWayMoveTwiceShowsTwoGlidesThenHides) {
  Sprite* hand = hint()->hand();
  const Vec2 from{100, 100}, to{500, 300};
  hint()->OneWayMove(from, to, 0, 0, 0.5f, 2);
  // Glide 1: visible, on its way; fading after the move; glide 2 starts again at from.
  struct Probe {
    double at;
    bool visible;
  };
  // Each round lasts 1.5 s: a glide of 1.0 s and a fade of 0.5 s. So 0.5 falls in the first glide,
  // 1.25 in its fade, 1.55 and 2.0 in the second glide, and 2.75 halfway through the last fade,
  // where the hand is still partly visible.
  const Probe probes[] = {{0.5, true}, {1.25, true}, {1.55, true}, {2.0, true}, {2.75, true}};
  double now = 0;
  for (const Probe& p : probes) {
    seconds(p.at - now);
    now = p.at;
    EXPECT_EQ(hand->opacity() > 0, p.visible) << "at " << p.at;
    EXPECT_NE(hand->position(), Hand_Indication::kOffScreen) << "at " << p.at;
  }
  // Shortly after each glide starts the hand is near from again, fully shown.
  EXPECT_LT(hand->opacity(), 255);
  // Runs from 2.75 to 3.05 s, just past the end of two rounds of 1.5 s, when the hand must be
  // parked off screen.
  seconds(3.0 - now + 0.05);
  EXPECT_EQ(hand->opacity(), 0);
  EXPECT_EQ(hand->position(), Hand_Indication::kOffScreen);
  EXPECT_EQ(hand->numberOfRunningActions(), 0u);
}

TEST_F(KitTest, OneWayMoveSecondGlideRestartsFromTheStart) {
  Sprite* hand = hint()->hand();
  const Vec2 from{100, 100}, to{500, 300};
  hint()->OneWayMove(from, to, 0, 0, 0.5f, 2);
  seconds(1.0);
  EXPECT_TRUE(near(hand->position(), to, 1.0f));
  // 32 frames on from the end of the first glide is 1.533 s, two frames into the second one. The
  // path is about 447 units long, so at an even pace the hand has covered about 15 of them, which
  // is why the tolerance below is 20.
  seconds(0.5 + 1.0 / 30);
  EXPECT_EQ(hand->opacity(), 255);
  EXPECT_TRUE(near(hand->position(), from, 20.0f));
}

TEST_F(KitTest, TowMoveVisitsBothLegsThenHides) {
  Sprite* hand = hint()->hand();
  const Vec2 a{100, 100}, b{300, 100}, c{300, 400};
  hint()->TowMove(a, b, c, 0, 0.2f, 0.5f, 1);
  // The delay of 0.2 s and one second for the first leg; the second leg also takes one second
  // although it is longer (300 units against 200).
  seconds(0.2 + 1.0);
  EXPECT_TRUE(near(hand->position(), b, 1.0f));
  seconds(1.0);
  EXPECT_TRUE(near(hand->position(), c, 1.0f));
  EXPECT_EQ(hand->opacity(), 255);
  // Reaches 2.75 s, past the 0.5 s that follow the arrival at c at 2.2 s.
  seconds(0.55);
  EXPECT_EQ(hand->position(), Hand_Indication::kOffScreen);
  EXPECT_EQ(hand->opacity(), 0);
}

TEST_F(KitTest, ArrowBobsForeverUntilHidden) {
  Sprite* arrow = hint()->arrow();
  hint()->ArrowHint(kTarget, -90, 0, 0.8f, -1);
  EXPECT_EQ(arrow->rotation(), -90.0f);
  seconds(120);
  EXPECT_EQ(arrow->opacity(), 255);
  EXPECT_GT(arrow->numberOfRunningActions(), 0u);
  EXPECT_TRUE(near(arrow->position(), kTarget, 6.0f)) << "it bobs in place";
  // Opacity and position change within the call, so they are checked without a frame. The count of
  // running actions is read only after another second of frames.
  hint()->HideArrow();
  EXPECT_EQ(arrow->opacity(), 0);
  EXPECT_EQ(arrow->position(), Hand_Indication::kOffScreen);
  seconds(1);
  EXPECT_EQ(arrow->numberOfRunningActions(), 0u);
}

TEST_F(KitTest, HideHandOnAnIdleHandChangesNothingVisible) {
  Sprite* hand = hint()->hand();
  hint()->HideHand();
  EXPECT_EQ(hand->opacity(), 0);
  EXPECT_EQ(hand->position(), Hand_Indication::kOffScreen);
  EXPECT_EQ(hand->scale(), 0.0f);
}

TEST_F(KitTest, OverlayRecordsTouchesWithoutTakingThem) {
  tap(layer, {321, 123});
  // Both checks have to hold for the same touch: the stage under the overlay got it, and the
  // overlay noted where it was.
  EXPECT_EQ(layer->began, 1);
  EXPECT_TRUE(near(hint()->lastTouch(), {321, 123}, 0.01f));
  EXPECT_EQ(logCount("1=Vec2(321,123);"), 1u);
}

// phase is passed on to Particle and decides whether the new system is reachable through
// phaseParticle() or toolParticle().
struct BurstCase {
  bool phase;
  const char* sound;  // one that each burst plays
};

void PrintTo(const BurstCase& c, std::ostream* os) {
  *os << (c.phase ? "phase " : "tool ") << c.sound;
}

class ParticleTest : public KitTest, public ::testing::WithParamInterface<BurstCase> {};

// Two bursts asked for within one delay each start their own system, and both systems go away
// once their emission has ended.
TEST_P(ParticleTest, TwoCallsWithinOneDelayBothBurstAndRemoveThemselves) {
  const BurstCase c = GetParam();
  // This burst is due at 0.5 s. The next call comes at 0.2 s, so its burst is due at 0.7 s, while
  // the first is still waiting when it is made.
  hint()->Particle({300, 300}, 0.5f, c.phase);
  seconds(0.2);
  hint()->Particle({700, 300}, 0.5f, c.phase);
  // Both systems are children as soon as they are asked for, not when they start. Stopping here on
  // a wrong count also protects the indexing below, which expects the hand and arrow at 0 and 1.
  ASSERT_EQ(particleChildren(), 2u);
  auto* first = dynamic_cast<ParticleSystem*>(hint()->children()[2].get());
  auto* second = dynamic_cast<ParticleSystem*>(hint()->children()[3].get());
  ASSERT_TRUE(first && second);
  // These references keep both systems alive after the overlay drops them, so parent() can still
  // be read at the end of the test.
  Ptr<ParticleSystem> keepFirst(first), keepSecond(second);
  // The accessor gives the newest system; the older one is still running but can be reached only
  // through the child list.
  EXPECT_EQ(c.phase ? hint()->phaseParticle() : hint()->toolParticle(), second);
  EXPECT_FALSE(first->isActive()) << "nothing emits before the delay";
  EXPECT_NEAR(first->scale(), Hand_Indication::sizeFactor(), 1e-5);

  // The clock is now at 0.55 s, between the two start times of 0.5 and 0.7 s. The next step takes
  // it to 0.75 s, past both.
  seconds(0.35);
  EXPECT_TRUE(first->isActive() || first->particleCount() > 0) << "the older system bursts";
  EXPECT_FALSE(second->isActive());
  seconds(0.2);
  EXPECT_TRUE(second->isActive() || second->particleCount() > 0);
  size_t plays = 0;
  // Compares the start of the file name, because some sounds are numbered variants and any of them
  // will do.
  for (auto& e : audio->events)
    if (e.kind == AudioEvent::EffectPlay && e.file.rfind(c.sound, 0) == 0) ++plays;
  EXPECT_EQ(plays, 2u);

  seconds(10);
  EXPECT_EQ(particleChildren(), 0u) << "finished systems remove themselves";
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(second->parent(), nullptr);
}

// A tool burst plays both a sparkle and a voice, so it takes two cases to check the two sounds.
INSTANTIATE_TEST_SUITE_P(Kit, ParticleTest,
                         ::testing::Values(BurstCase{false, "Sparkle_S_"},
                                           BurstCase{false, "Vocal_S_"},
                                           BurstCase{true, "LC_S2.mp3"}));

TEST_F(KitTest, PraisePlaysOnlyTheSevenVoicesWithThreeTwiceAsOften) {
  for (int i = 0; i < 800; ++i) Hand_Indication::Apprisiation();
  size_t total = 0;
  // The seven counts must add up to the 800 calls. With voice 3 holding two shares out of eight,
  // about 200 plays are expected for it and about 100 for each other voice, a gap wide enough for
  // the plain comparison at the end.
  for (int n = 1; n <= 7; ++n) {
    size_t k = audio->countPlays("Vocal_S_" + std::to_string(n) + ".mp3");
    EXPECT_GT(k, 0u);
    total += k;
  }
  EXPECT_EQ(total, 800u);
  EXPECT_GT(audio->countPlays("Vocal_S_3.mp3"), audio->countPlays("Vocal_S_1.mp3"));
}

// --- Level HUD ----------------------------------------------------------------------------

TEST_F(KitTest, HudLayout) {
  // With no edge margin the corners lie 55 units in from the sides of the 1136 x 640 design area
  // and 70 below its top: 1136 - 55 = 1081 and 640 - 70 = 570.
  EXPECT_EQ(hud()->doneMenu()->position(), Vec2(1081, 570));
  EXPECT_EQ(hud()->rateMenu()->position(), Vec2(1081, 570));
  EXPECT_EQ(hud()->homeMenu()->position(), Vec2(55, 570));
  EXPECT_FALSE(hud()->doneButton()->isVisible());
  EXPECT_FALSE(hud()->isExitPopupOpen());
  // The gate's holder has to be above the exit popup, and both above the overlay and HUD at 50.
  EXPECT_EQ(hud()->gateHolder()->localZOrder(), 1000);
  EXPECT_EQ(hud()->exitPopup()->localZOrder(), 500);
  EXPECT_TRUE(events().isEnabled());
}

// Uses no fixture, so it resets the globals itself on both sides; a margin left behind would move
// the HUD in later tests. The margin pushes each corner outwards: 1081 + 125 = 1206 on the right
// and 55 - 125 = -70 on the left. The done button rests 90 units left of the right corner.
TEST(KitCorners, FollowTheEdgeMargin) {
  resetGlobals();
  mrXMaxGap = 125;
  EXPECT_EQ(setting_panel::topRight(), Vec2(1206, 570));
  EXPECT_EQ(setting_panel::topLeft(), Vec2(-70, 570));
  EXPECT_EQ(setting_panel::donePlace(), Vec2(1116, 570));
  resetGlobals();
}

TEST_F(KitTest, BackKeyWithinTwoSecondsDoesNothing) {
  seconds(1.9);
  backKey();
  EXPECT_FALSE(hud()->isExitPopupOpen());
  EXPECT_FALSE(isKeyBack);
  // Counting the frame in run(), the first key came after 115 frames, about 1.92 s, and the second
  // comes after 127, about 2.12 s, so the two keys lie on either side of the two-second limit.
  seconds(0.2);
  backKey();
  EXPECT_TRUE(hud()->isExitPopupOpen());
  EXPECT_TRUE(isKeyBack);
}

TEST_F(KitTest, BackKeyIgnoredWhilePopupOpenAndWorksAgainAfterNo) {
  seconds(2.1);
  backKey();
  ASSERT_TRUE(hud()->isExitPopupOpen());
  backKey();
  EXPECT_TRUE(hud()->isExitPopupOpen()) << "a second back key does not toggle it shut";
  // The popup closes and the flag clears within the tap. The back key works again straight away,
  // with no new two-second wait, and the back keys themselves make no tap sound.
  tapCentre(hud()->noButton());
  EXPECT_FALSE(hud()->isExitPopupOpen());
  EXPECT_FALSE(isKeyBack);
  EXPECT_EQ(taps(), 1u);
  backKey();
  EXPECT_TRUE(hud()->isExitPopupOpen());
}

TEST_F(KitTest, HomeTapOpensPopupAfterSqueezeAndSwallowsSecondTap) {
  tapCentre(hud()->homeButton());
  EXPECT_EQ(taps(), 1u);
  // The tap switches touch delivery off for the whole dispatcher, and this is what swallows the
  // second tap rather than a check in the button.
  EXPECT_FALSE(events().isEnabled());
  seconds(0.1);
  tapCentre(hud()->homeButton());
  EXPECT_EQ(taps(), 1u) << "a second tap within 0.3 s is not delivered";
  EXPECT_FALSE(hud()->isExitPopupOpen());
  // 6 + 7 = 13 frames since the tap, about 0.217 s. Delivery is still off at this moment and comes
  // back after 0.3 s, which the last wait passes at 19 frames.
  seconds(0.12);
  EXPECT_TRUE(hud()->isExitPopupOpen()) << "the popup opens 0.2 s after the tap";
  EXPECT_TRUE(isKeyBack);
  seconds(0.1);
  EXPECT_TRUE(events().isEnabled());
}

TEST_F(KitTest, StageHearsNothingWhilePopupShows) {
  tap(layer, {300, 300});
  EXPECT_EQ(layer->began, 1) << "a closed popup at scale 0 takes nothing";
  // Opens the exit popup directly, without the button squeeze, so touch delivery stays on and the
  // taps below test the popup's own cover.
  hud()->replace_level();
  for (Vec2 p : {Vec2{300, 300}, Vec2{10, 10}, Vec2{1130, 630}}) tap(layer, p);
  EXPECT_EQ(layer->began, 1);
  // A rate tap that got through would put a gate into the holder at once, so an empty holder shows
  // that it was covered.
  tapCentre(hud()->rateButton());
  EXPECT_TRUE(hud()->gateHolder()->children().empty()) << "the corner buttons are covered";
  tapCentre(hud()->noButton());
  tap(layer, {300, 300});
  EXPECT_EQ(layer->began, 2);
}

TEST_F(KitTest, YesReturnsToLevelSelectWithMenuMusic) {
  hud()->replace_level();
  tapCentre(hud()->yesButton());
  // The flag, the popup and the music change within the tap. Only the scene change needs time, and
  // 1.2 s is enough for it to finish.
  EXPECT_FALSE(isKeyBack);
  EXPECT_FALSE(hud()->isExitPopupOpen());
  EXPECT_EQ(audio->musicFile(), "Main_Screen_BGM.mp3");
  EXPECT_TRUE(audio->isMusicPlaying());
  seconds(1.2);
  ASSERT_NE(Director::get().runningScene(), nullptr);
  EXPECT_EQ(Director::get().runningScene()->className(), "LevelScreen");
}

TEST_F(KitTest, HudLeavingWithPopupOpenClearsBackKeyFlag) {
  hud()->replace_level();
  ASSERT_TRUE(isKeyBack);
  // isKeyBack is a global and outlives the HUD. Left set, it would carry over to the next scene,
  // so leaving the tree has to clear it even when no button was pressed.
  hud()->removeFromParent();
  EXPECT_FALSE(isKeyBack);
}

TEST_F(KitTest, DoneButtonRevealTimings) {
  const Vec2 start = setting_panel::topRight(), place = setting_panel::donePlace();
  hud()->levelComplete_Setting();
  EXPECT_EQ(gameEvents.count("complete"), 1u);
  // The reveal comes at 1.5 s and is probed at 1.45 and 1.55 s. The glide then takes 1.0 s and
  // ends at 2.5 s, probed at 2.45 and 2.55 s.
  seconds(1.45);
  EXPECT_FALSE(hud()->doneButton()->isVisible());
  EXPECT_EQ(hud()->doneMenu()->position(), start);
  seconds(0.1);
  EXPECT_TRUE(hud()->doneButton()->isVisible());
  EXPECT_LT(hud()->doneMenu()->position().x, start.x);
  seconds(0.9);
  EXPECT_GT(hud()->doneMenu()->numberOfRunningActions(), 0u) << "still gliding before 1.0 s";
  seconds(0.1);
  EXPECT_TRUE(near(hud()->doneMenu()->position(), place, 0.01f));
  EXPECT_EQ(hud()->doneMenu()->numberOfRunningActions(), 0u);
  // The menu glides and the button inside it pulses. As they are separate nodes, the menu can be
  // at rest with no actions while the pulse goes on.
  EXPECT_GT(hud()->doneButton()->numberOfRunningActions(), 0u) << "it pulses";
  // A repeated call must not report the level as complete a second time.
  hud()->levelComplete_Setting();
  EXPECT_EQ(gameEvents.count("complete"), 1u);
}

TEST_F(KitTest, DoneBeforeRevealDoesNothing) {
  hud()->DoneAction();
  EXPECT_EQ(whichLevel, 0);
  EXPECT_TRUE(events().isEnabled());
  EXPECT_EQ(taps(), 0u);
}

// whichLevel before the done button acts and the value it must have afterwards.
struct DoneCase {
  int level;
  int next;
};

void PrintTo(const DoneCase& c, std::ostream* os) { *os << "level " << c.level; }

class DoneTest : public KitTest, public ::testing::WithParamInterface<DoneCase> {};

// The next scene's HUD switches delivery on while it is built, so only the done button's own
// flag keeps a second tap from skipping a level.
TEST_P(DoneTest, DoneActsOnceAndEntersTheNextScene) {
  const DoneCase c = GetParam();
  whichLevel = c.level;
  hud()->levelComplete_Setting();
  // Waits past the end of the glide at 2.5 s, so the tap meets the button at its resting place.
  seconds(2.6);
  // Forgets the scenes entered so far, so the count of one below covers only what the done button
  // caused.
  gameEvents.scenes.clear();
  tapCentre(hud()->doneButton());
  EXPECT_EQ(whichLevel, c.next);
  // Does by hand what the next scene's HUD would do, so the second tap really arrives. The direct
  // DoneAction() call then goes around touch delivery altogether.
  events().setEnabled(true);
  tapCentre(hud()->doneButton());
  hud()->DoneAction();
  EXPECT_EQ(whichLevel, c.next);
  EXPECT_EQ(taps(), 1u);
  seconds(1.5);
  ASSERT_EQ(gameEvents.scenes.size(), 1u);
  const std::string& entered = gameEvents.scenes[0];
  // After the last level the player returns to the level list, even though whichLevel has already
  // gone back to the first level.
  if (c.level == kLevelCount - 1) {
    EXPECT_EQ(entered, "LevelScreen");
  } else {
    EXPECT_EQ(entered, game::levels()[size_t(c.next)].sceneName);
  }
}

INSTANTIATE_TEST_SUITE_P(Kit, DoneTest,
                         ::testing::Values(DoneCase{0, 1}, DoneCase{6, 7}, DoneCase{7, 0}));

// --- Parental gate ------------------------------------------------------------------------

class KitGateTest : public KitTest {
 protected:
  // Seeds just before the tap so that the puzzle depends on the seed alone. The gate is in the
  // holder as soon as the tap ends; the result is null if none appeared. The rate tap leaves one
  // tap sound behind, which later counts include.
  ParentalGate* open(uint64_t seed = 7) {
    Director::get().random().seed(seed);
    tapCentre(hud()->rateButton());
    ParentalGate* gate = nullptr;
    for (auto& c : hud()->gateHolder()->children())
      if (auto* g = dynamic_cast<ParentalGate*>(c.get())) gate = g;
    seconds(0.6);  // the frame flies in
    return gate;
  }
  void key(ParentalGate* g, int digit) { tapCentre(g->key(digit)); }
  bool gateGone() { return hud()->gateHolder()->children().empty(); }
};

TEST_F(KitGateTest, PuzzleIsAShuffleAndTheQuestionReadsItsFirstFour) {
  for (uint64_t seed : {1u, 2u, 99u}) {
    ParentalGate* g = open(seed);
    ASSERT_NE(g, nullptr);
    // A copy, so sorting it below leaves the gate's own order alone. The question has to be
    // compared before the sort, while the first four are still in puzzle order.
    auto n = g->numbers();
    std::string q = std::string(ParentalGate::word(n[0])) + "," + ParentalGate::word(n[1]) + "," +
                    ParentalGate::word(n[2]) + "," + ParentalGate::word(n[3]);
    EXPECT_EQ(g->question()->string(), q);
    std::sort(n.begin(), n.end());
    // After sorting, place i must hold i, which proves that each digit from 0 to 9 occurs exactly
    // once.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(n[size_t(i)], i);
    EXPECT_TRUE(near(g->frame()->position(), g->framePlace(), 0.01f));
    EXPECT_EQ(hud()->gateHolder()->tag(), 1);
    // Closes the gate at once with no animation, so the next round can open a new one from the
    // same button.
    g->Check_Call();
    EXPECT_TRUE(gateGone());
  }
}

// An answer is right only when its order is 0, 1, 2, 3, the order in which the question names the
// digits.
struct AnswerCase {
  const char* name;
  int order[4];  // indices into the puzzle's numbers
  bool right;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class GateAnswerTest : public KitGateTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(GateAnswerTest, RightOpensTheStoreOnceWrongCloses) {
  const AnswerCase c = GetParam();
  ParentalGate* g = open();
  ASSERT_NE(g, nullptr);
  // Keys are found by digit, so each index is first turned into the digit at that place. The
  // fourth key completes the answer and the verdict is logged within that tap, before any frame
  // runs.
  for (int i : c.order) key(g, g->numbers()[size_t(i)]);
  EXPECT_EQ(g->enteredCount(), 4);
  // A fifth key, a delete and a close are all ignored once the answer is complete.
  const size_t before = taps();
  key(g, g->numbers()[4]);
  tapCentre(g->deleteButton());
  tapCentre(g->closeButton());
  EXPECT_EQ(taps(), before);
  EXPECT_EQ(g->enteredCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g->box(i)->tag(), g->numbers()[size_t(c.order[i])]);

  EXPECT_EQ(logCount(c.right ? "Right" : "Wrong"), 1u);
  EXPECT_EQ(logCount(c.right ? "Wrong" : "Right"), 0u);
  // A right answer is gone soon after 0.3 s, while a wrong one stays for about a second of shaking
  // and flying out. The gate is destroyed here, so g is not used below.
  seconds(c.right ? 0.35 : 1.05);
  EXPECT_TRUE(gateGone());
  EXPECT_TRUE(events().isEnabled());
  // Extra time for a late or repeated opening of the store to show up in the list.
  seconds(2);
  ASSERT_EQ(urls->opened.size(), c.right ? 1u : 0u);
  if (c.right) {
    EXPECT_EQ(urls->opened[0], BISCUIT_STORE_URL);
  }
}

INSTANTIATE_TEST_SUITE_P(Kit, GateAnswerTest,
                         ::testing::Values(AnswerCase{"InOrder", {0, 1, 2, 3}, true},
                                           AnswerCase{"Swapped", {1, 0, 2, 3}, false},
                                           AnswerCase{"Reversed", {3, 2, 1, 0}, false},
                                           AnswerCase{"OneOff", {0, 1, 2, 4}, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& p) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and each must be unique within the suite.
                           return std::string(p.param.name);
                         });

TEST_F(KitGateTest, WrongAnswerShakesTheBoxesAndFliesTheFrameOut) {
  ParentalGate* g = open();
  const Vec2 box0 = g->box(0)->position();
  for (int i : {3, 2, 1, 0}) key(g, g->numbers()[size_t(i)]);
  seconds(0.2);
  EXPECT_FALSE(near(g->box(0)->position(), box0, 1.0f));
  // The clock stands at 0.45 s, just before the frame begins to move; the boxes have been shaking
  // in the meantime.
  seconds(0.25);
  EXPECT_EQ(g->frame()->rotation(), 0.0f) << "the frame waits 0.5 s";
  // Nine tenths into the flight out: turned most of the way and past half the way back.
  seconds(0.5);
  Sprite* frame = g->frame();
  // The full length of the flight, from the resting place back to where the frame came in.
  const float whole = g->framePlace().distance(g->frameStart());
  EXPECT_GT(frame->rotation(), 75.0f);
  EXPECT_LT(frame->position().distance(g->frameStart()), whole * 0.5f);
  // Reaches 1.05 s: the wait of 0.5 s and the flight of 0.5 s are both over.
  seconds(0.1);
  EXPECT_TRUE(gateGone());
}

TEST_F(KitGateTest, DeleteEmptiesTheLastBoxAndTheNextDigitGoesThere) {
  ParentalGate* g = open();
  const auto n = g->numbers();
  tapCentre(g->deleteButton());
  EXPECT_EQ(taps(), 1u) << "delete with nothing entered does nothing";
  EXPECT_EQ(g->enteredCount(), 0);
  key(g, n[0]);
  key(g, n[1]);
  // A wrong third digit. Nothing is judged before the fourth box is filled, so it can still be
  // taken back.
  key(g, n[5]);
  EXPECT_EQ(g->box(2)->tag(), n[5]);
  EXPECT_EQ(g->box(2)->children().size(), 1u);
  tapCentre(g->deleteButton());
  EXPECT_EQ(g->enteredCount(), 2);
  EXPECT_EQ(g->box(2)->tag(), ParentalGate::kEmptyBox);
  EXPECT_TRUE(g->box(2)->children().empty());
  // The frame's tag follows the number of digits entered, and so tells which box the next digit
  // goes into.
  EXPECT_EQ(g->frame()->tag(), 2);
  key(g, n[2]);
  EXPECT_EQ(g->box(2)->tag(), n[2]);
  key(g, n[3]);
  seconds(0.35);
  EXPECT_EQ(urls->opened.size(), 1u);
}

TEST_F(KitGateTest, CloseDoesNothingAndFreesTheScreenAfterOneSecond) {
  ParentalGate* g = open();
  const int began = layer->began;
  tap(layer, {300, 300});
  EXPECT_EQ(layer->began, began) << "the shade keeps touches from the stage";
  tapCentre(g->closeButton());
  // The counts stay at 3 from here on, which shows that the later presses had no effect.
  EXPECT_EQ(taps(), 3u) << "rate tap, then close's two taps";
  key(g, g->numbers()[0]);
  tapCentre(g->closeButton());
  // Direct calls skip touch delivery, so they show that the gate itself refuses input while it is
  // closing.
  g->onKey(g->numbers()[0]);
  g->onClose();
  EXPECT_EQ(taps(), 3u) << "keys and close are ignored once closing";
  EXPECT_EQ(g->enteredCount(), 0);
  seconds(0.95);
  EXPECT_FALSE(gateGone());
  seconds(0.1);
  EXPECT_TRUE(gateGone());
  EXPECT_TRUE(urls->opened.empty());
  tap(layer, {300, 300});
  EXPECT_EQ(layer->began, began + 1);
}

// Builds its own holder instead of the HUD's. The tag is set before the gate is created and must
// come back as the callback's argument, exactly once for each right answer.
TEST_F(KitGateTest, OwnerChoosesTheProtectedActionByTag) {
  Sprite* holder = ParentalGate::createHolder();
  layer->addChild(holder, 1000);
  for (int tag : {2, 3, 9}) {
    std::vector<int> done;
    holder->setTag(tag);
    // The callback refers to done, which lives for one round of the loop; the gate is gone from
    // the holder before that round ends.
    ParentalGate* g = ParentalGate::LCREATE_CHECK(holder, [&](int t) { done.push_back(t); });
    seconds(0.6);
    for (int i = 0; i < 4; ++i) tapCentre(g->key(g->numbers()[size_t(i)]));
    seconds(0.35);
    EXPECT_TRUE(holder->children().empty());
    EXPECT_EQ(done, std::vector<int>{tag});
  }
}

}  // namespace
