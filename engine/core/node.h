// The scene tree: nodes, scenes and layers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Action;
class DrawContext;
class Scene;

// Repeat counts are unsigned 32-bit; -1 passed as a count means this many.
constexpr uint32_t kRepeatForever = 0xFFFFFFFFu;
constexpr int kNoTag = -1;

// A node of the scene tree: transform, look, children, actions, timers and listeners.
// A parent owns its children; everything else holds plain, non-owning pointers.
class Node : public RefCounted {
 public:
  Node();
  ~Node() override;
  static Node* create() { return make<Node>(); }

  // --- Tree -------------------------------------------------------------------------------
  void addChild(Node* child, int z = 0, int tag = kNoTag);
  // Removes the child; with cleanup its actions, timers and listeners (and its subtree's) end.
  void removeChild(Node* child, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  Node* childByTag(int tag) const;
  Node* parent() const { return parent_; }
  const std::vector<Ptr<Node>>& children() const { return children_; }
  // Children sorted by z-order, ties in the order they were added or last given their z-order
  // (drawing order).
  const std::vector<Ptr<Node>>& sortedChildren();
  // Counts every change of any node's children or z-order (and every node destroyed), so
  // whoever keeps an order of the tree knows when to rebuild it.
  static uint64_t treeGeneration() { return treeGeneration_; }
  // Counts this node and all nodes below it.
  size_t subtreeSize() const;
  Scene* scene();

  // --- Transform --------------------------------------------------------------------------
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }
  Vec2 position() const { return position_; }
  // Anchor in fractions of the content size: the placed point and the scale/rotation pivot.
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  Vec2 anchorPoint() const { return anchor_; }
  Vec2 anchorInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
  // When set (layers and scenes) the position places the lower-left corner and the anchor is
  // only the pivot for scale and rotation.
  void setIgnoreAnchorForPosition(bool v) { ignoreAnchor_ = v; }
  bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
  }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float scale() const { return scaleX_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // Degrees, clockwise positive.
  void setRotation(float deg) { rotation_ = deg; }
  float rotation() const { return rotation_; }
  void setContentSize(Size s) { size_ = s; }
  Size contentSize() const { return size_; }

  Affine nodeToParent() const;
  Affine nodeToWorld() const;
  Affine worldToNode() const;
  // The content rectangle in the parent's space, honouring anchor, scale and rotation; it
  // ignores visibility, flip and children.
  Rect boundingBox() const;
  Vec2 toWorld(Vec2 local) const { return nodeToWorld().apply(local); }
  // Converting into a node whose world scale is 0 on an axis gives a point no box contains.
  Vec2 toLocal(Vec2 world) const { return worldToNode().apply(world); }

  // --- Look -------------------------------------------------------------------------------
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // Exact 8-bit opacity of this node only; it is not inherited by children.
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t opacity() const { return opacity_; }
  virtual void setColor(Color3B c) { color_ = c; }
  Color3B color() const { return color_; }
  void setTag(int t) { tag_ = t; }
  int tag() const { return tag_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& name() const { return name_; }
  // A changed z-order makes the node the newest among its siblings of that z-order.
  void setLocalZOrder(int z);
  int localZOrder() const { return z_; }
  // True when this node and every ancestor are visible with non-zero scale on both axes:
  // only such nodes can be hit by touches.
  bool isShownOnScreen() const;

  // --- Actions ----------------------------------------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* actionByTag(int tag) const;
  // Counts every action that has not finished, delays and repeat-forever included.
  size_t numberOfRunningActions() const;

  // --- Timers -----------------------------------------------------------------------------
  using TimerFn = std::function<void(float)>;
  // Calls fn every interval seconds (0 = every frame), first after delay, repeat+1 times in all
  // (kRepeatForever = until unscheduled). A timer with the same key is replaced.
  void schedule(TimerFn fn, const std::string& key, float interval = 0,
                uint32_t repeat = kRepeatForever, float delay = 0);
  void scheduleOnce(TimerFn fn, const std::string& key, float delay);
  void unschedule(const std::string& key);
  void unscheduleAll();
  bool isScheduled(const std::string& key) const;
  // Calls update(dt) every frame while the node runs.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}

  // --- Life cycle -------------------------------------------------------------------------
  // A node runs while it is in the running scene; only running nodes advance their actions and
  // timers and receive events.
  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  // Ends actions, timers and listeners of this node and its subtree.
  virtual void cleanup();

  // --- Drawing ----------------------------------------------------------------------------
  // Draws this node and its children in z-order; world is the parent's node-to-world transform.
  virtual void visit(DrawContext& ctx, const Affine& parentWorld);
  // Draws this node's own content.
  virtual void draw(DrawContext& /*ctx*/, const Affine& /*world*/) {}

  // Used by the action manager.
  std::vector<Ptr<Action>>& actionList() { return actions_; }

 protected:
  void sortChildrenIfNeeded();

  Node* parent_ = nullptr;
  std::vector<Ptr<Node>> children_;
  bool childrenDirty_ = false;
  static inline uint64_t treeGeneration_ = 0;
  uint32_t arrival_ = 0;
  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool visible_ = true;
  bool ignoreAnchor_ = false;
  bool running_ = false;
  bool hasUpdate_ = false;
  int tag_ = kNoTag;
  int z_ = 0;
  std::string name_;
  std::vector<Ptr<Action>> actions_;
};

// The root of a displayed tree; 1136 x 640, its origin at the canvas's lower-left corner.
class Scene : public Node {
 public:
  Scene();
  static Scene* create() { return make<Scene>(); }
  // The class name used in traces ("BathView", "SplashScreen", ...): by default the name of
  // the first child that has one.
  virtual std::string className() const;
};

// A full-canvas node placed by its lower-left corner; its anchor (default centre) is only the
// pivot for scale and rotation, so a layer scaled by the fit factors stays centred.
class Layer : public Node {
 public:
  Layer();
  static Layer* create() { return make<Layer>(); }
};

// Allocates increasing arrival numbers so equal z-orders draw in insertion order.
uint32_t nextArrival();

}  // namespace eng
