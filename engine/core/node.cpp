/*
 * Keeps a tree of nodes in which parents own their children through counted pointers and children
 * point back with a plain parent_. Entering, leaving and cleanup travel down the tree, while
 * transforms and visibility checks climb to the root. Drawing sorts a node's children only after
 * an addition or a z-order change. Actions, timers and listeners are registered with the director,
 * so cleanup() must detach them there.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/action.h"
#include "engine/core/director.h"

namespace eng {

uint32_t nextArrival() {
  static uint32_t counter = 0;
  return ++counter;
}

Node::Node() = default;

Node::~Node() {
  ++treeGeneration_;
  // Others may still hold a child through a Ptr, so its back pointer is cleared before it can
  // dangle.
  for (auto& c : children_) c->parent_ = nullptr;
  // A node that never ran can still have timers or listeners; none may outlive it.
  if (Director* d = Director::existing()) {
    d->scheduler().unscheduleAll(this);
    if (hasUpdate_) d->scheduler().unscheduleUpdate(this);
    d->events().removeAll(this);
  }
}

void Node::addChild(Node* child, int z, int tag) {
  // A child that already has a parent is silently ignored; remove it there first to move it.
  if (!child || child->parent_) return;
  child->z_ = z;
  if (tag != kNoTag) child->tag_ = tag;
  child->arrival_ = nextArrival();
  child->parent_ = this;
  children_.emplace_back(child);
  childrenDirty_ = true;
  ++treeGeneration_;
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  Ptr<Node> keep(child);  // survive until the end of this call
  // These callbacks run while parent_ is still set and may change children_, so the child's place
  // in the list is looked up only afterwards.
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  child->parent_ = nullptr;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  ++treeGeneration_;
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  // Taking the list out first lets callbacks change children_ without upsetting the loop below.
  auto kids = std::move(children_);
  children_.clear();
  ++treeGeneration_;
  for (auto& c : kids) {
    if (c->running_) c->onExit();
    if (cleanup) c->cleanup();
    c->parent_ = nullptr;
  }
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = childByTag(tag)) removeChild(c, cleanup);
}

Node* Node::childByTag(int tag) const {
  for (auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

void Node::sortChildrenIfNeeded() {
  if (!childrenDirty_) return;
  // For (z, arrival) pairs (0, 5), (-1, 9), (0, 3) the order becomes (-1, 9), (0, 3), (0, 5).
  std::stable_sort(children_.begin(), children_.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
    if (a->z_ != b->z_) return a->z_ < b->z_;
    return a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

const std::vector<Ptr<Node>>& Node::sortedChildren() {
  sortChildrenIfNeeded();
  return children_;
}

size_t Node::subtreeSize() const {
  size_t n = 1;
  for (auto& c : children_) n += c->subtreeSize();
  return n;
}

Scene* Node::scene() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return dynamic_cast<Scene*>(n);
}

void Node::setLocalZOrder(int z) {
  if (z_ == z) return;
  z_ = z;
  // A node given a new z-order arrives anew: among siblings of that z-order it is the newest and
  // draws last, as if it had just been added there.
  arrival_ = nextArrival();
  if (parent_) parent_->childrenDirty_ = true;
  ++treeGeneration_;
}

Affine Node::nodeToParent() const {
  Vec2 ap = anchorInPoints();
  // At 90 degrees and scale 1, a = 0, b = -1, c = 1 and d = 0, so local (1, 0) turns to (0, -1),
  // pointing down.
  float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
  float cs = std::cos(rad), sn = std::sin(rad);
  // Clockwise rotation in a y-up space.
  float a = cs * scaleX_, b = -sn * scaleX_, c = sn * scaleY_, d = cs * scaleY_;
  // With ignoreAnchor_ set, position_ places the local origin of an unrotated, unscaled node
  // instead of its anchor; rotation and scale still pivot on the anchor.
  Vec2 pos = ignoreAnchor_ ? position_ + ap : position_;
  // x' = R*S*(x - ap) + pos
  return {a, b, c, d, pos.x - (a * ap.x + c * ap.y), pos.y - (b * ap.x + d * ap.y)};
}

Affine Node::nodeToWorld() const {
  Affine t = nodeToParent();
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
  return t;
}

Affine Node::worldToNode() const { return nodeToWorld().inverse(); }

Rect Node::boundingBox() const {
  return nodeToParent().applyRect({0, 0, size_.width, size_.height});
}

// Checks only visibility flags and zero scale up to the root; position and opacity play no part,
// so a node outside the canvas still counts as shown.
bool Node::isShownOnScreen() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_ || n->scaleX_ == 0.0f || n->scaleY_ == 0.0f) return false;
  }
  return true;
}

Action* Node::runAction(Action* action) {
  if (action) Director::get().actions().add(action, this);
  return action;
}

void Node::stopAllActions() { Director::get().actions().removeAll(this); }

void Node::stopAction(Action* action) { Director::get().actions().remove(action, this); }

void Node::stopActionByTag(int tag) {
  if (Action* a = actionByTag(tag)) stopAction(a);
}

Action* Node::actionByTag(int tag) const {
  for (auto& a : actions_)
    if (a->tag() == tag && !a->wasStopped()) return a.get();
  return nullptr;
}

size_t Node::numberOfRunningActions() const {
  size_t n = 0;
  for (auto& a : actions_)
    if (!a->wasStopped() && !a->isDone()) ++n;
  return n;
}

void Node::schedule(TimerFn fn, const std::string& key, float interval, uint32_t repeat,
                    float delay) {
  Director::get().scheduler().schedule(this, std::move(fn), key, interval, repeat, delay);
}

void Node::scheduleOnce(TimerFn fn, const std::string& key, float delay) {
  schedule(std::move(fn), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::get().scheduler().unschedule(this, key); }

void Node::unscheduleAll() {
  Director::get().scheduler().unscheduleAll(this);
  // Clears hasUpdate_ as well; left set, it would make a later scheduleUpdate() return early.
  unscheduleUpdate();
}

bool Node::isScheduled(const std::string& key) const {
  return Director::get().scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() {
  if (hasUpdate_) return;
  hasUpdate_ = true;
  Director::get().scheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
  if (!hasUpdate_) return;
  hasUpdate_ = false;
  Director::get().scheduler().unscheduleUpdate(this);
}

void Node::onEnter() {
  running_ = true;
  // Children added by a child's onEnter are entered by addChild itself.
  auto kids = children_;
  // The copied list keeps the children alive and the loop valid while callbacks add or remove
  // nodes; the parent_ check skips a child already removed.
  for (auto& c : kids)
    if (!c->running_ && c->parent_ == this) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  auto kids = children_;
  for (auto& c : kids)
    if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExit() {
  // Cleared first, so a child added during an onExit callback is not entered.
  running_ = false;
  auto kids = children_;
  for (auto& c : kids)
    if (c->running_) c->onExit();
}

void Node::cleanup() {
  // Dropping actions, timers and listeners may release the last other reference, so this one keeps
  // the node alive to the end.
  Ptr<Node> keep(this);
  stopAllActions();
  unscheduleAll();
  Director::get().events().removeAll(this);
  auto kids = children_;
  for (auto& c : kids) c->cleanup();
}

void Node::visit(DrawContext& ctx, const Affine& parentWorld) {
  if (!visible_) return;
  Affine world = parentWorld * nodeToParent();
  sortChildrenIfNeeded();
  size_t i = 0;
  // Negative z draws behind the node's own picture and the rest in front: child -1, the node, then
  // children 0 and 2.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(ctx, world);
  draw(ctx, world);
  for (; i < children_.size(); ++i) children_[i]->visit(ctx, world);
}

Scene::Scene() {
  size_ = {kDesignWidth, kDesignHeight};
  anchor_ = {0.5f, 0.5f};
  ignoreAnchor_ = true;
}

std::string Scene::className() const {
  // The first named child wins over the scene's own name, and sorting can change which child comes
  // first.
  for (auto& c : children_)
    if (!c->name().empty()) return c->name();
  return name_.empty() ? "Scene" : name_;
}

Layer::Layer() {
  size_ = {kDesignWidth, kDesignHeight};
  anchor_ = {0.5f, 0.5f};
  ignoreAnchor_ = true;
}

}  // namespace eng
