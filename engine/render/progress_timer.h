// Bar progress timers: a sprite shown in part, by percentage.
#pragma once

#include "engine/core/sprite.h"

namespace eng {

// Shows a rectangle of its sprite's picture: with a change rate of (1, 0) and a midpoint of
// (0, y) the bar fills from left to right; an axis with rate 0 is always shown whole. The
// visible part, percentage/100 of each changing axis, is centred on the midpoint and kept
// inside the picture. Content size = the sprite's; anchor at the centre.
class ProgressTimer : public Node {
 public:
  explicit ProgressTimer(Sprite* sprite);
  static ProgressTimer* create(Sprite* sprite) { return make<ProgressTimer>(sprite); }
  Sprite* sprite() const { return sprite_.get(); }
  void setSprite(Sprite* s);
  // Clamped to 0..100.
  void setPercentage(float pct);
  float percentage() const { return pct_; }
  // Fractions of the picture (0..1 on each axis).
  void setMidpoint(Vec2 m) { midpoint_ = m; }
  Vec2 midpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 r) { rate_ = r; }
  Vec2 barChangeRate() const { return rate_; }
  // The shown part of the picture in fractions: lower-left and upper-right corners.
  Rect visibleFraction() const;
  // Colour and opacity reach the sprite's picture.
  void setColor(Color3B c) override;
  void setOpacity(uint8_t o) override;

  void draw(DrawContext& ctx, const Affine& world) override;

 private:
  Ptr<Sprite> sprite_;
  float pct_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
};

}  // namespace eng
