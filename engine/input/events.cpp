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
  byNodeDirty_ = true;
}

void EventDispatcher::remove(EventListener* listener) {
  if (!listener || listener->removed_) return;
  listener->removed_ = true;
  listener->node_ = nullptr;
  byNodeDirty_ = true;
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
  byNodeDirty_ = true;
  if (dispatching_ == 0) sweep();
}

void EventDispatcher::sweep() {
  std::erase_if(listeners_, [](const Ptr<EventListener>& l) { return l->removed_; });
  for (auto& t : touches_)
    std::erase_if(t.claims, [](const Ptr<TouchListener>& l) { return l->removed_; });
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
std::vector<Ptr<L>> EventDispatcher::ordered() {
  if (byNodeDirty_) {
    byNode_.clear();
    for (auto& l : listeners_)
      if (!l->removed_ && l->node_) byNode_[l->node_].push_back(l.get());
    byNodeDirty_ = false;
  }
  std::vector<EventListener*> all;
  if (Scene* s = Director::get().activeScene()) collect(s, all);
  std::vector<Ptr<L>> out;
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (auto* l = dynamic_cast<L*>(*it)) out.emplace_back(l);
  return out;
}

EventDispatcher::Live* EventDispatcher::find(int finger) {
  for (auto& t : touches_)
    if (t.touch->id_ == finger) return &t;
  return nullptr;
}

void EventDispatcher::touchDown(int finger, Vec2 p) {
  if (find(finger)) finish(finger, p, true);
  Live live;
  live.touch = make<Touch>();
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
  ++dispatching_;
  for (auto& l : ordered<TouchListener>()) {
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
  auto claims = live->claims;
  ++dispatching_;
  for (auto& l : claims) {
    if (l->removed_ || !l->onMoved) continue;
    Ptr<Node> keep(l->node_);
    l->onMoved(touch.get());
  }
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
  if (touch->ignored_) return;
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
  ++dispatching_;
  for (auto& l : ordered<KeyListener>()) {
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
  ++dispatching_;
  for (auto& l : ordered<KeyListener>()) {
    if (l->removed_ || !l->enabled_ || !l->node_ || !l->node_->isRunning() || !l->onReleased)
      continue;
    Ptr<Node> keep(l->node_);
    l->onReleased(k);
  }
  --dispatching_;
  if (dispatching_ == 0) sweep();
}

}  // namespace eng
