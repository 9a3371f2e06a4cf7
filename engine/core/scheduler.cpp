#include "engine/core/scheduler.h"

#include <algorithm>

namespace eng {

void Scheduler::schedule(Node* node, Node::TimerFn fn, const std::string& key, float interval,
                         uint32_t repeat, float delay) {
  for (auto& t : timers_) {
    if (!t.dead && t.node == node && t.key == key) {
      // Same key: the new timer replaces the old one.
      t.dead = true;
    }
  }
  Timer t;
  t.node = node;
  t.fn = std::move(fn);
  t.key = key;
  t.interval = interval;
  t.delay = delay;
  t.repeat = repeat;
  timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* node, const std::string& key) {
  for (auto& t : timers_)
    if (t.node == node && t.key == key) t.dead = true;
  if (!updating_) sweep();
}

void Scheduler::unscheduleAll(Node* node) {
  for (auto& t : timers_)
    if (t.node == node) t.dead = true;
  if (!updating_) sweep();
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return !t.dead && t.node == node && t.key == key; });
}

void Scheduler::scheduleUpdate(Node* node) {
  if (std::find(updates_.begin(), updates_.end(), node) == updates_.end()) updates_.push_back(node);
}

void Scheduler::unscheduleUpdate(Node* node) {
  auto it = std::find(updates_.begin(), updates_.end(), node);
  if (it == updates_.end()) return;
  if (updating_)
    *it = nullptr;
  else
    updates_.erase(it);
}

size_t Scheduler::timerCount() const {
  return size_t(
      std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.dead; }));
}

void Scheduler::sweep() {
  std::erase_if(timers_, [](const Timer& t) { return t.dead; });
  std::erase(updates_, nullptr);
}

void Scheduler::update(float dt) {
  updating_ = true;
  // Per-frame updates first, then timers. Entries added during the loop wait for the next frame.
  for (size_t i = 0, n = updates_.size(); i < n; ++i) {
    Node* node = updates_[i];
    if (node && node->isRunning()) {
      Ptr<Node> keep(node);
      node->update(dt);
    }
  }
  for (size_t i = 0, n = timers_.size(); i < n; ++i) {
    if (timers_[i].dead || !timers_[i].node->isRunning()) continue;
    Ptr<Node> keep(timers_[i].node);
    timers_[i].elapsed += dt;
    // Catch up when one frame spans several calls; stop if the timer died in its call-back.
    while (!timers_[i].dead) {
      Timer& t = timers_[i];
      double due = t.started ? t.interval : t.delay;
      if (t.elapsed < due) break;
      t.elapsed -= due;
      if (t.started && t.repeat != kRepeatForever) --t.repeat;
      t.started = true;
      if (t.repeat == 0) t.dead = true;  // this call is the last one
      auto fn = t.fn;  // the call-back may schedule timers and reallocate the list
      float since = float(due > 0 ? due : dt);
      fn(since);
      if (timers_[i].interval <= 0 && !timers_[i].dead) {
        // Every-frame timers run once per frame.
        timers_[i].elapsed = 0;
        break;
      }
    }
  }
  updating_ = false;
  sweep();
}

}  // namespace eng
