#include "engine/render/node_grid.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/actions.h"
#include "engine/core/texture.h"
#include "engine/render/draw_context.h"

namespace eng {

Vec2 WavesEffect::displace(Vec2 p) const {
  // The phase runs through `waves` whole turns over the duration and drifts across the canvas
  // (0.01 radians per point), so neighbouring rows and columns ripple out of step.
  float phase = 2.0f * std::numbers::pi_v<float> * float(waves) * time;
  Vec2 q = p;
  if (vertical) q.y += amplitude * std::sin(phase + p.x * 0.01f);
  if (horizontal) q.x += amplitude * std::sin(phase + p.y * 0.01f);
  return q;
}

void NodeGrid::setGridSize(int gx, int gy) {
  gx_ = std::max(1, gx);
  gy_ = std::max(1, gy);
}

void NodeGrid::visit(DrawContext& ctx, const Affine& parentWorld) {
  if (!visible_) return;
  if (!active_) {
    Node::visit(ctx, parentWorld);
    return;
  }
  ctx.pushLayer();
  Node::visit(ctx, parentWorld);
  // Handed out straight: a layer kept from the last frame (still water) is turned back once, not
  // texel by texel every frame the mesh moves.
  Texture* picture = ctx.popLayer();
  if (!picture) return;

  // Only the cells over the layer's drawn part (and a cell around it, for the sampling at
  // its edges) can show anything: the rest of the picture is transparent, and transparent
  // pixels drawn with the normal blend change nothing.
  Rect drawn = ctx.lastLayerBounds();
  if (drawn.size.width <= 0 || drawn.size.height <= 0) return;
  Size cs = ctx.canvasSize();
  const int cols = gx_ + 1, rows = gy_ + 1;
  const float cw = cs.width / float(gx_), ch = cs.height / float(gy_);
  const int i0 = std::max(0, int(std::floor(drawn.minX() / cw)) - 1);
  const int i1 = std::min(gx_, int(std::ceil(drawn.maxX() / cw)) + 1);
  const int j0 = std::max(0, int(std::floor(drawn.minY() / ch)) - 1);
  const int j1 = std::min(gy_, int(std::ceil(drawn.maxY() / ch)) + 1);
  if (i0 >= i1 || j0 >= j1) return;
  mesh_.resize(size_t(cols * rows));
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      float fx = float(i) / float(gx_), fy = float(j) / float(gy_);
      Vec2 p = effect_.displace({fx * cs.width, fy * cs.height});
      mesh_[size_t(j * cols + i)] = {p.x, p.y, Color4B{}, fx, 1.0f - fy};
    }
  }
  // Rebuilt every frame within the capacity kept from earlier ones. A cell whose part of the
  // picture is clear all over (a texel round it included, for the rounding of the sampling)
  // would only draw clear pixels, which change nothing: it is left out. Which cells show
  // anything is found again only when the picture changed (a layer kept from the last frame
  // is the same picture).
  indices_.clear();
  SDL_Surface* px = picture->surface();
  const bool look = px && px->w > 1 && px->h > 1;
  const ShowsKey key{picture->serial(), picture->version(), gx_, gy_, i0, i1, j0, j1};
  if (!look) {
    shows_.assign(size_t(gx_) * size_t(gy_), 1);
    showsKey_ = {};
  } else if (!(key == showsKey_)) {
    shows_.assign(size_t(gx_) * size_t(gy_), 0);
    showsKey_ = key;
    for (int j = j0; j < j1; ++j) {
      uint8_t* shows = shows_.data() + size_t(j) * size_t(gx_);
      // Picture rows run from the top; cell row j covers canvas rows j..j+1 from the bottom.
      const int ty0 =
          std::max(0, int(std::floor(float(gy_ - j - 1) * float(px->h) / float(gy_))) - 1);
      const int ty1 =
          std::min(px->h, int(std::ceil(float(gy_ - j) * float(px->h) / float(gy_))) + 1);
      for (int ty = ty0; ty < ty1; ++ty) {
        const auto* row = static_cast<const uint8_t*>(px->pixels) + size_t(ty) * size_t(px->pitch);
        for (int i = i0; i < i1; ++i) {
          if (shows[i]) continue;
          const int tx0 = std::max(0, int(std::floor(float(i) * float(px->w) / float(gx_))) - 1);
          const int tx1 =
              std::min(px->w, int(std::ceil(float(i + 1) * float(px->w) / float(gx_))) + 1);
          uint8_t any = 0;
          for (int tx = tx0; tx < tx1; ++tx) any |= row[size_t(tx) * 4 + 3];
          shows[i] = any != 0;
        }
      }
    }
  }
  for (int j = j0; j < j1; ++j) {
    const uint8_t* shows = shows_.data() + size_t(j) * size_t(gx_);
    for (int i = i0; i < i1; ++i) {
      if (!shows[i]) continue;
      int a = j * cols + i, b = a + 1, c = a + cols, d = c + 1;
      for (int q : {a, b, c, c, b, d}) indices_.push_back(q);
    }
  }
  if (indices_.empty()) return;
  ctx.drawTriangles(picture, mesh_.data(), int(mesh_.size()), indices_.data(), int(indices_.size()),
                    BlendFunc::normal());
}

namespace act {
namespace {

// Drives a grid node's waves from the action's time fraction.
class Waves : public FiniteTimeAction {
 public:
  Waves(float d, int gx, int gy, int waves, float amplitude, bool h, bool v)
      : FiniteTimeAction(d), gx_(gx), gy_(gy) {
    effect_.waves = waves;
    effect_.amplitude = amplitude;
    effect_.horizontal = h;
    effect_.vertical = v;
  }
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    grid_ = dynamic_cast<NodeGrid*>(target);
    if (grid_) grid_->setGridSize(gx_, gy_);
  }
  void update(float t) override {
    if (!grid_ || !target_) return;
    effect_.time = t;
    grid_->setEffect(effect_);
  }
  FiniteTimeAction* clone() const override {
    return make<Waves>(float(duration_), gx_, gy_, effect_.waves, effect_.amplitude,
                       effect_.horizontal, effect_.vertical);
  }

 private:
  int gx_, gy_;
  WavesEffect effect_;
  NodeGrid* grid_ = nullptr;
};

}  // namespace

Fn waves(float d, int gx, int gy, int waves, float amplitude, bool horizontal, bool vertical) {
  return make<Waves>(d, gx, gy, waves, amplitude, horizontal, vertical);
}

}  // namespace act
}  // namespace eng
