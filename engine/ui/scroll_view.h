// Vertical scroll views: a clipped window onto a taller inner container that the finger drags.
#pragma once

#include "engine/core/node.h"
#include "engine/input/events.h"

namespace eng {

// A vertical scroll view. Its content size is the visible rectangle, placed by its lower-left
// corner (anchor (0, 0)); the content lives in an inner container at least as tall as the view.
// A drag anywhere inside the visible rectangle scrolls; a drag of more than kDragThreshold points
// of a touch that began on a button inside turns that press into a cancel. Touches are claimed
// but never swallowed, so things under or over the view keep receiving them. Its listener ranks
// above everything in the container, so it sees every touch before the buttons inside do: the
// touch-end position is up to date when a button's ended handler runs.
class ScrollView : public Node {
 public:
  ScrollView();
  ~ScrollView() override;
  static ScrollView* create(Size viewSize = {});

  // Drag distance, in world points from where the touch began, after which the view scrolls.
  static constexpr float kDragThreshold = 7.0f;

  // --- Geometry ---------------------------------------------------------------------------
  // The visible rectangle's size. Keeps the container's distance from the top.
  void setContentSize(Size s);
  // The node that holds the content; its lower-left corner is at (0, y), y <= 0.
  Node* innerContainer() const { return container_.get(); }
  // Never smaller than the view; keeps the container's distance from the top.
  void setInnerContainerSize(Size s);
  Size innerContainerSize() const;
  // Adds to the inner container (not to the view itself).
  void addChild(Node* child, int z = 0, int tag = kNoTag);
  // The container's y when the top of the content shows (<= 0) and when the bottom shows (0).
  float topOffset() const;
  float bottomOffset() const { return 0.0f; }
  // The container's y; set directly it is clamped to [topOffset, bottomOffset].
  float scrollOffset() const;
  void setScrollOffset(float y);

  // --- Behaviour --------------------------------------------------------------------------
  // With bounce a drag may pull past either end (at half speed) and springs back on release.
  void setBounceEnabled(bool b) { bounce_ = b; }
  bool isBounceEnabled() const { return bounce_; }
  // A view that is not touch-enabled ignores touches; buttons inside still work.
  void setTouchEnabled(bool e);
  bool isTouchEnabled() const { return touchEnabled_; }

  // Glides the content to its top or bottom over seconds; attenuated = eased out (fast start,
  // gentle stop), otherwise at constant speed. 0 s jumps at once. A drag stops the glide.
  void scrollToTop(float seconds, bool attenuated);
  void scrollToBottom(float seconds, bool attenuated);
  void jumpToTop();
  void jumpToBottom();
  bool isAutoScrolling() const { return autoScrolling_; }
  // True while a touch has turned into a drag of the content.
  bool isDragging() const { return dragging_; }
  // True when touch t is the one dragging the content.
  bool isDragging(const Touch* t) const { return dragging_ && touch_.get() == t; }

  // Where the last touch that began inside the view began and ended (world points).
  Vec2 touchBeganPosition() const { return touchBegan_; }
  Vec2 touchEndPosition() const { return touchEnd_; }

  // --- Clipping ---------------------------------------------------------------------------
  // The view clips its content to its rectangle, for drawing and for hit tests (on by default).
  void setClippingEnabled(bool c) { clipping_ = c; }
  bool clipsChildren() const { return clipping_; }
  // The visible rectangle in world space (the bounding rectangle when rotated).
  Rect clipRectWorld() const;
  // True when the world point lies inside the visible rectangle.
  bool containsWorldPoint(Vec2 world) const;

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  // Draws the content clipped to the visible rectangle (its axis-aligned bounding rectangle on
  // the canvas when the view is rotated) while clipping is enabled.
  void visit(DrawContext& ctx, const Affine& parentWorld) override;

 private:
  bool began(Touch* t);
  void moved(Touch* t);
  void finished(Touch* t);
  void startGlide(float to, float seconds, bool eased);
  void stopGlide();
  void stepGlide(float dt);
  float dragLimit(float y) const;

  Ptr<Node> container_;
  // An empty child above the container that carries the view's listener, so the view hears
  // each touch before anything inside the container.
  Ptr<Node> catcher_;
  Ptr<TouchListener> listener_;
  Ptr<Touch> touch_;
  bool dragging_ = false;
  float dragBase_ = 0, dragBaseLocalY_ = 0;
  Vec2 touchBegan_, touchEnd_;
  bool bounce_ = false;
  bool touchEnabled_ = true;
  bool clipping_ = true;
  bool autoScrolling_ = false;
  bool glideEased_ = false;
  float glideFrom_ = 0, glideTo_ = 0;
  double glideElapsed_ = 0, glideDuration_ = 0;
};

// True when the world point lies inside the visible rectangle of every clipping scroll view
// above node: content scrolled out of sight cannot be hit.
bool visibleThroughScrollViews(const Node* node, Vec2 world);
// True when a scroll view above node has taken touch t over as a drag of its content.
bool draggedByScrollView(const Node* node, const Touch* t);

}  // namespace eng
