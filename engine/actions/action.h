// Actions: timed changes of a node, and the manager that steps them every frame.
#pragma once

#include <unordered_set>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace eng {

// Something a node runs over time. The manager calls start() once, then step(dt) each frame
// until isDone().
class Action : public RefCounted {
 public:
  ~Action() override = default;
  virtual void start(Node* target) {
    target_ = target;
    stopped_ = false;
  }
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  // Called when the action is removed before it finished (stop-all, node cleanup).
  virtual void stop() {
    stopped_ = true;
    target_ = nullptr;
  }
  // A copy that can run on another node, not yet started.
  virtual Action* clone() const = 0;
  Node* target() const { return target_; }
  bool wasStopped() const { return stopped_; }
  void setTag(int t) { tag_ = t; }
  int tag() const { return tag_; }

 protected:
  Node* target_ = nullptr;
  bool stopped_ = false;
  int tag_ = kNoTag;
};

// An action with a known duration. update(t) receives the eased fraction 0..1.
class FiniteTimeAction : public Action {
 public:
  explicit FiniteTimeAction(double duration) : duration_(duration) {}
  double duration() const { return duration_; }
  void start(Node* target) override {
    Action::start(target);
    elapsed_ = 0;
    first_ = true;
  }
  // Zero-duration actions complete on their first step.
  void step(float dt) override;
  bool isDone() const override { return !first_ && elapsed_ >= duration_; }
  // Moves to fraction t of the action (0 at start, 1 at the end).
  virtual void update(float t) = 0;
  FiniteTimeAction* clone() const override = 0;
  double elapsed() const { return elapsed_; }

 protected:
  double duration_;
  double elapsed_ = 0;
  bool first_ = true;
};

// Steps the actions of every running node once per frame.
class ActionManager {
 public:
  void add(Action* action, Node* target);
  void removeAll(Node* target);
  void remove(Action* action, Node* target);
  void update(float dt);
  // Nodes that currently hold actions.
  size_t targetCount() const { return targets_.size(); }
  // Total action updates performed (for benchmarks).
  uint64_t updates() const { return updates_; }

 private:
  std::vector<Ptr<Node>> targets_;
  std::vector<Ptr<Node>> pending_;
  bool updating_ = false;
  uint64_t updates_ = 0;
  // Nodes in targets_ or pending_, so a node is listed once however often it gains actions.
  std::unordered_set<const Node*> registered_;
  // Reused every frame: the actions of the node being stepped, and actions added during update
  // (they start stepping next frame).
  std::vector<Ptr<Action>> scratch_;
  std::vector<const Action*> added_;
  bool compact_ = false;  // some node's list emptied during update; sweep targets_ after it
  void forget(Node* target);
  bool addedThisFrame(const Action* a) const;
};

}  // namespace eng
