#include "engine/render/draw_context.h"

namespace eng {

void DrawContext::drawQuad(Texture* texture, const Rect& r, Color4B c, BlendFunc blend) {
  Vertex v[4] = {{r.minX(), r.minY(), c, 0, 1},
                 {r.maxX(), r.minY(), c, 1, 1},
                 {r.minX(), r.maxY(), c, 0, 0},
                 {r.maxX(), r.maxY(), c, 1, 0}};
  static constexpr int kIdx[6] = {0, 1, 2, 2, 1, 3};
  drawTriangles(texture, v, 4, kIdx, 6, blend);
}

Rect DrawContext::lastLayerBounds() const {
  Size s = canvasSize();
  return {0, 0, s.width, s.height};
}

void DrawContext::fillCanvas(Color4B c) {
  Size s = canvasSize();
  drawQuad(nullptr, Rect(0, 0, s.width, s.height), c);
}

}  // namespace eng
