// A stand-in for an activity that is not built yet: it carries the hint overlay and the HUD and
// reports completion at once, so the flow through the eight levels can be played.
#pragma once

#include "kit/activity_layer.h"

class Hand_Indication;
class setting_panel;

// Shows the level's card and a friendly "coming soon" sign; the done button appears at once.
class ComingSoonView : public ActivityLayer {
 public:
  explicit ComingSoonView(int level);
  static eng::Scene* createScene(int level);
  int level() const { return level_; }

 private:
  int level_;
  Hand_Indication* hint_ = nullptr;
  setting_panel* hud_ = nullptr;
};
