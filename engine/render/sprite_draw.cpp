// Sprite drawing: one quad of the sprite's picture, tinted and faded by the sprite itself.
#include "engine/core/sprite.h"
#include "engine/render/draw_context.h"

namespace eng {

void Sprite::draw(DrawContext& ctx, const Affine& world) {
  Texture* t = texture_.get();
  if (!t || t->width() <= 0 || t->height() <= 0) return;
  float w = float(t->width()), h = float(t->height());
  // Flips mirror the picture inside the quad, so children keep their places.
  float u0 = flipX_ ? 1.0f : 0.0f, u1 = 1.0f - u0;
  float vTop = flipY_ ? 1.0f : 0.0f, vBottom = 1.0f - vTop;
  Color4B c{color_.r, color_.g, color_.b, opacity_};
  Vec2 p0 = world.apply({0, 0}), p1 = world.apply({w, 0}), p2 = world.apply({0, h}),
       p3 = world.apply({w, h});
  Vertex v[4] = {{p0.x, p0.y, c, u0, vBottom},
                 {p1.x, p1.y, c, u1, vBottom},
                 {p2.x, p2.y, c, u0, vTop},
                 {p3.x, p3.y, c, u1, vTop}};
  static constexpr int kIdx[6] = {0, 1, 2, 2, 1, 3};
  ctx.drawTriangles(t, v, 4, kIdx, 6, blend_);
}

}  // namespace eng
