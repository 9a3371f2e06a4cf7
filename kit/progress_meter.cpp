/*
 * Runs a progress bar with a star travelling beside it on a back plate. build has to come first,
 * because the other methods use the nodes it creates and leaves hidden. Both show and hide return
 * the meter to empty, so each showing starts afresh.
 */
#include "kit/progress_meter.h"

#include <algorithm>

#include "engine/render/progress_timer.h"
#include "kit/sprite_factory.h"

using namespace eng;

namespace kit {

void ProgressMeter::build(Node* layer, const MeterLook& look) {
  look_ = look;
  back_ = createSprite(layer, look.back, look.backAt, 1, 1, look.z);
  bar_ = ProgressTimer::create(Sprite::create(look.bar));
  // A midpoint on the left edge and a change in width only make the bar grow from left to right.
  bar_->setMidpoint({0, 0.5f});
  bar_->setBarChangeRate({1, 0});
  bar_->setPosition(look.barAt);
  bar_->setPercentage(0);
  layer->addChild(bar_, look.z);
  star_ = createSprite(layer, look.star, look.starStart, 1, 1, look.z);
  back_->setVisible(false);
  bar_->setVisible(false);
  star_->setVisible(false);
}

void ProgressMeter::show() {
  back_->setVisible(true);
  bar_->setVisible(true);
  star_->setVisible(true);
  bar_->setPercentage(0);
  star_->setPosition(look_.starStart);
}

void ProgressMeter::hide() {
  back_->setVisible(false);
  bar_->setVisible(false);
  star_->setVisible(false);
  bar_->setPercentage(0);
  star_->setPosition(look_.starStart);
}

void ProgressMeter::advance(float percent, float starDx) {
  // A step may have more contacts than the bar has room for.
  bar_->setPercentage(std::min(100.0f, bar_->percentage() + percent));
  // The star has its own step and its own limit, so starDx must suit percent for the two to keep
  // pace.
  star_->setPositionX(std::min(look_.starEndX, star_->position().x + starDx));
}

void ProgressMeter::fill() {
  bar_->setPercentage(100);
  // Sets the end state directly, whatever the earlier steps added up to.
  star_->setPosition(look_.starEndX, look_.starStart.y);
}

float ProgressMeter::percent() const { return bar_->percentage(); }

bool ProgressMeter::isShown() const { return bar_->isVisible(); }

}  // namespace kit
