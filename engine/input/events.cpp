#include "engine/input/events.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace eng {

void EventDispatcher::add(EventListener* listener, Node* node) {
  if (!listener || !node) return;
  listener->node_ = node;
  listener->removed_ = false;
  listeners_.emplace_back(listener);
  byNodeDirty_ = orderDirty_ = true;
}

void EventDispatcher::remove(EventListener* listener) {
  if (!listener || listener->removed_) return;
  listener->removed_ = true;
  listener->node_ = nullptr;
  byNodeDirty_ = orderDirty_ = true;
  if (dispatching_ == 0) sweep();
}

void EventDispatcher::removeAll(Node* node) {
  bool any = false;
  for (auto& l : listeners_) {
    if (l->node_ == node && !l->removed_) {
      l->removed_ = true;
      l->node_ = nullptr;
      any = true;
    }
  }
  if (!any) return;
  byNodeDirty_ = orderDirty_ = true;
  if (dispatching_ == 0) sweep();
}

void EventDispatcher::sweep() {
  std::erase_if(listeners_, [](const Ptr<EventListener>& l) { return l->removed_; });
  for (auto& t : touches_)
    std::erase_if(t.claims, [](const Ptr<TouchListener>& l) { return l->removed_; });
  // A stale order would keep removed listeners (and what their handlers hold) alive.
  if (orderDirty_) {
    touchOrder_.clear();
    keyOrder_.clear();
  }
}

size_t EventDispatcher::listenerCount() const {
  return size_t(std::count_if(listeners_.begin(), listeners_.end(),
                              [](const Ptr<EventListener>& l) { return !l->removed_; }));
}

void EventDispatcher::collect(Node* n, std::vector<EventListener*>& out) {
  // Drawing order: children with z < 0, the node itself, then the other children.
  const auto& kids = n->sortedChildren();
  size_t i = 0;
  for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) collect(kids[i].get(), out);
  auto it = byNode_.find(n);
  if (it != byNode_.end()) {
    // Listeners of one node: the first registered is asked first (after the reversal below).
    for (auto l = it->second.rbegin(); l != it->second.rend(); ++l) out.push_back(*l);
  }
  for (; i < kids.size(); ++i) collect(kids[i].get(), out);
}

template <class L>
void EventDispatcher::build(std::vector<Ptr<L>>& out) {
  if (byNodeDirty_) {
    byNode_.clear();
    for (auto& l : listeners_)
      if (!l->removed_ && l->node_) byNode_[l->node_].push_back(l.get());
    byNodeDirty_ = false;
  }
  collected_.clear();
  if (Scene* s = Director::get().activeScene()) collect(s, collected_);
  out.clear();
  for (auto it = collected_.rbegin(); it != collected_.rend(); ++it)
    if (auto* l = dynamic_cast<L*>(*it)) out.emplace_back(l);
}

bool EventDispatcher::orderStale() const {
  return orderDirty_ || orderTree_ != Node::treeGeneration() ||
         orderScene_ != Director::get().activeScene();
}

template <class L>
const std::vector<Ptr<L>>& EventDispatcher::ordered(std::vector<Ptr<L>>& cached,
                                                    std::vector<Ptr<L>>& spare) {
  if (!orderStale()) return cached;
  if (dispatching_ > 0) {
    // Sent from inside a handler: the cached order may be walked further up the stack, so it
    // is left alone and this dispatch gets a fresh copy.
    build(spare);
    return spare;
  }
  build(touchOrder_);
  build(keyOrder_);
  orderDirty_ = false;
  orderTree_ = Node::treeGeneration();
  orderScene_ = Director::get().activeScene();
  return cached;
}

EventDispatcher::Live* EventDispatcher::find(int finger) {
  for (auto& t : touches_)
    if (t.touch->id_ == finger) return &t;
  return nullptr;
}

void EventDispatcher::touchDown(int finger, Vec2 p) {
  if (find(finger)) finish(finger, p, true);
  Live live;
  // A finished touch that nobody holds any more is reused.
  if (!spareTouches_.empty() && spareTouches_.back()->refCount() == 1) {
    live.touch = std::move(spareTouches_.back());
    spareTouches_.pop_back();
    live.touch->ignored_ = false;
  } else {
    // Held only by the dispatcher (and whoever keeps it), not by the frame's pool.
    auto* fresh = new Touch;
    live.touch = fresh;
    fresh->release();
  }
  if (!spareClaims_.empty()) {
    live.claims = std::move(spareClaims_.back());
    spareClaims_.pop_back();
  }
  live.touch->id_ = finger;
  live.touch->loc_ = live.touch->prev_ = live.touch->start_ = p;
  size_t delivered = size_t(std::count_if(touches_.begin(), touches_.end(),
                                          [](const Live& t) { return !t.touch->ignored_; }));
  // A touch that begins while delivery is off, or beyond the host's finger limit, is ignored
  // for its whole life.
  if (!enabled_ || delivered >= size_t(std::max(1, maxTouches_))) live.touch->ignored_ = true;
  Ptr<Touch> touch = live.touch;
  touches_.push_back(std::move(live));
  if (touch->ignored_) return;
  if (onDeliver) onDeliver(0, *touch);
  std::vector<Ptr<TouchListener>> nested;
  const auto& order = ordered(touchOrder_, nested);
  ++dispatching_;
  for (auto& l : order) {
    if (l->removed_ || !l->enabled_ || !l->node_ || !l->node_->isRunning() || !l->onBegan) continue;
    // The handler may remove its own node; it lives until the handler returns.
    Ptr<Node> keep(l->node_);
    if (!l->onBegan(touch.get())) continue;
    if (Live* t = find(finger); t && t->touch == touch) t->claims.push_back(l);
    if (l->swallow) break;
  }
  --dispatching_;
  if (dispatching_ == 0) sweep();
}

void EventDispatcher::touchMove(int finger, Vec2 p) {
  Live* live = find(finger);
  if (!live) return;
  Ptr<Touch> touch = live->touch;
  touch->prev_ = touch->loc_;
  touch->loc_ = p;
  if (touch->ignored_) return;
  if (onDeliver) onDeliver(1, *touch);
  // Handlers may claim, end or start touches: walk a copy (the kept one unless nested).
  std::vector<Ptr<TouchListener>> nested;
  auto& claims = dispatching_ == 0 ? claimsCopy_ : nested;
  claims.assign(live->claims.begin(), live->claims.end());
  ++dispatching_;
  for (auto& l : claims) {
    if (l->removed_ || !l->onMoved) continue;
    Ptr<Node> keep(l->node_);
    l->onMoved(touch.get());
  }
  claims.clear();  // holds no listener until the next move
  --dispatching_;
  if (dispatching_ == 0) sweep();
}

void EventDispatcher::finish(int finger, Vec2 p, bool cancelled) {
  Live* live = find(finger);
  if (!live) return;
  Live done = std::move(*live);
  touches_.erase(touches_.begin() + (live - touches_.data()));
  Ptr<Touch> touch = done.touch;
  touch->prev_ = touch->loc_;
  touch->loc_ = p;
  if (touch->ignored_) {
    touch = nullptr;
    recycle(std::move(done));
    return;
  }
  if (onDeliver) onDeliver(cancelled ? 3 : 2, *touch);
  ++dispatching_;
  for (auto& l : done.claims) {
    if (l->removed_) continue;
    Ptr<Node> keep(l->node_);
    // A listener without a cancelled handler hears a cancel as an end, so no claimed touch is
    // ever left hanging.
    if (cancelled && l->onCancelled)
      l->onCancelled(touch.get());
    else if (l->onEnded)
      l->onEnded(touch.get());
  }
  --dispatching_;
  if (dispatching_ == 0) sweep();
  recycle(std::move(done));
}

void EventDispatcher::recycle(Live&& done) {
  // Only a few are kept: as many as fingers are down at once.
  constexpr size_t kKept = 16;
  done.claims.clear();
  if (spareClaims_.size() < kKept) spareClaims_.push_back(std::move(done.claims));
  if (done.touch && spareTouches_.size() < kKept) spareTouches_.push_back(std::move(done.touch));
}

void EventDispatcher::touchUp(int finger, Vec2 p) { finish(finger, p, false); }

void EventDispatcher::touchCancel(int finger, Vec2 p) { finish(finger, p, true); }

void EventDispatcher::cancelAll() {
  while (!touches_.empty()) {
    Live& t = touches_.front();
    finish(t.touch->id_, t.touch->loc_, true);
  }
}

void EventDispatcher::keyPressed(Key k) {
  if (!enabled_) return;
  std::vector<Ptr<KeyListener>> nested;
  const auto& order = ordered(keyOrder_, nested);
  ++dispatching_;
  for (auto& l : order) {
    if (l->removed_ || !l->enabled_ || !l->node_ || !l->node_->isRunning() || !l->onPressed)
      continue;
    Ptr<Node> keep(l->node_);
    l->onPressed(k);
  }
  --dispatching_;
  if (dispatching_ == 0) sweep();
}

void EventDispatcher::keyReleased(Key k) {
  if (!enabled_) return;
  std::vector<Ptr<KeyListener>> nested;
  const auto& order = ordered(keyOrder_, nested);
  ++dispatching_;
  for (auto& l : order) {
    if (l->removed_ || !l->enabled_ || !l->node_ || !l->node_->isRunning() || !l->onReleased)
      continue;
    Ptr<Node> keep(l->node_);
    l->onReleased(k);
  }
  --dispatching_;
  if (dispatching_ == 0) sweep();
}

}  // namespace eng
