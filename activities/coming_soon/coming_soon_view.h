// A stand-in for an activity that is not built yet: it carries the hint overlay and the HUD and
// reports completion at once, so the flow through the eight levels can be played.
#pragma once

#include "kit/activity_layer.h"

class Hand_Indication;
class setting_panel;

// Shows the level's card, gently pulsing; the done button appears at once. The overlay and HUD
// are stored in that level's pair of globals, as the activity itself will store them.
class ComingSoonView : public ActivityLayer {
 public:
  explicit ComingSoonView(int level);
  // Clears the level's globals if they still point at this view's overlay and HUD.
  ~ComingSoonView() override;
  static eng::Scene* createScene(int level);
  int level() const { return level_; }

 private:
  int level_;
  Hand_Indication* hint_ = nullptr;
  setting_panel* hud_ = nullptr;
};
