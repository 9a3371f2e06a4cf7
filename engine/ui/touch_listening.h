// The touch-listener wiring the touchable ui nodes share.
#pragma once

#include "engine/core/director.h"
#include "engine/input/events.h"

namespace eng {

// Removes the listener in `slot` from the dispatcher, if any, and drops it.
inline void stopListeningToTouches(Ptr<TouchListener>& slot) {
  if (slot) Director::get().events().remove(slot.get());
  slot.reset();
}

// Puts a fresh listener on `node` into `slot` (replacing the one there) whose phases call the
// owner's member functions. A fresh listener each time: one removed during a dispatch may not be
// added back in it.
template <class T>
void listenToTouches(Ptr<TouchListener>& slot, Node* node, bool swallow, T* owner,
                     bool (T::*began)(Touch*), void (T::*moved)(Touch*), void (T::*ended)(Touch*),
                     void (T::*cancelled)(Touch*)) {
  stopListeningToTouches(slot);
  slot = TouchListener::create();
  slot->swallow = swallow;
  slot->onBegan = [owner, began](Touch* t) { return (owner->*began)(t); };
  slot->onMoved = [owner, moved](Touch* t) { (owner->*moved)(t); };
  slot->onEnded = [owner, ended](Touch* t) { (owner->*ended)(t); };
  slot->onCancelled = [owner, cancelled](Touch* t) { (owner->*cancelled)(t); };
  Director::get().events().add(slot.get(), node);
}

}  // namespace eng
