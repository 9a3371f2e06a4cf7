// Clipping nodes: children shown only where a stencil node has pixels.
#pragma once

#include "engine/core/node.h"

namespace eng {

// Draws its own content and children only where the stencil (any node, which may also be drawn
// elsewhere in the tree) covers pixels with alpha above the threshold. The stencil is taken with
// its real world transform: through its parent when it has one, else as if it were a child of
// this node. A hidden stencil, or none, clips everything away. Works on every renderer: content
// and stencil are drawn into offscreen pictures and combined on the CPU.
class ClippingNode : public Node {
 public:
  explicit ClippingNode(Node* stencil = nullptr) : stencil_(stencil) {}
  static ClippingNode* create(Node* stencil = nullptr) { return make<ClippingNode>(stencil); }
  void setStencil(Node* s) { stencil_ = s; }
  Node* stencil() const { return stencil_.get(); }
  // Pixels whose stencil alpha is above this (0..255) are shown.
  void setAlphaThreshold(uint8_t t) { threshold_ = t; }
  uint8_t alphaThreshold() const { return threshold_; }
  // When set, content is shown where the stencil is not.
  void setInverted(bool v) { inverted_ = v; }
  bool isInverted() const { return inverted_; }

  void visit(DrawContext& ctx, const Affine& parentWorld) override;

 private:
  Ptr<Node> stencil_;
  uint8_t threshold_ = 0;
  bool inverted_ = false;
};

}  // namespace eng
