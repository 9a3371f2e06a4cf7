#include "engine/render/clipping_node.h"

#include <SDL.h>

#include "engine/core/texture.h"
#include "engine/render/draw_context.h"

namespace eng {

void ClippingNode::visit(DrawContext& ctx, const Affine& parentWorld) {
  if (!visible_) return;
  bool stencilShown = stencil_ && stencil_->isVisible();
  if (!stencilShown) {
    // Nothing passes a missing or hidden stencil; an inverted clip lets everything through.
    if (inverted_) Node::visit(ctx, parentWorld);
    return;
  }
  Affine world = parentWorld * nodeToParent();

  ctx.pushLayer();
  Node::visit(ctx, parentWorld);
  Texture* content = ctx.popLayer();
  if (!content) return;

  ctx.pushLayer();
  Affine stencilParent = stencil_->parent() ? stencil_->parent()->nodeToWorld() : world;
  stencil_->visit(ctx, stencilParent);
  Texture* mask = ctx.popLayer();
  if (!mask) return;

  SDL_Surface* cs = content->surface();
  SDL_Surface* ms = mask->surface();
  if (!cs || !ms || cs->w != ms->w || cs->h != ms->h) return;
  for (int y = 0; y < cs->h; ++y) {
    auto* c = static_cast<uint8_t*>(cs->pixels) + size_t(y) * size_t(cs->pitch);
    auto* m = static_cast<const uint8_t*>(ms->pixels) + size_t(y) * size_t(ms->pitch);
    for (int x = 0; x < cs->w; ++x, c += 4, m += 4) {
      bool inside = m[3] > threshold_;
      if (inside == inverted_) c[0] = c[1] = c[2] = c[3] = 0;
    }
  }
  content->markChanged();
  Size size = ctx.canvasSize();
  ctx.drawQuad(content, Rect(0, 0, size.width, size.height), {255, 255, 255, 255});
}

}  // namespace eng
