// Touches, keys, listeners and the one shared event dispatcher.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Node;

// One finger on the screen, for its whole life. Locations are in world (canvas) points.
class Touch : public RefCounted {
 public:
  int id() const { return id_; }
  Vec2 location() const { return loc_; }
  Vec2 previousLocation() const { return prev_; }
  Vec2 startLocation() const { return start_; }
  Vec2 delta() const { return loc_ - prev_; }

 private:
  friend class EventDispatcher;
  int id_ = 0;
  Vec2 loc_, prev_, start_;
  bool ignored_ = false;
};

// Keys the game reacts to.
enum class Key { Back, Other };

// Base of the listeners; a listener belongs to a node and only hears while that node runs.
class EventListener : public RefCounted {
 public:
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  Node* node() const { return node_; }

 private:
  friend class EventDispatcher;
  Node* node_ = nullptr;
  bool removed_ = false;
  bool enabled_ = true;
};

// Hears one touch at a time. Returning true from onBegan claims the touch: its moved, ended and
// cancelled come to this listener. A swallowing listener hides claimed touches from the
// listeners below it.
class TouchListener : public EventListener {
 public:
  static TouchListener* create() { return make<TouchListener>(); }
  std::function<bool(Touch*)> onBegan;
  std::function<void(Touch*)> onMoved;
  std::function<void(Touch*)> onEnded;
  std::function<void(Touch*)> onCancelled;
  bool swallow = false;
};

// Hears key presses and releases; every key listener in the running scene hears each key.
class KeyListener : public EventListener {
 public:
  static KeyListener* create() { return make<KeyListener>(); }
  std::function<void(Key)> onPressed;
  std::function<void(Key)> onReleased;
};

// Delivers touches and keys to the listeners of the running scene. The node drawn last is asked
// first: a node's listener ranks below its children with z >= 0 and above those with z < 0.
// While switched off, new events are dropped (not queued); touches claimed earlier still get
// their moved/ended/cancelled, and a touch that began while off is ignored for its whole life.
class EventDispatcher {
 public:
  void add(EventListener* listener, Node* node);
  void remove(EventListener* listener);
  void removeAll(Node* node);
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  // Host switch: at most this many fingers are delivered at once (1 = single touch).
  void setMaxTouches(int n) { maxTouches_ = n; }
  int maxTouches() const { return maxTouches_; }

  // Input, in world points. Events for unknown fingers are ignored.
  void touchDown(int finger, Vec2 p);
  void touchMove(int finger, Vec2 p);
  void touchUp(int finger, Vec2 p);
  void touchCancel(int finger, Vec2 p);
  // Cancels every live touch (the host lost focus, or the scene went away).
  void cancelAll();
  void keyPressed(Key k);
  void keyReleased(Key k);

  size_t listenerCount() const;
  size_t activeTouches() const { return touches_.size(); }
  // Called with every touch delivered (for traces): phase 0 began, 1 moved, 2 ended, 3 cancelled.
  std::function<void(int phase, const Touch&)> onDeliver;

 private:
  struct Live {
    Ptr<Touch> touch;
    std::vector<Ptr<TouchListener>> claims;
  };
  Live* find(int finger);
  // The listener order of the running scene is rebuilt only when a listener came or went,
  // the tree changed or another scene runs, so a touch allocates nothing.
  bool orderStale() const;
  template <class L>
  void build(std::vector<Ptr<L>>& out);
  // Listeners of the running scene, the one drawn last first. Refreshed outside any dispatch;
  // a dispatch from inside a handler while the order is stale gets its own copy in spare.
  template <class L>
  const std::vector<Ptr<L>>& ordered(std::vector<Ptr<L>>& cached, std::vector<Ptr<L>>& spare);
  void recycle(Live&& done);
  void collect(Node* n, std::vector<EventListener*>& out);
  void finish(int finger, Vec2 p, bool cancelled);
  void sweep();

  std::vector<Ptr<EventListener>> listeners_;
  std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
  bool byNodeDirty_ = true;
  bool orderDirty_ = true;
  uint64_t orderTree_ = 0;            // Node::treeGeneration() the order was built at
  const Node* orderScene_ = nullptr;  // the scene it was built for (compared, never used)
  std::vector<EventListener*> collected_;
  std::vector<Ptr<TouchListener>> touchOrder_;
  std::vector<Ptr<KeyListener>> keyOrder_;
  std::vector<Live> touches_;
  // Kept between touches so a new one reuses them: finished touches nobody else holds, the
  // emptied claim lists, and the copy of the claims a move or an end walks through.
  std::vector<Ptr<Touch>> spareTouches_;
  std::vector<std::vector<Ptr<TouchListener>>> spareClaims_;
  std::vector<Ptr<TouchListener>> claimsCopy_;
  bool enabled_ = true;
  int maxTouches_ = 10;
  int dispatching_ = 0;
};

}  // namespace eng
