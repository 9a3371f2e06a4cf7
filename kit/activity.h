// The base of every activity layer: its hint overlay and HUD, its scene name, input and fit
// scale, the one-time completion, the looping effect it holds, and its steps.
#pragma once

#include <string>

#include "kit/activity_layer.h"
#include "kit/steps.h"

class Hand_Indication;
class setting_panel;

namespace kit {

// The pair of globals an activity publishes its overlay and HUD in, for the activities whose
// overlay another scene reaches (none by default: the members are enough).
struct SharedPair {
  Hand_Indication** hint = nullptr;
  setting_panel** hud = nullptr;
};

// Centre of the design canvas, where the level-complete burst shows.
constexpr eng::Vec2 kCanvasCentre{568, 320};

class Activity : public ActivityLayer {
 public:
  // Names the layer (the name its scene reports), then builds the hint overlay and the HUD,
  // both at z-order 50, and publishes them in shared when given.
  explicit Activity(const char* sceneName, SharedPair shared = {});
  // Clears the shared globals if they still point at this activity's overlay and HUD.
  ~Activity() override;

  Hand_Indication* hint() const { return hint_; }
  setting_panel* hud() const { return hud_; }

  // The last step of building the stage: the touch listener (one finger at a time, routed to
  // the steps) and the key listener, then the fit scale.
  void finishBuilding();
  // The same for an activity laid over another one as its child (the feeding activity's cake
  // corner): the listeners only, since it shares the fit scale of the activity it covers.
  void finishBuildingOver();
  // Whether another activity lies over this one as its child. While it does, this activity's
  // touch handlers do nothing and its HUD ignores the back key: the child has its own.
  bool isCovered() const;

  // The last task is done: the phase-complete burst at `at` after burstDelay seconds, and the
  // HUD's level-complete sequence. Acts once; later calls do nothing.
  void complete(float burstDelay, eng::Vec2 at = kCanvasCentre);
  // As complete, without a burst.
  void completeQuietly();
  bool isComplete() const { return completed_; }

  // The one looping effect the activity holds (a shower, a dryer): a new one stops the old.
  // Leaving the scene stops it.
  void startLoop(const std::string& file);
  void stopLoop();
  unsigned loopId() const { return loopId_; }

  // The activity's steps (null until useSteps); tests and play scripts read where it is.
  StepRouter* steps() const { return steps_; }

  // Touches: touchPoint is set to the layer-space point, then the current step gets it. The
  // end of a touch writes the touch log line after the step has had it; a cancelled touch ends
  // like a lifted one. Activities override these only for what lies outside their steps.
  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;

  void onExit() override;

 protected:
  // Routes touches through steps (owned by the activity, usually a member).
  void useSteps(StepRouter& steps) { steps_ = &steps; }
  // Where the current touch is, in world points (for hit tests in other nodes' spaces).
  eng::Vec2 touchWorld() const { return touchWorld_; }

 private:
  Hand_Indication* hint_ = nullptr;
  setting_panel* hud_ = nullptr;
  SharedPair shared_;
  StepRouter* steps_ = nullptr;
  eng::Vec2 touchWorld_;
  unsigned loopId_ = 0;
  bool completed_ = false;
};

}  // namespace kit
