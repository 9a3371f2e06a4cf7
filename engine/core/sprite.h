// Sprites: nodes that draw a picture.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace eng {

// Source and destination blend factors, as the usual GL enum values.
struct BlendFunc {
  int src = 1;       // ONE (pictures are premultiplied when drawn)
  int dst = 0x0303;  // ONE_MINUS_SRC_ALPHA
  static constexpr int kZero = 0, kOne = 1, kSrcColor = 0x0300, kOneMinusSrcColor = 0x0301,
                       kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303, kDstAlpha = 0x0304,
                       kOneMinusDstAlpha = 0x0305, kDstColor = 0x0306, kOneMinusDstColor = 0x0307;
  constexpr bool operator==(const BlendFunc&) const = default;
  static constexpr BlendFunc normal() { return {kOne, kOneMinusSrcAlpha}; }
  static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
};

// A node showing a picture at its content size; anchor defaults to the centre.
class Sprite : public Node {
 public:
  Sprite();
  // A sprite of the picture file, looked up through the search paths. A missing file gives a
  // sprite of size 0 that draws nothing.
  static Sprite* create(const std::string& file);
  static Sprite* createWithTexture(Texture* texture);
  // An empty sprite that draws nothing but has the given content size.
  static Sprite* createEmpty(Size size);

  // Changing the picture changes the content size; anchor, position and colour stay.
  void setTexture(const std::string& file);
  void setTexture(Texture* texture);
  Texture* texture() const { return texture_.get(); }
  const std::string& file() const { return file_; }
  // Mirrors the sprite's own picture; children are not mirrored.
  void setFlippedX(bool f) { flipX_ = f; }
  bool isFlippedX() const { return flipX_; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedY() const { return flipY_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }
  BlendFunc blendFunc() const { return blend_; }

  void draw(DrawContext& ctx, const Affine& world) override;

 protected:
  Ptr<Texture> texture_;
  std::string file_;
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_;
};

}  // namespace eng
