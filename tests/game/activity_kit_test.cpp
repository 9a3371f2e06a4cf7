// The activity kit: the base, the tool tray, rub targets, the progress meter and steps, driven
// through a small drill activity built the way a real one is, by touches on the virtual clock.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/core/sprite.h"
#include "engine/render/particles.h"
#include "engine/render/progress_timer.h"
#include "engine/ui/menu.h"
#include "game_test_support.h"
#include "kit/activity.h"
#include "kit/hand_indication.h"
#include "kit/progress_meter.h"
#include "kit/rub_targets.h"
#include "kit/setting_panel.h"
#include "kit/sprite_factory.h"
#include "kit/steps.h"
#include "kit/tool_tray.h"

using namespace eng;
using kit::OnLanding;
using kit::ToolState;

namespace {

// Slots are numbered from 1 in the tool table, so slot 1 is `kSlots[0]` and slot 2 is `kSlots[1]`.
constexpr std::array<Vec2, 2> kSlots = {{{1036, 382}, {1036, 252}}};
// A tool's number is its place in this table counted from 1, with 0 meaning no tool. Tools 1 and 3
// share slot 1, as 2 and 4 share slot 2, so one group has to leave before the other can use the
// places. Tool 3 has no `held` picture, which makes `tray.held(3)` null, and only tool 1 has a rub
// sound.
constexpr kit::ToolDef kTools[] = {
    {.icon = "BV_ToolImg1.png",
     .held = "BV_UseTool1.png",
     .slot = 1,
     .group = 1,
     .rubSound = "sponge rub.mp3",
     .rubThrottle = 1.28f},
    {.icon = "BV_ToolImg2.png", .held = "BV_UseTool2.png", .slot = 2, .group = 1},
    {.icon = "BV_ToolImg4.png", .slot = 1, .group = 2, .spentOnPress = true},
    {.icon = "BV_ToolImg6.png", .held = "BV_UseTool6.png", .slot = 2, .group = 2},
};
constexpr kit::TrayLook kLook = {
    .button = "BV_PanelBtn1.png", .pressed = "BV_PanelBtn2.png", .badgeAt = {105, 35}};
// The star travels from x 532 to x 829, the last value here. The tests repeat these two numbers,
// so change them together.
constexpr kit::MeterLook kMeter = {"BV_ProgressBack.png",
                                   "BV_ProgressFront.png",
                                   "BV_ProgressStar.png",
                                   {536, 514},
                                   {535, 515},
                                   {532, 520},
                                   829};

// Two steps with the tray: rub three bubbles full with tool 1, then tap the tray's tool 2.
class DrillView : public kit::Activity {
 public:
  // The base publishes its hint overlay and HUD through these two global pointers and sets them
  // back to null when the activity goes.
  DrillView() : kit::Activity("DrillView", {&Bath_hint, &Bath_Setting}) {
    clock = createSprite(this, "BV_BG.png", {568, 320}, 1, 1, 0);
    // Targets count from 1, so `bubbles[0]` stays null and rubbing has to cope with that empty
    // entry.
    for (size_t i = 1; i < bubbles.size(); ++i) {
      bubbles[i] = createSprite(this, "BV_SpunchBubble.png", {400 + 100 * float(i), 300}, 1, 1, 0);
      // The bubbles start invisible because rubbing raises their opacity. From 0 it takes 42
      // contacts to fill one.
      bubbles[i]->setOpacity(0);
    }
    tray.build(this, hint(), kLook, kSlots, kTools);
    meter.build(this, kMeter);
    // Tool 1 is made ready while its button is still away, so it can be used once it lands without
    // any further call. Tool 2 stays waiting until the first step's ending readies it.
    tray.ready(1);
    tray.arriveGroup(1, 1.0f, 0.3f, OnLanding::Point);
    // The base is handed the member itself, not a copy: `steps()` on the base returns this same
    // object.
    useSteps(steps);
    finishBuilding();
  }
  static Scene* createScene() { return makeScene<DrillView>(); }

  // The call is counted before the tool is looked up, so `beganCalls` shows whether a touch
  // reached the step at all, even one that missed the tool.
  void pressRub(Vec2 p) {
    ++beganCalls;
    if (tray.toolAt(p) != 1) return;
    tray.press(1);
    meter.show();
  }
  void moveRub(Vec2 p) {
    // A drag that did not begin on tool 1 must not rub, so moves count only while the tool is in
    // hand.
    if (tray.state(1) != ToolState::InHand) return;
    tray.follow(1, p);
    // The callback runs for each contact, while `rub` returns true only on the contact that fills
    // the last of the three bubbles. Ten contacts at 10 percent already fill the bar, far fewer
    // than the 126 the step needs, so the meter has to stop at its end.
    if (rubber.rub(p, [&] {
          meter.advance(10, 30);
          tray.rubSound(1, clock);
        }))
      steps.finish();
  }
  void endRub(Vec2) {
    ++endedCalls;
    tray.putBack(1);
  }
  // Runs after `steps` has moved on, so the name recorded here is "second". The finger is still
  // down at this point and its lift will go to the second step, which has no lift handler. The
  // tool therefore has to be put back here, or it would stay in hand.
  void rubEnding() {
    ++endings;
    endingSawStep = std::string(steps.name());
    tray.putBack(1);
    // The callback waits for the badge to finish spinning, so tool 2 becomes ready about 1.2 s
    // after the first step ends.
    tray.finish(1, [this] { tray.ready(2); });
  }
  void pressSecond(Vec2 p) {
    if (tray.toolAt(p) == 2) steps.finish();
  }
  void secondEnding() { complete(1.0f); }

  static std::span<const kit::Step<DrillView>> stepTable();
  kit::Steps<DrillView> steps{*this, stepTable()};
  kit::ToolTray tray;
  kit::ProgressMeter meter;
  std::array<Sprite*, 4> bubbles{};
  // `rubber` is constructed while `bubbles` still holds only nulls, and the constructor body fills
  // the array afterwards. It works on that array, so `bubbles` has to be declared before it and
  // live as long as it does. The 3 is how many full bubbles finish the step.
  kit::RubTargets rubber{this, bubbles, kit::RubWay::Raise, 3};
  Sprite* clock = nullptr;
  int beganCalls = 0, endedCalls = 0, endings = 0;
  std::string endingSawStep;
};

std::span<const kit::Step<DrillView>> DrillView::stepTable() {
  // The returned span points into this table, so it needs static storage. The handlers come in the
  // order press, move, lift, ending, and a null one means the step ignores that event.
  static constexpr kit::Step<DrillView> kSteps[] = {
      {"rub", &DrillView::pressRub, &DrillView::moveRub, &DrillView::endRub, &DrillView::rubEnding},
      {"second", &DrillView::pressSecond, nullptr, nullptr, &DrillView::secondEnding},
  };
  return kSteps;
}

class ActivityKitTest : public game::test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Scene* scene = DrillView::createScene();
    // The cast is unchecked and relies on the activity being the scene's first child.
    view = static_cast<DrillView*>(scene->children()[0].get());
    run(scene);
  }
  // Tests give points in the activity's own coordinates. The activity is scaled to fit the screen,
  // so they are converted to world points before being sent.
  void down(Vec2 p) { events().touchDown(0, view->toWorld(p)); }
  void move(Vec2 p) { events().touchMove(0, view->toWorld(p)); }
  void up(Vec2 p) { events().touchUp(0, view->toWorld(p)); }
  // Rubs tool 1 over bubble i until it is full (42 contacts of 6).
  void rubBubble(size_t i, int contacts = 42) {
    Vec2 at = view->bubbles[i]->position();
    // The moves swing between two points one unit apart, both over the bubble. They do nothing
    // unless tool 1 was pressed first.
    for (int k = 0; k < contacts; ++k) move({at.x + float(k % 2), at.y});
  }
  std::vector<std::string> effects() const {
    std::vector<std::string> out;
    for (auto& e : audio->events)
      if (e.kind == AudioEvent::EffectPlay) out.push_back(e.file);
    return out;
  }

  // The arrow bobs up and down from where it points.
  bool arrowAt(Vec2 p) const {
    Vec2 a = view->hint()->arrow()->position();
    return std::abs(a.x - p.x) < 0.5f && a.y >= p.y - 0.5f && a.y <= p.y + 11;
  }

  // The scene owns the activity. Once a test replaces the scene, this pointer must not be used
  // again.
  DrillView* view = nullptr;
};

TEST_F(ActivityKitTest, BaseOwnsOverlayAndHudAtFiftyAndPublishesThemWhileItLives) {
  EXPECT_EQ(view->name(), "DrillView");
  EXPECT_EQ(Director::get().runningScene()->className(), "DrillView");
  EXPECT_EQ(view->hint()->parent(), view);
  EXPECT_EQ(view->hint()->localZOrder(), 50);
  EXPECT_EQ(view->hud()->localZOrder(), 50);
  EXPECT_EQ(Bath_hint, view->hint());
  EXPECT_EQ(Bath_Setting, view->hud());
  EXPECT_FLOAT_EQ(view->scaleX(), mrXscale);
  Director::get().replaceScene(Scene::create());
  // Lets the scene change take effect and the old activity be destroyed before the globals are
  // read.
  frames(2);
  EXPECT_EQ(Bath_hint, nullptr);
  EXPECT_EQ(Bath_Setting, nullptr);
}

// An activity laid over another as its child: it keeps the fit scale it inherits, the one
// beneath hears no touches and its HUD no back key until the cover has gone.
class CoverView : public kit::Activity {
 public:
  CoverView() : kit::Activity("CoverView") { finishBuildingOver(); }
};

TEST_F(ActivityKitTest, ActivityUnderAnotherIgnoresTouchesAndTheBackKeyUntilItGoes) {
  frames(int(2.2 * 60));  // both keys of the HUD are on
  auto* cover = eng::make<CoverView>();
  view->addChild(cover, 1000);
  frames(1);
  EXPECT_TRUE(view->isCovered());
  // The parent already applies the fit scale, and a second one would multiply it.
  EXPECT_FLOAT_EQ(cover->scaleX(), 1);
  size_t logsBefore = logs.size();
  down(view->tray.slotOf(1));
  up(view->tray.slotOf(1));
  EXPECT_EQ(view->beganCalls, 0);
  EXPECT_EQ(logs.size(), logsBefore + 1);  // the cover's own touch log only
  events().keyReleased(Key::Back);
  EXPECT_FALSE(view->hud()->isExitPopupOpen());
  cover->removeFromParent();
  frames(1);
  EXPECT_FALSE(view->isCovered());
  down(view->tray.slotOf(1));
  EXPECT_EQ(view->beganCalls, 1);
  events().keyReleased(Key::Back);
  EXPECT_TRUE(view->hud()->isExitPopupOpen());
}

TEST_F(ActivityKitTest, ButtonsWaitAwayThenArriveByGroupWithSoundAndArrow) {
  auto& tray = view->tray;
  ASSERT_EQ(tray.count(), 4);
  for (int t = 1; t <= 4; ++t) {
    // Buttons wait 900 to the right of their slots.
    EXPECT_EQ(tray.button(t)->position().x, tray.slotOf(t).x + 900) << t;
    EXPECT_FLOAT_EQ(tray.badge(t)->scaleX(), 0) << t;
  }
  EXPECT_EQ(tray.held(3), nullptr);
  // Made ready before it arrives: usable, still away.
  EXPECT_EQ(tray.state(1), ToolState::Ready);
  EXPECT_EQ(tray.button(1)->opacity(), kit::kUsable);
  EXPECT_EQ(tray.button(2)->opacity(), kit::kUnusable);
  // Delay of 1.0 s, 0.6 s of travel and a little slack. Button 2 sets off 0.3 s after button 1 and
  // is due at 1.9 s, so at 1.65 s it is still moving and only one entry sound has played.
  seconds(1.0 + 0.6 + 0.05);
  EXPECT_TRUE(tray.button(1)->position().distance(kSlots[0]) < 0.5f);
  EXPECT_GT(tray.button(2)->position().distance(kSlots[1]), 1);  // the gap of 0.3 s
  EXPECT_EQ(audio->countPlays("Tool Entry & Exit 1.mp3"), 1u);
  EXPECT_TRUE(arrowAt({1036 - 70, 382}));
  EXPECT_FLOAT_EQ(view->hint()->arrow()->rotation(), -90);
  seconds(0.3);
  EXPECT_EQ(tray.state(2), ToolState::Waiting);
  // Group 2 was never told to arrive, so tool 3 is still away although its slot is in use.
  EXPECT_EQ(tray.state(3), ToolState::Away);
  EXPECT_EQ(audio->countPlays("Tool Entry & Exit 1.mp3"), 2u);
}

TEST_F(ActivityKitTest, AChildRubsThroughTheStepsAndTheActivityCompletesOnce) {
  // Past 1.9 s, when the second button lands.
  seconds(2.5);
  auto& tray = view->tray;
  down(kSlots[0]);
  EXPECT_EQ(tray.state(1), ToolState::InHand);
  EXPECT_EQ(tray.button(1)->file(), std::string("BV_PanelBtn2.png"));
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), 1u);
  EXPECT_TRUE(view->meter.isShown());
  // Lifting puts the tool back, ready again; the touch log line follows.
  up(kSlots[0]);
  EXPECT_EQ(tray.state(1), ToolState::Ready);
  EXPECT_EQ(tray.button(1)->file(), std::string("BV_PanelBtn1.png"));
  EXPECT_EQ(logs.back(), "1=Vec2(1036,382);");

  down(kSlots[0]);
  rubBubble(1);
  EXPECT_EQ(view->bubbles[1]->opacity(), 255);
  EXPECT_TRUE(tray.held(1)->isVisible());
  EXPECT_FALSE(tray.icon(1)->isVisible());
  // The bar stops at its end, the star too; the rub sound is throttled.
  EXPECT_FLOAT_EQ(view->meter.percent(), 100);
  EXPECT_FLOAT_EQ(view->meter.star()->position().x, 829);
  // All 42 moves happen without the clock advancing, so the 1.28 s throttle lets one sound
  // through.
  EXPECT_EQ(audio->countPlays("sponge rub.mp3"), 1u);
  rubBubble(2);
  EXPECT_EQ(view->steps.name(), "rub");
  rubBubble(3);
  // The third bubble finished the step: the next is current before the ending runs.
  EXPECT_EQ(view->endings, 1);
  EXPECT_EQ(view->endingSawStep, "second");
  EXPECT_TRUE(view->steps.at("second"));
  EXPECT_TRUE(view->steps.passed("rub"));
  EXPECT_EQ(view->steps.counter, 0);
  EXPECT_EQ(tray.state(1), ToolState::Done);
  EXPECT_EQ(tray.button(1)->opacity(), kit::kUnusable);
  EXPECT_EQ(tray.icon(1)->opacity(), kit::kUnusable);
  // Moves and the lift now go to the second step, which has no such handlers.
  rubBubble(1, 3);
  up(kSlots[0]);
  // The one counted lift is the early one, made while "rub" was still current.
  EXPECT_EQ(view->endedCalls, 1);
  EXPECT_EQ(view->endings, 1);

  // The badge spins in 1.2 s, then tool 2 is ready.
  EXPECT_EQ(tray.state(2), ToolState::Waiting);
  seconds(1.25);
  EXPECT_FLOAT_EQ(tray.badge(1)->scaleX(), 1);
  EXPECT_EQ(tray.state(2), ToolState::Ready);
  tap(view, kSlots[1]);
  EXPECT_TRUE(view->steps.done());
  EXPECT_EQ(view->steps.name(), "");
  EXPECT_TRUE(view->isComplete());
  ASSERT_EQ(gameEvents.count("complete"), 1u);
  // Completing again, loudly or quietly, must not send a second event.
  view->complete(1.0f);
  view->completeQuietly();
  EXPECT_EQ(gameEvents.count("complete"), 1u);
  // Touches after the last step reach no step.
  int began = view->beganCalls;
  tap(view, kSlots[0]);
  EXPECT_EQ(view->beganCalls, began);
  seconds(1.6);
  EXPECT_NE(view->hint()->phaseParticle(), nullptr);
  EXPECT_TRUE(view->hud()->doneButton()->isVisible());
}

TEST_F(ActivityKitTest, GroupsLeaveInOrderAndSpentToolsCannotBeTakenAgain) {
  auto& tray = view->tray;
  bool gone = false;
  // Button 1 shrinks from 0.3 s to 0.8 s and button 2 from 0.5 s to 1.0 s. At 0.85 s the first is
  // gone but the callback has not run, because it waits for the whole group. By 1.05 s it has.
  tray.leaveGroup(1, 0.3f, 0.2f, 0.5f, [&] { gone = true; });
  tray.arriveGroup(2, 1.3f, 0.2f, OnLanding::PointAndReady);
  seconds(0.3 + 0.5 + 0.05);
  EXPECT_FLOAT_EQ(tray.button(1)->scaleX(), 0);
  EXPECT_FALSE(gone);
  seconds(0.2);
  EXPECT_TRUE(gone);
  seconds(1.0);
  // Tool 3 sets off at 1.3 s and lands at 1.9 s, and the clock now stands at 2.05 s. The arrow
  // points from 70 left of the button, 1036 - 70 = 966.
  EXPECT_EQ(tray.state(3), ToolState::Ready);
  EXPECT_TRUE(arrowAt({966, 382}));
  // A shrunk button has an empty box; the spent-on-press tool goes 254 at once.
  EXPECT_EQ(tray.toolAt(kSlots[0]), 3);
  tray.press(3);
  EXPECT_EQ(tray.state(3), ToolState::InHand);
  EXPECT_EQ(tray.button(3)->opacity(), kit::kUnusable);
  EXPECT_EQ(tray.toolAt(kSlots[0]), 0);
  // Putting back an ordinary tool makes it ready again, but one spent on press keeps its dimmed
  // button.
  tray.putBack(3);
  EXPECT_EQ(tray.button(3)->opacity(), kit::kUnusable);
  tray.ready(4);
  tray.wait(4);
  EXPECT_EQ(tray.state(4), ToolState::Waiting);
  EXPECT_EQ(tray.toolAt(kSlots[1]), 0);
  // Unknown tools are ignored.
  tray.pointAt(0);
  tray.pointAt(5);
  tray.ready(9);
  EXPECT_EQ(tray.toolAt({-500, -500}), 0);
}

TEST_F(ActivityKitTest, LeavingStopsTheLoopAndGivesDeliveryBack) {
  view->startLoop("Dryer.mp3");
  view->startLoop("Spa_shower.mp3");
  // Starting a second loop replaces the first, so one activity never has two playing.
  EXPECT_EQ(audio->playingLoops().size(), 1u);
  // Delivery belongs to the event system, which outlives the activity. If leaving did not turn it
  // back on, the next scene would get no touches.
  view->Disable_Touch();
  Director::get().replaceScene(Scene::create());
  frames(2);
  EXPECT_TRUE(audio->playingLoops().empty());
  EXPECT_TRUE(events().isEnabled());
}

TEST_F(ActivityKitTest, CancelledTouchEndsLikeALiftAndLogs) {
  seconds(2.5);
  down(kSlots[0]);
  // A cancelled touch goes through the same lift handler, otherwise the tool would be left in
  // hand.
  events().touchCancel(0, view->toWorld(kSlots[0]));
  EXPECT_EQ(view->tray.state(1), ToolState::Ready);
  EXPECT_EQ(logs.back(), "1=Vec2(1036,382);");
}

// Raising to full and washing to nothing, with the thresholds that stop a target taking more.
struct RubCase {
  kit::RubWay way;
  int start;
  // Zero means the start value is already at the threshold, so the target never reports finishing
  // and keeps its opacity.
  int contactsToFinish;
  int end;
};

TEST_F(ActivityKitTest, RubTargetsCountContactsToTheirThresholds) {
  // Each contact changes opacity by 6. Raising jumps to 255 once the value is above 250, and
  // washing drops to 0 once it is below 12. A target standing exactly at 250 or 12 takes no
  // contact and does not count as finished.
  const RubCase cases[] = {
      {kit::RubWay::Raise, 0, 42, 255},   // 0 + 6 x 42 = 252 > 250
      {kit::RubWay::Raise, 245, 1, 255},  // 251 > 250
      {kit::RubWay::Raise, 250, 0, 250},  // takes no contact
      {kit::RubWay::Wash, 255, 41, 0},    // 255 - 6 x 41 = 9 < 12
      {kit::RubWay::Wash, 17, 1, 0},      // 11 < 12
      {kit::RubWay::Wash, 12, 0, 12},     // takes no contact
  };
  for (const RubCase& c : cases) {
    Sprite* s = createSprite(view, "BV_SpunchBubble.png", {300, 300}, 1, 1, 0);
    s->setOpacity(uint8_t(c.start));
    std::array<Sprite*, 2> targets{nullptr, s};
    kit::RubTargets rub(view, targets, c.way, 1);
    int contacts = 0;
    bool finished = false;
    // The limit of 60 is above the longest case, 42, so a target that never finishes ends the loop
    // instead of hanging the test.
    for (int k = 0; k < 60 && !finished; ++k) finished = rub.rub({300, 300}, [&] { ++contacts; });
    EXPECT_EQ(finished, c.contactsToFinish > 0) << c.start;
    EXPECT_EQ(contacts, c.contactsToFinish) << c.start;
    EXPECT_EQ(s->opacity(), c.end) << c.start;
    // Finished once: further contacts report nothing.
    EXPECT_FALSE(rub.rub({300, 300}));
    EXPECT_FALSE(rub.rub({-300, -300}));
  }
}

TEST_F(ActivityKitTest, ARubStopsAtTheTargetThatFinishesTheStep) {
  std::array<Sprite*, 3> two{};
  for (size_t i = 1; i < 3; ++i) {
    two[i] = createSprite(view, "BV_SpunchBubble.png", {300, 300}, 1, 1, 0);
    // One contact is enough for either sprite: 248 + 6 = 254, which is above 250. Both lie under
    // the same point, so only stopping early can leave the second at 248.
    two[i]->setOpacity(248);
  }
  kit::RubTargets rub(view, two, kit::RubWay::Raise, 1);
  EXPECT_TRUE(rub.rub({300, 300}));
  EXPECT_EQ(two[1]->opacity(), 255);
  EXPECT_EQ(two[2]->opacity(), 248);  // not reached
  EXPECT_EQ(rub.finished(), 1);
}

TEST_F(ActivityKitTest, ThrottledEffectPlaysOncePerPeriod) {
  Node* clock = view->clock;
  EXPECT_TRUE(kit::throttledEffect(clock, "towel rub.mp3", 0.79f));
  EXPECT_FALSE(kit::throttledEffect(clock, "towel rub.mp3", 0.79f));
  // Just over the 0.79 s period, so the sound may play again.
  seconds(0.8);
  EXPECT_TRUE(kit::throttledEffect(clock, "towel rub.mp3", 0.79f));
  EXPECT_EQ(audio->countPlays("towel rub.mp3"), 2u);
  EXPECT_FALSE(view->tray.rubSound(2, clock));  // tool 2 has no rub sound
}

TEST_F(ActivityKitTest, MeterShowsEmptyAndHidesReset) {
  auto& m = view->meter;
  EXPECT_FALSE(m.isShown());
  m.show();
  m.advance(0.33f, 0.98f);
  EXPECT_NEAR(m.percent(), 0.33f, 1e-4);
  // The star moves by the second argument from its start: 532 + 0.98 = 532.98.
  EXPECT_NEAR(m.star()->position().x, 532.98f, 1e-3);
  m.fill();
  EXPECT_FLOAT_EQ(m.percent(), 100);
  // Hiding also resets the bar and the star, so the next `show` starts from empty.
  m.hide();
  EXPECT_FALSE(m.back()->isVisible());
  EXPECT_FLOAT_EQ(m.percent(), 0);
  EXPECT_FLOAT_EQ(m.star()->position().x, 532);
}

TEST_F(ActivityKitTest, StepsAreNamedByTheirTable) {
  auto& s = view->steps;
  EXPECT_EQ(s.count(), 2u);
  EXPECT_EQ(s.indexOf("second"), 1u);
  // An unknown name gives the number of steps, one past the last index, so check the result before
  // using it as an index.
  EXPECT_EQ(s.indexOf("nothing"), 2u);
  EXPECT_EQ(static_cast<kit::Activity*>(view)->steps(), &s);
  // Finishing by name works only for the current step. Here "rub" is current, so the call is
  // refused and nothing moves on.
  EXPECT_FALSE(s.finish("second"));
  EXPECT_TRUE(s.at("rub"));
}

}  // namespace
