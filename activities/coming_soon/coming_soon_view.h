// A stand-in for an activity that is not built yet: it carries the hint overlay and the HUD and
// reports completion at once, so the flow through the eight levels can be played.
#pragma once

#include "kit/activity.h"

// Shows the level's card, gently pulsing; the done button appears at once. The overlay and HUD
// are stored in that level's pair of globals, as the activity itself may store them.
class ComingSoonView : public kit::Activity {
 public:
  explicit ComingSoonView(int level);
  static eng::Scene* createScene(int level);
  int level() const { return level_; }

  // A stand-in has no tasks: touches do nothing and write no log line.
  bool onTouchBegan(eng::Touch*) override { return true; }
  void onTouchMoved(eng::Touch*) override {}
  void onTouchEnded(eng::Touch*) override {}

 private:
  int level_;
};
