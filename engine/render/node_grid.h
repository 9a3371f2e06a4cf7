// Grid nodes: children drawn into an offscreen picture, then drawn as a deformed mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/draw_context.h"

namespace eng {

// The waves deformation of a grid at one moment: whole sine periods over the effect's
// duration, so a repeated effect loops without a seam.
struct WavesEffect {
  int waves = 5;
  float amplitude = 5;  // canvas points
  bool horizontal = true, vertical = true;
  float time = 0;  // fraction of the effect's duration, 0..1
  // Where the mesh corner at canvas point p is drawn.
  Vec2 displace(Vec2 p) const;
};

// A node whose own content and children are drawn into an offscreen picture of the canvas,
// which is then drawn through a gx x gy mesh deformed by the current effect. With no effect the
// node draws like a plain node.
class NodeGrid : public Node {
 public:
  static NodeGrid* create() { return make<NodeGrid>(); }
  void setGridSize(int gx, int gy);
  int gridX() const { return gx_; }
  int gridY() const { return gy_; }
  void setEffect(const WavesEffect& e) {
    effect_ = e;
    active_ = true;
  }
  const WavesEffect& effect() const { return effect_; }
  bool isGridActive() const { return active_; }
  // Back to drawing undeformed, straight to the canvas.
  void stopGrid() { active_ = false; }

  void visit(DrawContext& ctx, const Affine& parentWorld) override;

 private:
  int gx_ = 30, gy_ = 30;
  bool active_ = false;
  WavesEffect effect_;
  std::vector<Vertex> mesh_;
  std::vector<int> indices_;
  // Per cell, row by row: whether its part of the picture has a pixel that is not clear; found
  // for the picture and cells showsKey_ stands for.
  std::vector<uint8_t> shows_;
  struct ShowsKey {
    uint64_t serial = 0;
    uint32_t version = 0;
    int gx = 0, gy = 0, i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    bool operator==(const ShowsKey&) const = default;
  };
  ShowsKey showsKey_;
};

}  // namespace eng
