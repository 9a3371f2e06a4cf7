// Sprite drawing: one quad of the sprite's picture, tinted and faded by the sprite itself.
#include "engine/core/sprite.h"
#include "engine/render/draw_context.h"

namespace eng {

void Sprite::draw(DrawContext& ctx, const Affine& world) {
  Texture* t = texture_.get();
  if (!t || t->width() <= 0 || t->height() <= 0) return;
  // The picture covers its size in points, however many pixels it holds.
  const float w = t->size().width, h = t->size().height;
  // Flips mirror the picture inside the quad, so children keep their places.
  float u0 = flipX_ ? 1.0f : 0.0f, u1 = 1.0f - u0;
  float vTop = flipY_ ? 1.0f : 0.0f, vBottom = 1.0f - vTop;
  ctx.drawQuad(t, world, {0, 0}, {w, h}, {u0, u1, vBottom, vTop},
               {color_.r, color_.g, color_.b, opacity_}, blend_);
}

}  // namespace eng
