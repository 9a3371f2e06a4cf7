// Pictures of the scene hand-overs: fade through black, cross-fade and a tiled fade.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/draw_context.h"

namespace eng {

namespace {

uint8_t toByte(float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// Draws the picture of the outgoing scene as a grid of tiles that shrink towards their centres
// as a front passes from the bottom-left corner to the top-right one.
void drawShrinkingTiles(DrawContext& ctx, Texture* picture, float progress) {
  Size cs = ctx.canvasSize();
  constexpr int kRows = 12;
  const int cols = std::max(1, int(std::lround(kRows * cs.width / cs.height)));
  constexpr float kBand = 0.35f;  // how much of the sweep one tile takes to vanish
  const float front = progress * (1.0f + kBand);
  const float tw = cs.width / float(cols), th = cs.height / float(kRows);
  // Kept between frames so a running hand-over allocates nothing.
  static std::vector<Vertex> v;
  static std::vector<int> idx;
  v.clear();
  idx.clear();
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < cols; ++i) {
      float along = float(i + j + 1) / float(cols + kRows);
      float k = std::clamp((along - front) / kBand + 1.0f, 0.0f, 1.0f);
      if (k <= 0.0f) continue;
      float cx = (float(i) + 0.5f) * tw, cy = (float(j) + 0.5f) * th;
      float hx = 0.5f * tw * k, hy = 0.5f * th * k;
      float u0 = float(i) / float(cols), u1 = float(i + 1) / float(cols);
      float vb = 1.0f - float(j) / float(kRows), vt = 1.0f - float(j + 1) / float(kRows);
      int b = int(v.size());
      Color4B white{255, 255, 255, 255};
      v.push_back({cx - hx, cy - hy, white, u0, vb});
      v.push_back({cx + hx, cy - hy, white, u1, vb});
      v.push_back({cx - hx, cy + hy, white, u0, vt});
      v.push_back({cx + hx, cy + hy, white, u1, vt});
      for (int q : {0, 1, 2, 2, 1, 3}) idx.push_back(b + q);
    }
  }
  if (!idx.empty())
    ctx.drawTriangles(picture, v.data(), int(v.size()), idx.data(), int(idx.size()),
                      BlendFunc::normal());
}

}  // namespace

void TransitionScene::visit(DrawContext& ctx, const Affine& parentWorld) {
  if (!visible_) return;
  Affine world = parentWorld * nodeToParent();
  Scene* out = outScene();
  Scene* in = inScene();
  float p = progress();
  Size cs = ctx.canvasSize();
  Rect canvas(0, 0, cs.width, cs.height);
  switch (kind()) {
    case TransitionKind::FadeBlack:
      // First half: the outgoing scene darkens to black; second half: the incoming one appears.
      if (p < 0.5f) {
        if (out) out->visit(ctx, world);
        ctx.fillCanvas({0, 0, 0, toByte(p * 2.0f)});
      } else {
        if (in) in->visit(ctx, world);
        ctx.fillCanvas({0, 0, 0, toByte((1.0f - p) * 2.0f)});
      }
      break;
    case TransitionKind::CrossFade: {
      // The incoming scene underneath, the outgoing one's picture fading away over it (kept as
      // drawn: fading it needs no pass turning the whole picture back to straight alpha).
      if (in) in->visit(ctx, world);
      if (out) {
        ctx.pushLayer();
        out->visit(ctx, world);
        Texture* pic = ctx.popLayerPremultiplied();
        if (pic) ctx.drawQuad(pic, canvas, {255, 255, 255, toByte(1.0f - p)});
      }
      break;
    }
    case TransitionKind::TiledFadeBLtoTR: {
      if (in) in->visit(ctx, world);
      if (out) {
        ctx.pushLayer();
        out->visit(ctx, world);
        Texture* pic = ctx.popLayerPremultiplied();
        if (pic) drawShrinkingTiles(ctx, pic, p);
      }
      break;
    }
  }
  // Anything added to the transition itself draws on top.
  Node::visit(ctx, parentWorld);
}

}  // namespace eng
