#include "engine/actions/action.h"

#include <algorithm>

namespace eng {

// Sums of frame steps can fall a hair short of a duration in double arithmetic (0.1 + 0.2);
// a shortfall this small counts as having arrived.
static constexpr double kTimeSlack = 1e-7;

void FiniteTimeAction::step(float dt) {
  first_ = false;
  elapsed_ += dt;
  if (elapsed_ < duration_ && duration_ - elapsed_ < kTimeSlack) elapsed_ = duration_;
  double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
  update(float(std::clamp(t, 0.0, 1.0)));
}

// ---------------------------------------------------------------------------------------------
// ActionManager
//
// Each node keeps its own list of actions (Node::actionList); the manager keeps the nodes that
// have any, in the order they first gained one, and steps them once per frame. Finished actions
// leave their node's list right after the step that finished them, so a node's running-action
// count drops in that same step.

void ActionManager::add(Action* action, Node* target) {
  if (!action || !target) return;
  Ptr<Action> keep(action);
  action->start(target);
  target->actionList().emplace_back(action);
  if (updating_) added_.push_back(action);
  if (registered_.insert(target).second) (updating_ ? pending_ : targets_).emplace_back(target);
}

void ActionManager::removeAll(Node* target) {
  if (!target) return;
  auto& list = target->actionList();
  if (list.empty()) return;
  // Move the list out first: dropping the last reference to an action can run destructors of
  // captured values, which must find the node's list already consistent.
  std::vector<Ptr<Action>> old;
  old.swap(list);
  for (auto& a : old) a->stop();
  forget(target);
}

void ActionManager::remove(Action* action, Node* target) {
  if (!action || !target) return;
  auto& list = target->actionList();
  auto it = std::find(list.begin(), list.end(), action);
  if (it == list.end()) return;
  Ptr<Action> keep = *it;
  list.erase(it);
  keep->stop();
  if (list.empty()) forget(target);
}

void ActionManager::forget(Node* target) {
  // While updating, nodes stay listed until the loop ends; the sweep after it drops them.
  if (updating_) {
    compact_ = true;
    return;
  }
  if (!registered_.erase(target)) return;
  auto it = std::find(targets_.begin(), targets_.end(), target);
  if (it != targets_.end()) targets_.erase(it);
}

bool ActionManager::addedThisFrame(const Action* a) const {
  return !added_.empty() && std::find(added_.begin(), added_.end(), a) != added_.end();
}

void ActionManager::update(float dt) {
  if (updating_) return;
  updating_ = true;
  // targets_ neither grows nor shrinks inside this loop (new nodes wait in pending_, emptied
  // ones are swept afterwards), so targets_[i] keeps the node alive while its actions step.
  for (size_t i = 0; i < targets_.size(); ++i) {
    Node* node = targets_[i].get();
    auto& list = node->actionList();
    if (list.empty()) continue;
    if (!node->isRunning()) continue;
    // Step a copy of the list: call-backs may stop, remove or add actions of this very node.
    scratch_.assign(list.begin(), list.end());
    for (auto& a : scratch_) {
      // Skip actions removed earlier in this frame and actions added during this update.
      if (a->wasStopped() || a->target() != node || addedThisFrame(a.get())) continue;
      a->step(dt);
      ++updates_;
      if (a->wasStopped() || !a->isDone()) continue;
      auto& now = node->actionList();
      auto it = std::find(now.begin(), now.end(), a);
      if (it != now.end()) now.erase(it);
      if (now.empty()) compact_ = true;
    }
    scratch_.clear();
  }
  updating_ = false;
  added_.clear();

  if (compact_) {
    compact_ = false;
    size_t kept = 0;
    for (size_t r = 0; r < targets_.size(); ++r) {
      if (targets_[r]->actionList().empty()) {
        registered_.erase(targets_[r].get());
      } else {
        if (kept != r) std::swap(targets_[kept], targets_[r]);
        ++kept;
      }
    }
    targets_.resize(kept);  // releases the nodes that have no action left
  }
  if (!pending_.empty()) {
    for (auto& p : pending_) {
      if (p->actionList().empty())
        registered_.erase(p.get());
      else
        targets_.push_back(std::move(p));
    }
    pending_.clear();
  }
}

}  // namespace eng
