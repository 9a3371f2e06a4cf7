#include "kit/activity.h"

#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "kit/hand_indication.h"
#include "kit/setting_panel.h"

using namespace eng;

namespace kit {

Activity::Activity(const char* sceneName, SharedPair shared) : shared_(shared) {
  setName(sceneName);
  hint_ = Hand_Indication::create();
  addChild(hint_, 50);
  hud_ = setting_panel::create();
  addChild(hud_, 50);
  if (shared_.hint) *shared_.hint = hint_;
  if (shared_.hud) *shared_.hud = hud_;
}

Activity::~Activity() {
  // An activity of the same kind built since keeps its own.
  if (shared_.hint && *shared_.hint == hint_) *shared_.hint = nullptr;
  if (shared_.hud && *shared_.hud == hud_) *shared_.hud = nullptr;
}

void Activity::finishBuilding() {
  registerInput();
  applyFitScale();
}

void Activity::finishBuildingOver() { registerInput(); }

bool Activity::isCovered() const {
  for (auto& c : children())
    if (dynamic_cast<const Activity*>(c.get())) return true;
  return false;
}

void Activity::complete(float burstDelay, Vec2 at) {
  if (completed_) return;
  hint_->Particle(at, burstDelay, true);
  completeQuietly();
}

void Activity::completeQuietly() {
  if (completed_) return;
  completed_ = true;
  hud_->levelComplete_Setting();
}

void Activity::startLoop(const std::string& file) {
  // Only one loop is ever held: a second start must not leave the first playing unstoppable.
  stopLoop();
  loopId_ = playEffect(file, true);
}

void Activity::stopLoop() {
  if (loopId_ != 0) Director::get().audio().stopEffect(loopId_);
  loopId_ = 0;
}

bool Activity::onTouchBegan(Touch* t) {
  if (isCovered()) return true;
  touchWorld_ = t->location();
  touchPoint = toLocal(touchWorld_);
  if (steps_) steps_->began(touchPoint);
  return true;
}

void Activity::onTouchMoved(Touch* t) {
  if (isCovered()) return;
  touchWorld_ = t->location();
  touchPoint = toLocal(touchWorld_);
  if (steps_) steps_->moved(touchPoint);
}

void Activity::onTouchEnded(Touch* t) {
  if (isCovered()) return;
  touchWorld_ = t->location();
  touchPoint = toLocal(touchWorld_);
  if (steps_) steps_->ended(touchPoint);
  // A lift while delivery is off (a quiet time after a treatment, a spoonful, a choice) still
  // lets go of what is held, but it was not heard as a touch of the stage: no log line.
  if (Director::get().events().isEnabled()) logTouch(touchPoint);
}

void Activity::onExit() {
  stopLoop();
  ActivityLayer::onExit();
}

}  // namespace kit
