/*
 * Gives a screen its input listeners, a switch for event delivery and a few small helpers.
 * registerInput ties the listeners to the virtual handlers, so a screen changes its behaviour by
 * overriding those. The delivery switch belongs to the one dispatcher reached through Director and
 * so affects every screen; deliveryOff_ remembers that this layer turned it off, which lets onExit
 * turn it on again.
 */
#include "kit/activity_layer.h"

#include <cstdio>

#include "app/globals.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"

using namespace eng;

ActivityLayer::ActivityLayer() = default;

unsigned ActivityLayer::playEffect(const std::string& file, bool loop) {
  return Director::get().audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void ActivityLayer::Tap_Sound() { playEffect("Tap Button New.mp3"); }

void ActivityLayer::Enable_Touch() {
  deliveryOff_ = false;
  Director::get().events().setEnabled(true);
}

void ActivityLayer::Disable_Touch() {
  deliveryOff_ = true;
  Director::get().events().setEnabled(false);
}

void ActivityLayer::TouchMethod(float t) {
  Disable_Touch();
  // onExit looks this timer up by the same "Enable_Touch" key, so the two texts must stay equal.
  scheduleOnce([this](float) { Enable_Touch(); }, "Enable_Touch", t);
}

void ActivityLayer::onExit() {
  // A quiet period cut short by leaving, or delivery this layer switched off, must not leave
  // the whole game deaf.
  if (isScheduled("Enable_Touch")) unschedule("Enable_Touch");
  if (deliveryOff_) Enable_Touch();
  Layer::onExit();
}

void ActivityLayer::logTouch(Vec2 p) {
  char line[96];
  // With the counter at 1, the point (12.4, 300.6) is written as "1=Vec2(12,301);".
  std::snprintf(line, sizeof line, "%d=Vec2(%.0f,%.0f);", touchCounter, double(p.x), double(p.y));
  Director::get().log(line);
  ++touchCounter;
}

void ActivityLayer::applyFitScale() { setScale(mrXscale, mrYscale); }

void ActivityLayer::registerInput(bool swallow) {
  auto* l = TouchListener::create();
  l->swallow = swallow;
  l->onBegan = [this](Touch* t) { return onTouchBegan(t); };
  l->onMoved = [this](Touch* t) { onTouchMoved(t); };
  l->onEnded = [this](Touch* t) { onTouchEnded(t); };
  l->onCancelled = [this](Touch* t) { onTouchCancelled(t); };
  Director::get().events().add(l, this);
  touchListener = l;
  auto* k = KeyListener::create();
  k->onReleased = [this](Key key) { onKeyRealeased(key); };
  Director::get().events().add(k, this);
}
