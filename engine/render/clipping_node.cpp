#include "engine/render/clipping_node.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/texture.h"
#include "engine/render/draw_context.h"

namespace eng {

namespace {

// Grows out (any: whether it holds a rectangle yet) by the canvas rectangle a node and its shown
// children can draw into; parent is the node's parent's node-to-world transform.
void growByDrawnBounds(const Node* n, const Affine& parent, Rect& out, bool& any) {
  if (!n->isVisible()) return;
  Affine world = parent * n->nodeToParent();
  Size s = n->contentSize();
  if (s.width > 0 && s.height > 0) {
    Rect r = world.applyRect(Rect(0, 0, s.width, s.height));
    if (!any) {
      out = r;
    } else {
      float x0 = std::min(out.minX(), r.minX()), y0 = std::min(out.minY(), r.minY());
      float x1 = std::max(out.maxX(), r.maxX()), y1 = std::max(out.maxY(), r.maxY());
      out = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    any = true;
  }
  for (const auto& c : n->children()) growByDrawnBounds(c.get(), world, out, any);
}

}  // namespace

void ClippingNode::visit(DrawContext& ctx, const Affine& parentWorld) {
  if (!visible_) return;
  bool stencilShown = stencil_ && stencil_->isVisible();
  if (!stencilShown) {
    // Nothing passes a missing or hidden stencil; an inverted clip lets everything through.
    if (inverted_) Node::visit(ctx, parentWorld);
    return;
  }
  Affine world = parentWorld * nodeToParent();
  Affine stencilParent = stencil_->parent() ? stencil_->parent()->nodeToWorld() : world;

  // Content outside what the stencil covers is masked away anyway: drawing only inside that
  // keeps a large content (a full-canvas picture) cheap.
  Rect stencilBox;
  bool limit = false;
  if (!inverted_) growByDrawnBounds(stencil_.get(), stencilParent, stencilBox, limit);
  // A stencil of no area or off the canvas lets nothing through (a panel scaled to 0): no
  // layers, no drawing.
  if (limit) {
    Size cs = ctx.canvasSize();
    float x0 = std::max(stencilBox.minX(), 0.0f), x1 = std::min(stencilBox.maxX(), cs.width);
    float y0 = std::max(stencilBox.minY(), 0.0f), y1 = std::min(stencilBox.maxY(), cs.height);
    if (!(x1 > x0 && y1 > y0)) return;
  }
  // The mask first: the content is cut by it, so a content layer kept from the last frame is
  // right only while the mask is the same.
  ctx.pushLayer();
  stencil_->visit(ctx, stencilParent);
  Texture* mask = ctx.popLayerPremultiplied();
  if (!mask) return;
  Rect covered = ctx.lastLayerBounds();
  // Only where the stencil drew can anything pass.
  if (!inverted_ && (covered.size.width <= 0 || covered.size.height <= 0)) return;
  const uint64_t how = uint64_t(threshold_) | uint64_t(inverted_) << 8;

  ctx.pushLayer();
  if (limit) ctx.pushClipRect(stencilBox);
  Node::visit(ctx, parentWorld);
  if (limit) ctx.popClipRect();
  ctx.layerDependsOn(mask, how);
  // Both layers stay premultiplied: the mask is read only for its alpha, the content's cleared
  // pixels are zero either way, and a premultiplied layer draws as its straight picture would
  // without a pass turning it back first.
  Texture* content = ctx.popLayerPremultiplied();
  if (!content) return;
  // Outside the part the content drew into, its picture is transparent: nothing to show, and
  // nothing to mask. Outside the part drawn this frame it is cut already.
  Rect drawn = ctx.lastLayerBounds();
  if (drawn.size.width <= 0 || drawn.size.height <= 0) return;
  Rect redrawn = ctx.lastLayerRedrawn();

  SDL_Surface* cs = content->surface();
  SDL_Surface* ms = mask->surface();
  if (!cs || !ms || cs->w != ms->w || cs->h != ms->h) return;
  // The drawn part in picture pixels (rows from the top).
  Size size = ctx.canvasSize();
  const float kx = float(cs->w) / size.width, ky = float(cs->h) / size.height;
  auto pixels = [&](const Rect& r, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::clamp(int(std::floor(r.minX() * kx + 1e-3f)), 0, cs->w);
    x1 = std::clamp(int(std::ceil(r.maxX() * kx - 1e-3f)), 0, cs->w);
    y0 = std::clamp(int(std::floor((size.height - r.maxY()) * ky + 1e-3f)), 0, cs->h);
    y1 = std::clamp(int(std::ceil((size.height - r.minY()) * ky - 1e-3f)), 0, cs->h);
  };
  int x0, y0, x1, y1;
  pixels(drawn, x0, y0, x1, y1);
  if (!inverted_) {
    int mx0, my0, mx1, my1;
    pixels(covered, mx0, my0, mx1, my1);
    x0 = std::max(x0, mx0), y0 = std::max(y0, my0), x1 = std::min(x1, mx1), y1 = std::min(y1, my1);
  }
  if (x0 >= x1 || y0 >= y1) return;
  // Whole pixels kept or cleared by a mask word, without branches, so that the loop vectorises;
  // only in the part drawn again.
  int rx0, ry0, rx1, ry1;
  pixels(redrawn, rx0, ry0, rx1, ry1);
  rx0 = std::max(rx0, x0), rx1 = std::min(rx1, x1);
  ry0 = std::max(ry0, y0), ry1 = std::min(ry1, y1);
  if (rx0 < rx1 && ry0 < ry1) {
    const uint32_t threshold = threshold_, flip = inverted_ ? ~0u : 0u;
    for (int y = ry0; y < ry1; ++y) {
      auto* c = static_cast<uint8_t*>(cs->pixels) + size_t(y) * size_t(cs->pitch) + size_t(rx0) * 4;
      auto* m =
          static_cast<const uint8_t*>(ms->pixels) + size_t(y) * size_t(ms->pitch) + size_t(rx0) * 4;
      for (int i = 0; i < rx1 - rx0; ++i) {
        uint32_t cw;
        std::memcpy(&cw, c + size_t(i) * 4, 4);
        const uint32_t inside = m[size_t(i) * 4 + 3] > threshold ? ~0u : 0u;
        cw &= inside ^ flip;
        std::memcpy(c + size_t(i) * 4, &cw, 4);
      }
    }
    content->markChanged({rx0, ry0, rx1, ry1});
  }
  ctx.layerEdited(content, mask, how);
  // Draws just that part of the picture, where it lies on the canvas.
  float u0 = float(x0) / float(cs->w), u1 = float(x1) / float(cs->w);
  float v0 = float(y0) / float(cs->h), v1 = float(y1) / float(cs->h);
  float left = u0 * size.width, right = u1 * size.width;
  float top = (1.0f - v0) * size.height, bottom = (1.0f - v1) * size.height;
  ctx.drawQuad(content, Affine::identity(), {left, bottom}, {right, top}, {u0, u1, v1, v0},
               {255, 255, 255, 255}, BlendFunc::normal());
}

}  // namespace eng
