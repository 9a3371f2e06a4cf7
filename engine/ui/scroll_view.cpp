/*
 * Scrolls a container vertically by changing its y, which rests between topOffset() (zero or
 * negative) and 0. Touches arrive through a listener on a separate child; began, moved and
 * finished follow one held touch and turn it into a drag once it has travelled far enough. Glides
 * run on a keyed timer and write the same y, so a drag stops the glide before noting its base
 * position. The two free functions at the end tell other nodes whether a scroll view hides a point
 * or has taken a touch over.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/director.h"
#include "engine/render/draw_context.h"
#include "engine/ui/touch_listening.h"

namespace eng {

namespace {
const char* const kGlideKey = "eng.ui.scrollGlide";
// How long the content takes to spring back after a drag pulled it past an end.
constexpr float kBounceBackSeconds = 0.3f;
}  // namespace

// Both children go in through Node::addChild, because this class's own addChild forwards to the
// container and would add the container to itself.
ScrollView::ScrollView() : container_(Node::create()), catcher_(Node::create()) {
  anchor_ = {0, 0};
  container_->setAnchorPoint({0, 0});
  Node::addChild(container_.get(), 0);
  Node::addChild(catcher_.get(), std::numeric_limits<int>::max());
}

ScrollView::~ScrollView() {
  // A view that never ran in a scene (so was never cleaned up) must not leave its timer behind.
  if (autoScrolling_) unschedule(kGlideKey);
}

ScrollView* ScrollView::create(Size viewSize) {
  auto* v = make<ScrollView>();
  v->setContentSize(viewSize);
  return v;
}

// Measures the gap between the two tops before resizing, then turns it back into a y. With a view
// of 100, a container of 300 and y = -150, fromTop is -50; growing the view to 120 gives y = 120 -
// 300 + 50 = -130, so the same 50 points stay hidden above.
void ScrollView::setContentSize(Size s) {
  float fromTop = size_.height - (container_->position().y + container_->contentSize().height);
  Node::setContentSize(s);
  Size inner = container_->contentSize();
  // The container only grows here; a smaller view leaves it at its present size.
  container_->setContentSize({std::max(inner.width, s.width), std::max(inner.height, s.height)});
  setScrollOffset(s.height - container_->contentSize().height - fromTop);
}

void ScrollView::setInnerContainerSize(Size s) {
  float fromTop = size_.height - (container_->position().y + container_->contentSize().height);
  container_->setContentSize({std::max(s.width, size_.width), std::max(s.height, size_.height)});
  setScrollOffset(size_.height - container_->contentSize().height - fromTop);
}

Size ScrollView::innerContainerSize() const { return container_->contentSize(); }

void ScrollView::addChild(Node* child, int z, int tag) { container_->addChild(child, z, tag); }

float ScrollView::topOffset() const {
  // Content of 300 in a view of 100 gives -200. The cap at 0 keeps this from exceeding
  // bottomOffset(), which std::clamp needs of its bounds.
  return std::min(0.0f, size_.height - container_->contentSize().height);
}

float ScrollView::scrollOffset() const { return container_->position().y; }

void ScrollView::setScrollOffset(float y) {
  container_->setPosition(0, std::clamp(y, topOffset(), bottomOffset()));
}

void ScrollView::setTouchEnabled(bool e) {
  touchEnabled_ = e;
  // Ending the held touch as a release lets content pulled past an end spring back.
  if (!e && touch_) finished(touch_.get());
}

// --- Gliding ----------------------------------------------------------------------------------

void ScrollView::scrollToTop(float seconds, bool attenuated) {
  startGlide(topOffset(), seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
  startGlide(bottomOffset(), seconds, attenuated);
}

void ScrollView::jumpToTop() { startGlide(topOffset(), 0, false); }

void ScrollView::jumpToBottom() { startGlide(bottomOffset(), 0, false); }

void ScrollView::startGlide(float to, float seconds, bool eased) {
  // Stopping first keeps an older glide's next step from overwriting a jump or the new glide.
  stopGlide();
  // This also keeps a zero duration out of the division in stepGlide.
  if (seconds <= 0) {
    container_->setPositionY(to);
    return;
  }
  glideFrom_ = container_->position().y;
  glideTo_ = to;
  glideElapsed_ = 0;
  glideDuration_ = seconds;
  glideEased_ = eased;
  autoScrolling_ = true;
  schedule([this](float dt) { stepGlide(dt); }, kGlideKey, 0);
}

void ScrollView::stopGlide() {
  if (!autoScrolling_) return;
  autoScrolling_ = false;
  unschedule(kGlideKey);
}

void ScrollView::stepGlide(float dt) {
  glideElapsed_ += dt;
  // Frame steps are floats: a glide whose time is up to within a hair counts as finished, so
  // a 0.5 s glide ends on its 30th frame at 60 frames a second.
  double t = glideElapsed_ / glideDuration_;
  if (glideElapsed_ >= glideDuration_ - 1e-5) t = 1;
  // Easing covers most of the way early: at t = 0.5, k = 1 - 0.125 = 0.875, so a glide from -200
  // to 0 is already at -25.
  double k = glideEased_ ? 1 - std::pow(1 - t, 3) : t;
  container_->setPositionY(float(glideFrom_ + (glideTo_ - glideFrom_) * k));
  if (t >= 1) {
    // Lands exactly on the target, which the float arithmetic above may miss by a rounding error.
    container_->setPositionY(glideTo_);
    stopGlide();
  }
}

// --- Touches ----------------------------------------------------------------------------------

void ScrollView::onEnter() {
  Node::onEnter();
  // Ended and cancelled share one handler, so a cancelled drag settles like a released one.
  listenToTouches(listener_, catcher_.get(), false, this, &ScrollView::began, &ScrollView::moved,
                  &ScrollView::finished, &ScrollView::finished);
}

void ScrollView::onExit() {
  stopListeningToTouches(listener_);
  // The touch is dropped without going through finished, so no spring-back starts and touchEnd_
  // keeps its old value.
  touch_.reset();
  dragging_ = false;
  Node::onExit();
}

void ScrollView::cleanup() {
  autoScrolling_ = false;  // its timer ends with the node's other timers
  Node::cleanup();
}

bool ScrollView::containsWorldPoint(Vec2 world) const {
  // Testing in local space follows the view's real rectangle even when rotated, unlike the
  // bounding rectangle of clipRectWorld().
  return Rect(0, 0, size_.width, size_.height).contains(toLocal(world));
}

Rect ScrollView::clipRectWorld() const {
  return nodeToWorld().applyRect({0, 0, size_.width, size_.height});
}

void ScrollView::visit(DrawContext& ctx, const Affine& parentWorld) {
  if (!visible_ || !clipping_) {
    Node::visit(ctx, parentWorld);
    return;
  }
  // The rectangle follows the transform this draw uses (a render texture's capture places the
  // view in its own canvas), not necessarily the one through the view's parents.
  Affine world = parentWorld * nodeToParent();
  ctx.pushClipRect(world.applyRect({0, 0, size_.width, size_.height}));
  Node::visit(ctx, parentWorld);
  ctx.popClipRect();
}

bool ScrollView::began(Touch* t) {
  Vec2 p = t->location();
  // One touch is held at a time; a second is refused until the first finishes. The last test
  // refuses points where an outer scroll view has clipped this one away.
  if (!touchEnabled_ || touch_ || !isShownOnScreen() || !containsWorldPoint(p) ||
      !visibleThroughScrollViews(this, p))
    return false;
  touch_ = t;
  dragging_ = false;
  touchBegan_ = p;
  return true;
}

// With bounce, a top offset of -200 turns y = -260 into -230, and y = 40 into 20; without it they
// become -200 and 0.
float ScrollView::dragLimit(float y) const {
  float lo = topOffset(), hi = bottomOffset();
  if (y > hi) return bounce_ ? hi + (y - hi) * 0.5f : hi;
  if (y < lo) return bounce_ ? lo + (y - lo) * 0.5f : lo;
  return y;
}

void ScrollView::moved(Touch* t) {
  if (t != touch_.get()) return;
  if (!dragging_) {
    if (t->location().distance(t->startLocation()) <= kDragThreshold) return;
    // The drag takes over: the content follows the finger from where the touch began.
    Vec2 start = toLocal(t->startLocation());
    if (!std::isfinite(start.y)) return;
    stopGlide();
    dragging_ = true;
    // Read after stopGlide, so the drag continues from wherever the glide had brought the content.
    dragBase_ = container_->position().y;
    dragBaseLocalY_ = start.y;
  }
  Vec2 p = toLocal(t->location());
  if (!std::isfinite(p.y)) return;
  // Computed from the fixed base on each move rather than added up, so the halving past an end
  // does not accumulate and moving back retraces the same path.
  container_->setPositionY(dragLimit(dragBase_ + (p.y - dragBaseLocalY_)));
}

void ScrollView::finished(Touch* t) {
  if (t != touch_.get()) return;
  touchEnd_ = t->location();
  touch_.reset();
  bool wasDragging = std::exchange(dragging_, false);
  // A touch that never became a drag leaves a running glide alone.
  if (!wasDragging) return;
  float y = container_->position().y;
  float settled = std::clamp(y, topOffset(), bottomOffset());
  if (settled != y) startGlide(settled, kBounceBackSeconds, true);
}

// --- Hit-test helpers -------------------------------------------------------------------------

bool visibleThroughScrollViews(const Node* node, Vec2 world) {
  // Starts at the parent, so a scroll view passed as node is not tested against its own rectangle;
  // a null node counts as visible.
  for (const Node* n = node ? node->parent() : nullptr; n; n = n->parent()) {
    auto* sv = dynamic_cast<const ScrollView*>(n);
    if (sv && sv->clipsChildren() && !sv->containsWorldPoint(world)) return false;
  }
  return true;
}

bool draggedByScrollView(const Node* node, const Touch* t) {
  for (const Node* n = node ? node->parent() : nullptr; n; n = n->parent()) {
    auto* sv = dynamic_cast<const ScrollView*>(n);
    if (sv && sv->isDragging(t)) return true;
  }
  return false;
}

}  // namespace eng
