// Targets rubbed by a tool: each contact raises a target's opacity towards full (bubbles, foam)
// or washes it down towards nothing (dirt, drops), and a step is finished once enough targets
// are full or empty.
#pragma once

#include <span>

#include "engine/core/sprite.h"
#include "kit/sprite_factory.h"

namespace kit {

enum class RubWay { Raise, Wash };

// One contact changes a target's opacity by step. Raising: a target at fullAbove or more takes
// no contact; past it, it is set to 255 and counts as finished. Washing: a target at
// emptyBelow or less takes no contact; below it, it is set to 0 and counts as finished.
struct RubRule {
  int step = 6;
  int fullAbove = 250;
  int emptyBelow = 12;
};

class RubTargets {
 public:
  RubTargets() = default;
  // targets are tested with Object_Touch in container's space; null entries (an unused index
  // 0) are skipped. A step is over once finishAt targets have finished.
  RubTargets(eng::Node* container, std::span<eng::Sprite* const> targets, RubWay way, int finishAt,
             RubRule rule = {})
      : container_(container), targets_(targets), way_(way), finishAt_(finishAt), rule_(rule) {}

  // One contact at p (container's space). onContact() runs for every target the contact
  // changes, before its change is counted. Returns true for the contact that finishes the
  // finishAt-th target (it stops there); false otherwise, and always once it has returned true.
  template <class F>
  bool rub(eng::Vec2 p, F&& onContact) {
    if (done()) return false;
    for (eng::Sprite* target : targets_) {
      if (!target || !Object_Touch(container_, target, p)) continue;
      int o = target->opacity();
      if (way_ == RubWay::Raise ? o >= rule_.fullAbove : o <= rule_.emptyBelow) continue;
      onContact();
      o += way_ == RubWay::Raise ? rule_.step : -rule_.step;
      if (way_ == RubWay::Raise && o > rule_.fullAbove) {
        target->setOpacity(255);
        ++finished_;
      } else if (way_ == RubWay::Wash && o < rule_.emptyBelow) {
        target->setOpacity(0);
        ++finished_;
      } else {
        target->setOpacity(uint8_t(o));
      }
      if (done()) return true;
    }
    return false;
  }
  bool rub(eng::Vec2 p) {
    return rub(p, [] {});
  }

  int finished() const { return finished_; }
  int finishAt() const { return finishAt_; }
  bool done() const { return finishAt_ > 0 && finished_ >= finishAt_; }
  // Counts from 0 again (the targets keep their opacity).
  void reset() { finished_ = 0; }

 private:
  eng::Node* container_ = nullptr;
  std::span<eng::Sprite* const> targets_;
  RubWay way_ = RubWay::Raise;
  int finishAt_ = 0;
  RubRule rule_;
  int finished_ = 0;
};

}  // namespace kit
