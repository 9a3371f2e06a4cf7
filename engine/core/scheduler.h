// Timers that belong to nodes: once after a delay, repeating, every frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"

namespace eng {

// Runs node timers and per-frame updates. A timer only advances while its node runs (so it is
// paused with its scene) and is cancelled with the node.
class Scheduler {
 public:
  void schedule(Node* node, Node::TimerFn fn, const std::string& key, float interval,
                uint32_t repeat, float delay);
  void unschedule(Node* node, const std::string& key);
  void unscheduleAll(Node* node);
  bool isScheduled(const Node* node, const std::string& key) const;
  void scheduleUpdate(Node* node);
  void unscheduleUpdate(Node* node);
  void update(float dt);
  size_t timerCount() const;

 private:
  struct Timer {
    Node* node;
    Node::TimerFn fn;
    std::string key;
    double interval, delay, elapsed = 0;
    uint32_t repeat;  // calls left after the first; kRepeatForever never runs out
    bool started = false, dead = false;
  };
  std::vector<Timer> timers_;
  std::vector<Node*> updates_;
  bool updating_ = false;
  void sweep();
};

}  // namespace eng
