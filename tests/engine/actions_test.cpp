// Actions: values over time, compositions, counts, stopping and removal from call-backs.
#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/actions/actions.h"
#include "engine/core/sprite.h"
#include "engine/platform/files.h"
#include "test_support.h"

namespace eng {
namespace {

// Steps the director frame by frame and checks what actions do to a node's position, scale,
// opacity, visibility and count of running actions. The table-driven tests build a fresh node per
// case, prepare it, start an action and read the node back at chosen frames, so expected values
// are worked out from the elapsed share of the duration. Later tests cover what happens around the
// values: call-back order, leftover time, stopping, removal and node lifetime. Durations are
// picked to be whole frames at 60 per second, for example 0.1 s as 6 frames and 0.25 s as 15.
// Steps longer than a frame are given to the director directly where one step has to span several
// elements.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kEps = 1e-3f;

// A running scene; step() advances the director by frames of 1/60 s.
class ActionsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A step of zero length passes no time, so the frames a test counts start with its own first
    // step.
    Director::get().step(0);
  }
  // The position is set before the node joins the scene. The returned pointer is borrowed: it is
  // good only while the scene, or something else, holds the node.
  Node* addNode(Vec2 at = {}) {
    Node* n = Node::create();
    n->setPosition(at);
    scene->addChild(n);
    return n;
  }
  static void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Director::get().step(kFrame);
  }
};

// Reference curves, written out independently of the engine's.
float backOut(float t) {
  const float s = 1.70158f;
  float u = t - 1;
  // u runs from -1 to 0, which gives 0 at t = 0 and 1 at t = 1. In between the curve peaks at
  // about 1.1 near t = 0.58, which is the overshoot the tests below look for.
  return u * u * ((s + 1) * u + s) + 1;
}
float backIn(float t) {
  const float s = 1.70158f;
  // The mirror image of backOut, 1 - backOut(1 - t), so it dips below 0 early on: at t = 0.1 it is
  // 0.01 * (0.270 - 1.702), about -0.014.
  return t * t * ((s + 1) * t - s);
}

struct EaseCase {
  const char* name;
  // Takes the plain action and returns the one to run, which is the same action for the linear
  // case.
  std::function<FiniteTimeAction*(FiniteTimeAction*)> wrap;
  // Maps the elapsed share of the duration, 0 to 1, to the expected share of the change; it may
  // leave that range in between.
  std::function<float(float)> curve;
};

TEST_F(ActionsTest, EasingsFollowTheirCurvesAtSampleTimes) {
  // easeOut with rate r is expected to follow t to the power 1/r. With rate 2, frame 15 of 60 is t
  // = 0.25, so the move of 100 has already covered 50.
  const EaseCase cases[] = {
      {"linear", [](FiniteTimeAction* a) { return a; }, [](float t) { return t; }},
      {"backOut", act::easeBackOut, backOut},
      {"backIn", act::easeBackIn, backIn},
      {"sineOut", act::easeSineOut,
       [](float t) { return std::sin(t * std::numbers::pi_v<float> / 2); }},
      {"easeOut2", [](FiniteTimeAction* a) { return act::easeOut(a, 2); },
       [](float t) { return std::sqrt(t); }},
      {"easeOut3", [](FiniteTimeAction* a) { return act::easeOut(a, 3); },
       [](float t) { return std::cbrt(t); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode({0, 0});
    n->runAction(c.wrap(act::moveBy(1, {100, 0})));
    int done = 0;
    for (int frame : {6, 15, 30, 45, 54, 60}) {
      // The listed frames count from the start of the action, so only the difference is stepped:
      // 6, then 9, then 15 and so on.
      step(frame - done);
      done = frame;
      EXPECT_NEAR(n->position().x, 100 * c.curve(float(frame) / 60), 0.01f) << "frame " << frame;
    }
    // Sixty steps of 1/60 s must add up to the full second; a rounding shortfall would leave the
    // action running here.
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
  }
}

TEST_F(ActionsTest, BackOutMoveOvershootsItsGoalAndSettles) {
  Node* n = addNode();
  n->setPosition(0, 0);
  n->runAction(act::easeBackOut(act::moveTo(0.6f, {100, 0})));
  float furthest = 0;
  // 0.6 s is 36 frames, so the last pass of the loop is the one that ends the move.
  for (int i = 0; i < 36; ++i) {
    step();
    furthest = std::max(furthest, n->position().x);
  }
  // The curve's peak of about 1.1 falls near frame 21 and carries x to about 110; 105 leaves room
  // for sampling at whole frames.
  EXPECT_GT(furthest, 105.0f);
  EXPECT_FLOAT_EQ(n->position().x, 100.0f);
}

TEST_F(ActionsTest, BackOutScaleToZeroGoesBelowZero) {
  Node* n = addNode();
  n->setScale(1);
  n->runAction(act::easeBackIn(act::scaleTo(1, 0)));
  // At t = 0.1 the curve is about -0.014, so a change of -1 from scale 1 gives about 1.014.
  step(6);
  EXPECT_GT(n->scale(), 1.0f);  // back-in first pulls the other way
  n->stopAllActions();
  // scaleTo takes its start value from the node, so the scale must be back at 1 before the second
  // run.
  n->setScale(1);
  n->runAction(act::easeBackOut(act::scaleTo(1, 0)));
  float lowest = 1;
  for (int i = 0; i < 60; ++i) {
    step();
    lowest = std::min(lowest, n->scale());
  }
  // Going from 1 to 0, an overshoot of a tenth means a scale of about -0.1; it must not be clamped
  // at zero.
  EXPECT_LT(lowest, -0.05f);
  EXPECT_FLOAT_EQ(n->scale(), 0.0f);
}

struct PropertyCase {
  const char* name;
  // Runs before the action is made and started, so the action finds these values as its start.
  std::function<void(Node*)> prepare;
  std::function<FiniteTimeAction*()> make;
  // Reduces the node to one number; cases that watch two properties add them, or weight one, so
  // that a single sample checks both.
  std::function<float(Node*)> read;
  // Frames must ascend, because the test steps by the difference to the previous sample and a
  // negative count steps nothing.
  std::vector<std::pair<int, float>> samples;  // frame, value
};

TEST_F(ActionsTest, PropertyActionsAndCompositionsAtSampleTimes) {
  auto x = [](Node* n) { return n->position().x; };
  auto y = [](Node* n) { return n->position().y; };
  auto none = [](Node*) {};
  // Values follow from the share of the duration: fading from 255 to 0 in 60 frames leaves 255 *
  // 2/3 = 170 at frame 20. For scaleTo x/y, frame 30 has x half-way from 1 to 3 and y half-way
  // from 1 to 0, read as 2 * 10 + 0.5 = 20.5.
  const PropertyCase cases[] = {
      {"rotateTo goes linearly, not the short way",
       none,
       [] { return act::rotateTo(1, 270); },
       [](Node* n) { return n->rotation(); },
       {{30, 135}, {60, 270}}},
      {"rotateBy",
       [](Node* n) { n->setRotation(10); },
       [] { return act::rotateBy(0.5f, -40); },
       [](Node* n) { return n->rotation(); },
       {{15, -10}, {30, -30}, {60, -30}}},
      {"fadeTo rounds to whole steps",
       none,
       [] { return act::fadeTo(1, 0); },
       [](Node* n) { return float(n->opacity()); },
       {{20, 170}, {60, 0}}},
      {"fadeIn",
       [](Node* n) { n->setOpacity(0); },
       [] { return act::fadeIn(0.5f); },
       [](Node* n) { return float(n->opacity()); },
       {{10, 85}, {30, 255}}},
      {"scaleTo x/y",
       none,
       [] { return act::scaleTo(1, 3, 0); },
       [](Node* n) { return n->scaleX() * 10 + n->scaleY(); },
       {{30, 20.5f}, {60, 30}}},
      {"scaleBy",
       [](Node* n) { n->setScale(2); },
       [] { return act::scaleBy(1, 0.5f); },
       [](Node* n) { return n->scale(); },
       {{30, 1.5f}, {60, 1}}},
      {"tintTo",
       none,
       [] {
         return act::tintTo(1, Color3B{0, 0, 0});
       },
       [](Node* n) { return float(n->color().g); },
       {{20, 170}, {60, 0}}},
      {"sequence",
       none,
       [] {
         // The second move starts from where the first ended: frame 45 is half-way through it, 100
         // - 25 = 75.
         return act::seq({act::moveBy(0.5f, {100, 0}), act::moveBy(0.5f, {-50, 0})});
       },
       x,
       {{15, 50}, {30, 100}, {45, 75}, {60, 50}}},
      {"sequence with delay and place",
       none,
       [] {
         // The delay ends at frame 15 and the place happens in that same step, so x is 0 at frame
         // 14 and 10 at frame 15. Frame 30 is then half-way through the move, 10 + 10.
         return act::seq({act::delay(0.25f), act::place({10, 0}), act::moveBy(0.5f, {20, 0})});
       },
       x,
       {{14, 0}, {15, 10}, {30, 20}, {45, 30}, {90, 30}}},
      {"spawn lasts as long as the longest",
       none,
       [] {
         // At frame 30 the short move is complete and the long one half done, 100 + 30. After that
         // only y still grows, up to 100 + 60.
         return act::spawn({act::moveBy(0.5f, {100, 0}), act::moveBy(1, {0, 60})});
       },
       [](Node* n) { return n->position().x + n->position().y; },
       {{30, 130}, {60, 160}}},
      {"repeat restarts its inner action",
       none,
       [] {
         // Each round takes 15 frames and adds 10. Frame 21 is one full round plus 6 of 15 frames,
         // 10 + 4 = 14, and after four rounds x stays at 40.
         return act::repeat(act::moveBy(0.25f, {10, 0}), 4);
       },
       x,
       {{15, 10}, {21, 14}, {60, 40}, {120, 40}}},
      {"repeat of a to-action restarts from where it is",
       none,
       [] {
         // Frames 8 and 23 are both 8 frames into a round, 10 * 8/15 = 5.3333. They agree only if
         // each round of moveTo starts again from the 0 that place has just set.
         return act::repeat(act::seq({act::moveTo(0.25f, {10, 0}), act::place({0, 0})}), 3);
       },
       x,
       {{8, 5.3333f}, {23, 5.3333f}, {80, 0}}},
      {"jumpBy arcs and lands",
       none,
       [] {
         // Two jumps share 60 frames, so frames 15 and 45 are their tops and frame 30 is a
         // landing. The steady rise to 30 is added below the arc: 7.5 + 100 at frame 15.
         return act::jumpBy(1, {0, 30}, 100, 2);
       },
       y,
       {{15, 7.5f + 100}, {30, 15}, {45, 22.5f + 100}, {60, 30}}},
      {"jumpTo",
       [](Node* n) { n->setPosition(50, 0); },
       [] {
         // The goal is absolute: from x = 50 to 150 the half-way point is 100, and the top of the
         // single jump adds 40.
         return act::jumpTo(1, {150, 0}, 40, 1);
       },
       [](Node* n) { return n->position().x + n->position().y; },
       {{30, 100 + 40}, {60, 150}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    c.prepare(n);
    n->runAction(c.make());
    int done = 0;
    for (auto [frame, value] : c.samples) {
      step(frame - done);
      done = frame;
      EXPECT_NEAR(c.read(n), value, 0.02f) << "frame " << frame;
    }
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, ForeverPulseKeepsRunningAndCounts) {
  Node* n = addNode();
  // One pulse is 24 frames, 12 down and 12 up. Frame 6 is half-way down and frame 18 half-way up,
  // and both read 0.925.
  n->runAction(act::forever(act::seq({act::scaleTo(0.2f, 0.85f), act::scaleTo(0.2f, 1)})));
  step(6);
  EXPECT_NEAR(n->scale(), 0.925f, kEps);
  step(6);
  EXPECT_NEAR(n->scale(), 0.85f, kEps);
  step(6 + 24 * 100);  // 100 more pulses later it is at the same phase
  EXPECT_NEAR(n->scale(), 0.925f, kEps);
  // However many rounds have passed, the endless action still counts as one.
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, MovementsOnOneNodeAddUp) {
  // The main-menu puppy walks to a point while jumping in place; both land exactly.
  Node* puppy = addNode({-800, 232});
  puppy->runAction(act::moveTo(5, {276, 232}));
  puppy->runAction(act::jumpBy(5, {0, 0}, 120, 5));
  step(30);  // 0.5 s: a tenth of the walk, the top of the first of five 1 s jumps
  EXPECT_NEAR(puppy->position().x, -800 + 1076 * 0.1f, 0.01f);
  EXPECT_NEAR(puppy->position().y, 232 + 120, 0.01f);
  step(270);
  EXPECT_EQ(puppy->position().x, 276);  // the jump never moved x, so the walk lands exactly
  EXPECT_NEAR(puppy->position().y, 232, 0.01f);

  // Two "by" movements and a jump: every displacement is applied.
  Node* hand = addNode({0, 0});
  // After 30 frames x has half of 100 and half of the jump's 10. y has the finished 50, half of
  // the jump's 10 and the full height of 20, since a single jump is at its top half-way.
  hand->runAction(act::moveBy(1, {100, 0}));
  hand->runAction(act::moveBy(0.5f, {0, 50}));
  hand->runAction(act::jumpBy(1, {10, 10}, 20, 1));
  step(30);
  EXPECT_NEAR(hand->position().x, 50 + 5, 0.01f);
  EXPECT_NEAR(hand->position().y, 50 + 5 + 20, 0.01f);
  step(30);
  EXPECT_NEAR(hand->position().x, 110, 0.01f);
  EXPECT_NEAR(hand->position().y, 60, 0.01f);

  // The game moving the node during a movement keeps its change.
  Node* n = addNode({0, 0});
  n->runAction(act::moveBy(1, {60, 0}));
  step(30);
  // This holds only if a movement adds its displacement to the current position. One that wrote
  // its start plus a share of the way would put y back to 0 on the next frame.
  n->setPosition(n->position() + Vec2(0, 40));
  step(30);
  EXPECT_NEAR(n->position().x, 60, 0.01f);
  EXPECT_NEAR(n->position().y, 40, 0.01f);
}

TEST_F(ActionsTest, ToActionsTakeTheirStartValueWhenTheyStart) {
  Node* n = addNode({0, 0});
  act::Fn move = act::moveTo(1, {100, 0});
  n->setPosition(50, 0);  // after creation, before running
  n->runAction(move);
  step(30);
  // Half-way from 50 to 100 is 75; a start value taken at creation would give 50.
  EXPECT_NEAR(n->position().x, 75, 0.01f);

  // Inside a sequence the element starts when it is reached.
  Node* m = addNode({0, 0});
  m->setScale(1);
  m->runAction(act::seq({act::delay(0.5f), act::scaleTo(0.5f, 2)}));
  step(15);
  // Frame 15 lies inside the 30-frame delay, so scaleTo has not started yet and must pick up this
  // 0. Frame 45 is then half-way from 0 to 2, which is 1; starting from the old scale of 1 would
  // give 1.5.
  m->setScale(0);
  step(30);
  EXPECT_NEAR(m->scale(), 1, 0.01f);
  step(15);
  EXPECT_FLOAT_EQ(m->scale(), 2);
}

TEST_F(ActionsTest, LastStartedWinsForOtherProperties) {
  Node* n = addNode();
  n->runAction(act::scaleTo(1, 3));
  step(30);  // scale 2
  n->runAction(act::scaleTo(0.5f, 0));
  step(15);
  // Both actions are still running and write the scale in each frame. The first alone would be at
  // 2.5 here, so the later one must be applied after it.
  EXPECT_NEAR(n->scale(), 1, 0.02f);  // the second one, from 2 towards 0
}

TEST_F(ActionsTest, ZeroDurationAndInstantStepsRunInOrderWithinOneStep) {
  Node* n = addNode({0, 0});
  std::vector<int> order;
  n->setVisible(true);
  // Elements of zero duration use up no time, so the sequence passes through the whole list in a
  // single step. moveTo(0) still sets its goal, which the later place then overwrites.
  n->runAction(
      act::seq({act::call([&] { order.push_back(1); }), act::hide(), act::moveTo(0, {5, 5}),
                act::call([&] { order.push_back(2); }), act::delay(0), act::place({7, 7}),
                act::call([&] { order.push_back(3); })}));
  EXPECT_TRUE(order.empty());  // nothing runs before the first step
  step();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(n->isVisible());
  EXPECT_EQ(n->position(), Vec2(7, 7));
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceCarriesLeftoverTimeIntoTheNextElement) {
  Node* n = addNode({0, 0});
  n->runAction(act::seq({act::moveBy(0.1f, {10, 0}), act::moveBy(0.1f, {0, 10})}));
  // The first move uses 0.1 s of the step and the remaining 0.05 s is half of the second, so y is
  // 5. Dropping the remainder would leave y at 0.
  Director::get().step(0.15);
  EXPECT_NEAR(n->position().x, 10, kEps);
  EXPECT_NEAR(n->position().y, 5, kEps);
}

struct RepeatCase {
  const char* name;
  uint32_t times;
  double dt;
  int steps;
  int calls;
  // Whether the action is still counted on the node after the last step.
  bool running;
};

TEST_F(ActionsTest, RepeatRunsItsCallbacksOncePerRepetition) {
  // A round lasts 0.1 s, or 6 frames: 29 frames hold 4 full rounds, and 0.25 s holds 2. The
  // endless cases stop half-way through a round, at 100.05 s or 6003 frames, so the expected 1000
  // calls do not hang on rounding at a boundary.
  const RepeatCase cases[] = {
      {"frame by frame", 5, kFrame, 60, 5, false},
      {"not yet finished", 5, kFrame, 29, 4, true},
      {"one large step spans every repetition", 5, 1.0, 1, 5, false},
      {"a step spanning two and a half", 3, 0.25, 1, 2, true},
      {"then the rest", 3, 0.25, 2, 3, false},
      {"zero times", 0, kFrame, 1, 0, false},
      {"-1 keeps going", uint32_t(-1), 100.05, 1, 1000, true},
      {"-1 frame by frame stays exact", kRepeatForever, kFrame, 6003, 1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    int calls = 0;
    n->runAction(act::repeat(act::seq({act::delay(0.1f), act::call([&] { ++calls; })}), c.times));
    for (int i = 0; i < c.steps; ++i) Director::get().step(c.dt);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(n->numberOfRunningActions(), c.running ? 1u : 0u);
    // Some cases are still running here. Removing the node ends their actions before the counter
    // they refer to goes out of scope.
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, RepeatAndForeverOfInstantActions) {
  Node* n = addNode();
  int calls = 0;
  n->runAction(act::repeat(act::call([&] { ++calls; }), 3));
  step();
  EXPECT_EQ(calls, 3);  // zero duration: all repetitions in the first step
  EXPECT_EQ(n->numberOfRunningActions(), 0u);

  int ticks = 0;
  // An endless action without duration never uses up the time of a step, so it has to be limited
  // to one round per step or the step would not return.
  n->runAction(act::forever(act::call([&] { ++ticks; })));
  step(4);
  EXPECT_EQ(ticks, 4);  // endless instant: once per step
  n->stopAllActions();

  // Forever spanning several repetitions in one step runs each.
  int pulses = 0;
  n->runAction(act::forever(act::seq({act::delay(0.1f), act::call([&] { ++pulses; })})));
  // 1.05 s holds ten full rounds of 0.1 s and half of an eleventh.
  Director::get().step(1.05);
  EXPECT_EQ(pulses, 10);
}

TEST_F(ActionsTest, RunningCountDropsToZeroInTheStepOfTheLastElement) {
  Node* n = addNode();
  n->runAction(act::delay(0.5f));
  EXPECT_EQ(n->numberOfRunningActions(), 1u);  // a delay counts from the moment it runs
  step(29);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
  step();
  EXPECT_EQ(n->numberOfRunningActions(), 0u);

  // A sequence ending in a call-back: gone in the step where the call-back runs.
  uint64_t calledAt = 0;
  n->runAction(act::seq({act::scaleTo(0.1f, 0.5f), act::scaleTo(0.1f, 1),
                         act::call([&] { calledAt = Director::get().frames(); })}));
  while (calledAt == 0) {
    // Checked before each step: while the call-back is still to come, the sequence must count as
    // running.
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    step();
  }
  EXPECT_EQ(calledAt, Director::get().frames());
  EXPECT_EQ(n->numberOfRunningActions(), 0u);

  // Several actions: each leaves on its own.
  n->runAction(act::delay(0.1f));
  n->runAction(act::delay(0.2f));
  n->runAction(act::forever(act::delay(0.1f)));
  // Six frames end the 0.1 s delay, leaving the longer delay and the endless action; six more
  // leave only the endless one.
  step(6);
  EXPECT_EQ(n->numberOfRunningActions(), 2u);
  step(6);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, StopAllActionsIsImmediateAndRestoresNothing) {
  Node* n = addNode();
  n->runAction(act::forever(act::seq({act::scaleTo(0.2f, 0.8f), act::scaleTo(0.2f, 1)})));
  n->runAction(act::blink(1, 2));
  step(6);
  // Frame 6 falls in the hidden half of the first 0.5 s blink, so a stop that restored visibility
  // would show up as a difference below.
  bool visible = n->isVisible();
  n->stopAllActions();
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
  step(30);
  EXPECT_NEAR(n->scale(), 0.9f, kEps);  // the pulse stays mid-scale
  EXPECT_EQ(n->isVisible(), visible);   // a stopped blink does not restore
}

// What a call-back does to its own node from inside its sequence.
struct SelfStopCase {
  const char* name;
  std::function<void(Node*)> inCallback;
  // Puts the sequence in a repeat of three, so stopping has to prevent the later rounds as well.
  bool wrapInRepeat;
  // Adds a second member whose call-back is due at the same 0.1 s, after the stopping one; it must
  // not run either.
  bool wrapInSpawn;
};

TEST_F(ActionsTest, StoppingFromInsideOwnCallbackRunsNothingFurther) {
  const SelfStopCase cases[] = {
      {"stopAllActions", [](Node* n) { n->stopAllActions(); }, false, false},
      {"stopAllActions in repeat", [](Node* n) { n->stopAllActions(); }, true, false},
      {"stopAllActions in spawn", [](Node* n) { n->stopAllActions(); }, false, true},
      {"removeFromParent", [](Node* n) { n->removeFromParent(); }, false, false},
      {"removeFromParent in repeat", [](Node* n) { n->removeFromParent(); }, true, false},
      {"parent removes all children", [](Node* n) { n->parent()->removeAllChildren(); }, false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* holder = addNode();
    // Owned here so that the node can still be inspected after the call-back has taken it out of
    // the tree.
    Ptr<Node> n = Node::create();
    holder->addChild(n.get());
    int after = 0;
    auto again = [&] { ++after; };
    // The call-back captures a plain pointer under the same name, so the action does not itself
    // own the node that runs it.
    act::Fn body = act::seq({act::delay(0.1f), act::call([&, n = n.get()] {
                               c.inCallback(n);
                               n->setScale(1);  // the call-back goes on after stopping
                             }),
                             act::call(again), act::moveBy(0.5f, {10, 0})});
    if (c.wrapInRepeat) body = act::repeat(body, 3);
    if (c.wrapInSpawn) body = act::spawn({body, act::seq({act::delay(0.1f), act::call(again)})});
    n->runAction(body);
    // A separate action on the same node: stopping must reach it too, not just the sequence the
    // call-back belongs to.
    n->runAction(act::seq({act::delay(0.2f), act::call(again)}));
    // One step long enough for each element after the call-back to fall due within it. Anything
    // that went on working through the leftover time after the stop would raise the counter at
    // once.
    Director::get().step(1.0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    step(60);
    EXPECT_EQ(after, 0);
    holder->removeFromParent();
  }
}

// A node that reports when it is destroyed.
class Probe : public Node {
 public:
  explicit Probe(bool* dead) : dead_(dead) {}
  ~Probe() override { *dead_ = true; }

 private:
  // Borrowed: the flag must outlive the node, since the destructor writes through it.
  bool* dead_;
};

TEST_F(ActionsTest, NodeRemovedInsideItsCallbackLivesUntilTheStepEndsThenGoes) {
  bool dead = false;
  Node* n = make<Probe>(&dead);
  scene->addChild(n);
  bool sawAlive = false;
  // The call-back goes on using n after the removal, so the node must stay alive until the step is
  // over, although its actions are already gone from the count.
  n->runAction(act::seq({act::call([&, n] {
                           n->removeFromParent();
                           sawAlive = !dead && n->numberOfRunningActions() == 0;
                         }),
                         act::call([] { FAIL() << "ran after removal"; })}));
  step();
  EXPECT_TRUE(sawAlive);
  EXPECT_TRUE(dead);

  // removeSelf does the same from an action.
  dead = false;
  n = make<Probe>(&dead);
  scene->addChild(n);
  n->runAction(act::seq({act::delay(0.1f), act::removeSelf(), act::hide()}));
  step(5);
  EXPECT_FALSE(dead);
  EXPECT_TRUE(n->isVisible());
  // The sixth frame ends the delay and removes the node. From here n dangles, and only the flag
  // may be read.
  step(1);
  EXPECT_TRUE(dead);
}

TEST_F(ActionsTest, ActionsKeepTheirNodeAliveUntilTheyEnd) {
  bool dead = false;
  Node* n = make<Probe>(&dead);
  scene->addChild(n);
  n->runAction(act::delay(0.1f));
  n->removeFromParent(false);  // no cleanup: the action stays, paused, and holds the node
  step(30);
  EXPECT_FALSE(dead);
  scene->addChild(n);
  // The delay needs its full 6 frames once the node is back: none of the 30 frames spent outside
  // the scene counted.
  step(6);
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
  n->removeFromParent();
  step();
  EXPECT_TRUE(dead);
}

TEST_F(ActionsTest, BlinkRestoresTheStartingVisibilityOnlyAtTheEnd) {
  for (bool startVisible : {true, false}) {
    SCOPED_TRACE(startVisible);
    Node* n = addNode();
    n->setVisible(startVisible);
    n->runAction(act::blink(2, 4));  // blinks of 0.5 s: hidden, then shown
    std::vector<bool> seen;
    // Unlike the other tables, each count is measured from a fresh blink, because the loop stops,
    // resets and restarts it. With 15 frames hidden and 15 shown, frame 36 is 6 into the second
    // blink, hidden, and frame 54 is 24 into it, shown.
    for (int frame : {6, 24, 36, 54}) {
      step(frame);
      seen.push_back(n->isVisible());
      n->stopAllActions();
      n->setVisible(startVisible);
      n->runAction(act::blink(2, 4));
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    n->stopAllActions();
    n->runAction(act::blink(2, 4));
    step(120);
    // The last half of a blink shows the node, so for a node that started hidden the end has to
    // hide it again.
    EXPECT_EQ(n->isVisible(), startVisible);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
  }
}

TEST_F(ActionsTest, ActionsOfNodesNotRunningDoNotAdvance) {
  Node* n = Node::create();
  n->setPosition(0, 0);
  n->runAction(act::moveBy(1, {60, 0}));
  step(30);  // not in the scene yet
  EXPECT_EQ(n->position().x, 0);
  scene->addChild(n);
  step(30);
  EXPECT_NEAR(n->position().x, 30, 0.01f);

  // A pushed scene covers ours: it stands still, then resumes after the pop.
  Director::get().pushScene(Scene::create());
  step();  // the push happens at the end of this step, which still moved n
  float frozen = n->position().x;
  step(10);
  EXPECT_EQ(n->position().x, frozen);
  Director::get().popScene();
  // The pop is taken up in this step. The move has had 30 frames plus the one of the push step, so
  // 29 more complete its 60.
  step();
  step(29);
  EXPECT_NEAR(n->position().x, 60, 0.01f);

  // Hidden or zero-scale nodes do run.
  Node* hidden = addNode();
  hidden->setVisible(false);
  hidden->setScale(0);
  hidden->runAction(act::moveBy(0.5f, {10, 0}));
  step(30);
  EXPECT_NEAR(hidden->position().x, 10, 0.01f);
}

TEST_F(ActionsTest, ActionAddedDuringUpdateStartsNextFrame) {
  Node* a = addNode();
  Node* b = addNode({0, 0});
  Node* c = addNode({0, 0});
  // Covers two situations: b has no action yet, while c already has one. In both, the new move
  // must not get the time of the step in which it was added.
  a->runAction(act::call([b, c] {
    b->runAction(act::moveBy(1, {60, 0}));  // b is stepped after a in this frame
    c->runAction(act::moveBy(1, {60, 0}));
  }));
  c->runAction(act::delay(10));  // c is already listed with the manager
  step();
  EXPECT_EQ(b->position().x, 0);
  EXPECT_EQ(c->position().x, 0);
  EXPECT_EQ(b->numberOfRunningActions(), 1u);
  step();
  // 60 units in one second is 1 unit per frame, so exactly one frame has counted.
  EXPECT_NEAR(b->position().x, 1, kEps);
  EXPECT_NEAR(c->position().x, 1, kEps);
}

TEST_F(ActionsTest, StopActionAndTagsAndClone) {
  Node* n = addNode({0, 0});
  Action* tagged = act::moveBy(1, {60, 0});
  tagged->setTag(7);
  n->runAction(tagged);
  n->runAction(act::moveBy(1, {0, 60}));
  // The very same object comes back, so running an action does not replace it with a copy.
  EXPECT_EQ(n->actionByTag(7), tagged);
  step(30);
  // Stopped half-way, x stays at 30 while the untagged move carries y on to 60.
  n->stopActionByTag(7);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
  step(30);
  EXPECT_NEAR(n->position().x, 30, 0.01f);
  EXPECT_NEAR(n->position().y, 60, 0.01f);

  // One description, run on two nodes through clones; each clone runs its own call-backs.
  int calls = 0;
  // Kept by the test: an action nobody runs is released at the end of the frame.
  Ptr<FiniteTimeAction> pulse = act::repeat(
      act::seq({act::scaleTo(0.1f, 2), act::scaleTo(0.1f, 1), act::call([&] { ++calls; })}), 2);
  Node* p = addNode();
  Node* q = addNode();
  p->runAction(pulse->clone());
  step(6);
  q->runAction(pulse->clone());
  step(3);
  // p is at frame 9, half-way back from 2 to 1, and q at frame 3, half-way up from 1 to 2.
  // Progress shared between the clones would break one of the two.
  EXPECT_NEAR(p->scale(), 1.5f, kEps);
  EXPECT_NEAR(q->scale(), 1.5f, kEps);
  step(60);
  // Two clones with two rounds each raise the one shared counter four times.
  EXPECT_EQ(calls, 4);
  Action* f = act::forever(act::rotateBy(1, 360))->clone();
  p->runAction(f);
  step(15);
  EXPECT_NEAR(p->rotation(), 90, 0.01f);
}

// Writes a w x h picture to path.
void writePicture(const std::string& path, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // A fatal assertion returns from the function it stands in, which is why this helper returns
  // void.
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
  ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

class AnimateTest : public ActionsTest {
 protected:
  void SetUp() override {
    ActionsTest::SetUp();
    // The process id keeps test programs running at the same time out of each other's directory.
    dir_ =
        std::filesystem::temp_directory_path() / ("biscuit_actions_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // Each picture has its own size, so a sprite's content size tells which one it shows.
    writePicture((dir_ / "frame 1.bmp").string(), 10, 20);
    writePicture((dir_ / "frame 2.bmp").string(), 30, 40);
    writePicture((dir_ / "frame 3.bmp").string(), 50, 60);
    writePicture((dir_ / "start.bmp").string(), 5, 5);
    Director::get().files().setAssetRoot(dir_.string());
  }
  void TearDown() override {
    // The engine is taken down first, while the picture files it was pointed at still exist.
    ActionsTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(AnimateTest, AnimationResizesWithEachFrameAndEndsOnTheLast) {
  Sprite* s = Sprite::create("start.bmp");
  scene->addChild(s);
  ASSERT_EQ(s->contentSize(), Size(5, 5));
  // Each picture stays for 0.2 s, 12 frames, and the whole takes 36. The samples at 13 and 25 sit
  // one frame past a change, away from rounding at the boundary.
  s->runAction(act::animate({"frame 1.bmp", "frame 2.bmp", "frame 3.bmp"}, 0.2f));
  const std::pair<int, Size> samples[] = {{1, {10, 20}},  {11, {10, 20}}, {13, {30, 40}},
                                          {25, {50, 60}}, {36, {50, 60}}, {90, {50, 60}}};
  int done = 0;
  for (auto [frame, size] : samples) {
    step(frame - done);
    done = frame;
    EXPECT_EQ(s->contentSize(), size) << "frame " << frame;
  }
  EXPECT_EQ(s->file(), "frame 3.bmp");
  EXPECT_EQ(s->numberOfRunningActions(), 0u);

  // Twice, each followed by a call-back; restoring puts the first picture back.
  int calls = 0;
  s->setTexture("start.bmp");
  // Two pictures of 6 frames make a round of 12, so frame 7 shows the second picture and frame 24
  // ends the second round.
  s->runAction(act::repeat(act::seq({act::animate({"frame 1.bmp", "frame 2.bmp"}, 0.1f, true),
                                     act::call([&] { ++calls; })}),
                           2));
  step(7);
  EXPECT_EQ(s->contentSize(), Size(30, 40));
  step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s->contentSize(), Size(10, 20));  // the second round began in the same step
  step(12);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(s->file(), "start.bmp");
  EXPECT_EQ(s->contentSize(), Size(5, 5));
}

TEST_F(AnimateTest, FlipXAndMissingFramesAreHarmless) {
  Sprite* s = Sprite::create("start.bmp");
  scene->addChild(s);
  s->runAction(act::seq({act::flipX(true), act::animate({"missing.png"}, 0.1f)}));
  step(10);
  EXPECT_TRUE(s->isFlippedX());
  EXPECT_EQ(s->contentSize(), Size(0, 0));
  Node* plain = addNode();
  // A plain node has no picture to flip or change, yet the sequence must still run its time and
  // leave the count.
  plain->runAction(act::seq({act::flipX(true), act::animate({"frame 1.bmp"}, 0.1f)}));
  step(10);
  EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng
