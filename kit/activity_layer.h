// The small operations every screen layer carries: the tap sound, the delivery switch and its
// timed quiet period, the touch log line, and the fit-factor scaling.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/input/events.h"

// Base of every screen's root layer.
class ActivityLayer : public eng::Layer {
 public:
  ActivityLayer();
  // Plays "Tap Button New.mp3".
  void Tap_Sound();
  void Enable_Touch();
  void Disable_Touch();
  // Switches delivery off now and on again after t seconds.
  void TouchMethod(float t);
  // Bound to the key listener; the activities leave the back key to their HUD.
  virtual void onKeyRealeased(eng::Key) {}
  // Plays an effect with pitch 1, pan 0 and gain 1; returns its id.
  static unsigned playEffect(const std::string& file, bool loop = false);
  // Writes "%d=Vec2(%.0f,%.0f);" with the per-scene counter, then counts on.
  void logTouch(eng::Vec2 p);
  // Scales the layer by the fit factors (the last step of building a screen).
  void applyFitScale();
  // Registers the one-by-one touch listener with this layer's touch handlers and a key
  // listener calling onKeyRealeased.
  void registerInput(bool swallow = false);

  virtual bool onTouchBegan(eng::Touch*) { return true; }
  virtual void onTouchMoved(eng::Touch*) {}
  virtual void onTouchEnded(eng::Touch*) {}
  // A cancelled touch is finished like an ended one unless a screen says otherwise.
  virtual void onTouchCancelled(eng::Touch* t) { onTouchEnded(t); }

  void onExit() override;

 protected:
  eng::Vec2 touchPoint;
  int touchCounter = 1;
  eng::TouchListener* touchListener = nullptr;

 private:
  // This layer switched delivery off and has not switched it on since.
  bool deliveryOff_ = false;
};

// Wraps a root layer in a scene of its own, the way every screen is entered.
template <class L, class... Args>
eng::Scene* makeScene(Args&&... args) {
  auto* scene = eng::Scene::create();
  scene->addChild(eng::make<L>(std::forward<Args>(args)...));
  return scene;
}
