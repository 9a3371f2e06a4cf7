/*
 * Builds the quad helpers on the virtual drawTriangles and answers layer queries with the whole
 * canvas for contexts that track nothing finer.
 */
#include "engine/render/draw_context.h"

namespace eng {

void DrawContext::drawQuad(Texture* texture, const Rect& r, Color4B c, BlendFunc blend) {
  // Canvas y grows upward but v grows downward, so the minY corners take v = 1.
  Vertex v[4] = {{r.minX(), r.minY(), c, 0, 1},
                 {r.maxX(), r.minY(), c, 1, 1},
                 {r.minX(), r.maxY(), c, 0, 0},
                 {r.maxX(), r.maxY(), c, 1, 0}};
  // The triangles share the edge between corners 1 and 2; reordering v would break them.
  static constexpr int kIdx[6] = {0, 1, 2, 2, 1, 3};
  drawTriangles(texture, v, 4, kIdx, 6, blend);
}

void DrawContext::drawQuad(Texture* texture, const Affine& world, Vec2 lowerLeft, Vec2 upperRight,
                           QuadUV uv, Color4B c, BlendFunc blend) {
  float x0 = lowerLeft.x, y0 = lowerLeft.y, x1 = upperRight.x, y1 = upperRight.y;
  // Each corner is transformed by itself, so a rotated quad keeps its shape.
  Vec2 p0 = world.apply({x0, y0}), p1 = world.apply({x1, y0}), p2 = world.apply({x0, y1}),
       p3 = world.apply({x1, y1});
  Vertex v[4] = {{p0.x, p0.y, c, uv.left, uv.bottom},
                 {p1.x, p1.y, c, uv.right, uv.bottom},
                 {p2.x, p2.y, c, uv.left, uv.top},
                 {p3.x, p3.y, c, uv.right, uv.top}};
  static constexpr int kIdx[6] = {0, 1, 2, 2, 1, 3};
  drawTriangles(texture, v, 4, kIdx, 6, blend);
}

// Too small a rectangle would make ClippingNode drop drawn pixels; too large only costs work.
Rect DrawContext::lastLayerBounds() const {
  Size s = canvasSize();
  return {0, 0, s.width, s.height};
}

// Reporting everything as redrawn makes ClippingNode mask its whole drawn part again.
Rect DrawContext::lastLayerRedrawn() const {
  Size s = canvasSize();
  return {0, 0, s.width, s.height};
}

void DrawContext::fillCanvas(Color4B c) {
  Size s = canvasSize();
  drawQuad(nullptr, Rect(0, 0, s.width, s.height), c);
}

}  // namespace eng
