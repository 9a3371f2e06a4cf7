/*
 * Draws the part of a sprite's picture that a percentage selects, and supplies actions that move
 * the percentage over time. visibleFraction works out a rectangle in fractions of the picture;
 * draw scales it to the node's size and takes matching texture coordinates. The sprite is not
 * visited here: its texture, colour, opacity, flips and blend are read for a single quad.
 */
#include "engine/render/progress_timer.h"

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/render/draw_context.h"

namespace eng {

ProgressTimer::ProgressTimer(Sprite* sprite) {
  anchor_ = {0.5f, 0.5f};
  setSprite(sprite);
}

// The size is copied here, so a later change of the sprite's size shows only after another call.
void ProgressTimer::setSprite(Sprite* s) {
  sprite_ = s;
  size_ = s ? s->contentSize() : Size{};
}

void ProgressTimer::setPercentage(float pct) { pct_ = std::clamp(pct, 0.0f, 100.0f); }

// draw reads the sprite's colour, not the node's, so the value has to be passed on.
void ProgressTimer::setColor(Color3B c) {
  Node::setColor(c);
  if (sprite_) sprite_->setColor(c);
}

void ProgressTimer::setOpacity(uint8_t o) {
  Node::setOpacity(o);
  if (sprite_) sprite_->setOpacity(o);
}

Rect ProgressTimer::visibleFraction() const {
  float alpha = pct_ / 100.0f;
  float lo[2], hi[2];
  float mid[2] = {std::clamp(midpoint_.x, 0.0f, 1.0f), std::clamp(midpoint_.y, 0.0f, 1.0f)};
  float rate[2] = {std::clamp(rate_.x, 0.0f, 1.0f), std::clamp(rate_.y, 0.0f, 1.0f)};
  for (int a = 0; a < 2; ++a) {
    // The shown extent along an axis: the whole axis at rate 0, alpha of it at rate 1.
    float extent = (1.0f - rate[a]) + alpha * rate[a];
    lo[a] = mid[a] - extent * 0.5f;
    hi[a] = mid[a] + extent * 0.5f;
    // Slide back inside the picture.
    if (lo[a] < 0) {
      // lo is negative, so this moves hi up by the same amount: 25% at midpoint 0 gives
      // -0.125..0.125, which becomes 0..0.25.
      hi[a] -= lo[a];
      lo[a] = 0;
    }
    if (hi[a] > 1) {
      lo[a] -= hi[a] - 1;
      hi[a] = 1;
    }
    lo[a] = std::max(lo[a], 0.0f);
  }
  return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

void ProgressTimer::draw(DrawContext& ctx, const Affine& world) {
  if (!sprite_ || !sprite_->texture()) return;
  Texture* t = sprite_->texture();
  Rect f = visibleFraction();
  if (f.size.width <= 0 || f.size.height <= 0) return;
  float w = size_.width, h = size_.height;
  float x0 = f.minX() * w, x1 = f.maxX() * w, y0 = f.minY() * h, y1 = f.maxY() * h;
  float u0 = f.minX(), u1 = f.maxX();
  if (sprite_->isFlippedX()) {
    u0 = 1.0f - u0;
    u1 = 1.0f - u1;
  }
  // Texture v runs downwards while node y runs upwards: a bar filled to 25% from the bottom has vb
  // 1 and vt 0.75.
  float vb = 1.0f - f.minY(), vt = 1.0f - f.maxY();
  if (sprite_->isFlippedY()) {
    vb = 1.0f - vb;
    vt = 1.0f - vt;
  }
  Color3B col = sprite_->color();
  ctx.drawQuad(t, world, {x0, y0}, {x1, y1}, {u0, u1, vb, vt},
               {col.r, col.g, col.b, sprite_->opacity()}, sprite_->blendFunc());
}

namespace act {
namespace {

// Moves a progress timer's percentage from a start value (its own when none is given) to a
// target.
class ProgressFromTo : public FiniteTimeAction {
 public:
  ProgressFromTo(float d, bool hasFrom, float from, float to)
      : FiniteTimeAction(d), hasFrom_(hasFrom), from_(from), to_(to) {}
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    // Read when the action starts, not when it is built, so progressTo continues from the
    // percentage shown at that moment.
    start_ = hasFrom_ ? from_ : (timer_ ? timer_->percentage() : 0.0f);
  }
  void update(float t) override {
    if (timer_ && target_) timer_->setPercentage(start_ + (to_ - start_) * t);
  }
  FiniteTimeAction* clone() const override {
    // Passes the original arguments, not start_, so a copy finds its own start value.
    return make<ProgressFromTo>(float(duration_), hasFrom_, from_, to_);
  }

 private:
  bool hasFrom_;
  float from_, to_, start_ = 0;
  ProgressTimer* timer_ = nullptr;
};

}  // namespace

Fn progressTo(float d, float pct) { return make<ProgressFromTo>(d, false, 0.0f, pct); }
Fn progressFromTo(float d, float from, float to) { return make<ProgressFromTo>(d, true, from, to); }

}  // namespace act
}  // namespace eng
