// Touch and key delivery: priority, claims, swallowing, the delivery switch and fingers.
#include <string>
#include <vector>

#include "engine/input/events.h"
#include "test_support.h"

namespace eng {
namespace {

// Plays touches and key releases into events() and compares the order in which listeners answer
// with an expected list. Nodes hang in the scene at chosen z orders, and listen() attaches a
// listener whose handlers append the node's name and the phase to the shared log. The value
// returned by onBegan is the claim: it decides whether the listener hears the rest of that
// finger's life. Handlers that need special behaviour are replaced after listen() has registered
// them, before the first touch is sent.
class EventsTest : public test::EngineTest {
 protected:
  // A node with a listener that logs its name for each phase it hears.
  TouchListener* listen(Node* node, const std::string& name, bool claim = true,
                        bool swallow = false) {
    auto* l = TouchListener::create();
    l->swallow = swallow;
    // The name is captured by copy because the handler runs long after listen() has returned; log
    // is reached through this.
    l->onBegan = [this, name, claim](Touch*) {
      log.push_back(name + ":began");
      return claim;
    };
    l->onMoved = [this, name](Touch*) { log.push_back(name + ":moved"); };
    l->onEnded = [this, name](Touch*) { log.push_back(name + ":ended"); };
    l->onCancelled = [this, name](Touch*) { log.push_back(name + ":cancelled"); };
    events().add(l, node);
    return l;
  }
  Node* child(Node* parent, int z) {
    auto* n = Node::create();
    parent->addChild(n, z);
    return n;
  }
  std::vector<std::string> log;
};

TEST_F(EventsTest, NodeDrawnLastIsAskedFirst) {
  auto* parent = child(scene, 0);
  auto* below = child(parent, -1);
  auto* above = child(parent, 1);
  auto* sibling = child(scene, 0);  // added after parent: drawn after its whole subtree
  // No listener claims or swallows, so the search runs through all four. Drawing goes below (-1),
  // parent, above (1), sibling, and the expected log is exactly the reverse.
  listen(parent, "parent", false);
  listen(below, "below", false);
  listen(above, "above", false);
  listen(sibling, "sibling", false);
  events().touchDown(0, {1, 1});
  EXPECT_EQ(log, (std::vector<std::string>{"sibling:began", "above:began", "parent:began",
                                           "below:began"}));
}

TEST_F(EventsTest, ClaimedTouchFollowsItsListenersAndSwallowStopsTheSearch) {
  auto* a = child(scene, 0);
  auto* b = child(scene, 1);
  auto* c = child(scene, 2);
  listen(a, "a");
  // b claims and swallows, so a, which lies under it, is never asked. c also claims but does not
  // swallow, which lets the search continue down to b.
  listen(b, "b", true, true);
  listen(c, "c", true, false);
  events().touchDown(0, {5, 5});
  events().touchMove(0, {6, 6});
  events().touchUp(0, {6, 6});
  EXPECT_EQ(log, (std::vector<std::string>{"c:began", "b:began", "c:moved", "b:moved", "c:ended",
                                           "b:ended"}));
}

TEST_F(EventsTest, DeliverySwitch) {
  auto* n = child(scene, 0);
  listen(n, "n");
  // Claimed before the switch went off: keeps its claim.
  events().touchDown(0, {0, 0});
  events().setEnabled(false);
  events().touchMove(0, {1, 1});
  // Finger 0 hears its end with delivery off. Without that, a listener that had claimed a touch
  // would be left waiting for an end.
  events().touchUp(0, {1, 1});
  // Began while off: ignored for its whole life, even after delivery comes back.
  events().touchDown(1, {0, 0});
  events().setEnabled(true);
  events().touchMove(1, {2, 2});
  events().touchUp(1, {2, 2});
  events().setEnabled(false);
  events().keyReleased(Key::Back);
  EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:moved", "n:ended"}));
}

TEST_F(EventsTest, SwitchingOffInsideAHandlerDoesNotCutTheEventShort) {
  auto* low = child(scene, 0);
  auto* high = child(scene, 1);
  listen(low, "low");
  auto* l = listen(high, "high", false);
  // The handler is replaced after registration, so the dispatcher has to read onBegan at the time
  // of the touch. Returning false leaves the touch unclaimed by high, and low must still be asked
  // although the switch is already off.
  l->onBegan = [this](Touch*) {
    log.push_back("high:began");
    events().setEnabled(false);
    return false;
  };
  events().touchDown(0, {0, 0});
  events().touchUp(0, {0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"high:began", "low:began", "low:ended"}));
}

TEST_F(EventsTest, FingersArriveOneAtATimeAndTheHostLimitDropsExtraFingers) {
  auto* n = child(scene, 0);
  std::vector<int> ids;
  auto* l = TouchListener::create();
  l->onBegan = [&](Touch* t) {
    ids.push_back(t->id());
    EXPECT_EQ(t->startLocation(), t->location());
    return true;
  };
  // Adding 100 tells moves apart from begins in the same list: 101 is a move of finger 1.
  l->onMoved = [&](Touch* t) { ids.push_back(100 + t->id()); };
  events().add(l, n);
  events().touchDown(0, {0, 0});
  events().touchDown(1, {10, 10});
  events().touchMove(1, {11, 11});
  // The limit drops to 1 while two fingers are already down; what is tested is that a third one is
  // turned away.
  events().setMaxTouches(1);
  events().touchDown(2, {20, 20});  // beyond the limit: never delivered
  events().touchMove(2, {21, 21});
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 101}));
}

TEST_F(EventsTest, CancelReachesEveryClaimAndFallsBackToEnded) {
  auto* a = child(scene, 0);
  auto* b = child(scene, 1);
  listen(a, "a");
  auto* lb = listen(b, "b");
  // With no cancel handler, b must hear its ended handler instead, so that whatever it began is
  // still closed.
  lb->onCancelled = nullptr;
  events().touchDown(3, {0, 0});
  events().cancelAll();
  EXPECT_EQ(log, (std::vector<std::string>{"b:began", "a:began", "b:ended", "a:cancelled"}));
  EXPECT_EQ(events().activeTouches(), 0u);
}

TEST_F(EventsTest, ListenerRemovedDuringDispatchHearsNothingMore) {
  auto* a = child(scene, 0);
  auto* b = child(scene, 1);
  listen(a, "a");
  auto* lb = listen(b, "b");
  lb->onBegan = [&](Touch*) {
    log.push_back("b:began");
    // b lies on top and is asked first, so a leaves the scene while the same touch is still
    // looking for listeners. a would otherwise be next, since b does not swallow.
    a->removeFromParent();
    return true;
  };
  events().touchDown(0, {0, 0});
  events().touchUp(0, {0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"b:began", "b:ended"}));
}

TEST_F(EventsTest, HandlersMayRemoveTheirOwnNode) {
  // Each handler removes the node it belongs to and then still touches it; the node must live
  // until the handler returns (the address sanitizer catches the fault).
  enum Phase { Began, Moved, Ended, Cancelled, KeyUp };
  for (Phase phase : {Began, Moved, Ended, Cancelled, KeyUp}) {
    SCOPED_TRACE(phase);
    auto* n = child(scene, 0);
    int after = 0;
    // n is copied into the lambda and after is shared by reference, so the count survives the
    // node. The setPosition call is the access that would hit freed memory if removal destroyed
    // the node at once.
    auto bye = [n, &after] {
      n->removeFromParent();
      n->setPosition(1, 1);
      ++after;
    };
    auto* l = TouchListener::create();
    l->onBegan = [&, phase](Touch*) {
      if (phase == Began) bye();
      // The touch is claimed in all phases, otherwise the moved, ended and cancelled handlers
      // would never run.
      return true;
    };
    l->onMoved = [&, phase](Touch*) {
      if (phase == Moved) bye();
    };
    l->onEnded = [&, phase](Touch*) {
      if (phase == Ended) bye();
    };
    l->onCancelled = [&, phase](Touch*) {
      if (phase == Cancelled) bye();
    };
    events().add(l, n);
    auto* k = KeyListener::create();
    k->onReleased = [&, phase](Key) {
      if (phase == KeyUp) bye();
    };
    events().add(k, n);
    frames(1);  // only the parent holds the node now
    events().touchDown(0, {0, 0});
    events().touchMove(0, {1, 1});
    if (phase == Cancelled)
      events().touchCancel(0, {1, 1});
    else
      events().touchUp(0, {1, 1});
    // In the KeyUp round the touch handlers leave the node alone, so the key listener is still
    // registered here. In the other rounds the node is already gone and this key must reach
    // nobody.
    events().keyReleased(Key::Back);
    EXPECT_EQ(after, 1);
    // Zero means that both the touch and the key listener went away with their node.
    EXPECT_EQ(events().listenerCount(), 0u);
    frames(1);
  }
}

TEST_F(EventsTest, BackKeyReachesEveryKeyListenerTopmostFirst) {
  auto* a = child(scene, 0);
  auto* b = child(scene, 1);
  for (auto [node, name] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
    auto* k = KeyListener::create();
    // Keys have no claim: the handler returns nothing, and b hearing the key first does not keep
    // it from a.
    k->onReleased = [this, n = std::string(name)](Key) { log.push_back(n); };
    events().add(k, node);
  }
  events().keyReleased(Key::Back);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(EventsTest, ListenersOfACoveredSceneHearNothing) {
  auto* n = child(scene, 0);
  listen(n, "covered");
  // n stays in the old scene with its listener registered, so the silence must come from the new
  // scene lying on top. The frame that follows runs before the first touch is sent.
  Director::get().pushScene(Scene::create());
  frames(1);
  events().touchDown(0, {0, 0});
  events().touchUp(0, {0, 0});
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace eng
