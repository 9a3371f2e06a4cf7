// Render textures: pictures drawn from parts of the scene tree at run time, shown as nodes.
#pragma once

#include <memory>
#include <string>

#include "engine/core/sprite.h"

namespace eng {

class Renderer;

// A w x h picture (one pixel per point) that subtrees can be drawn into, shown through its
// sprite child, centred on the node's position. New ones are transparent. Drawing happens
// between begin() and end() and is finished when end() returns.
class RenderTexture : public Node {
 public:
  RenderTexture(int w, int h);
  ~RenderTexture() override;
  static RenderTexture* create(int w, int h) { return make<RenderTexture>(w, h); }

  // Starts drawing into the picture, optionally clearing it to colour c first.
  void begin(bool clear = false, Color4B c = {0, 0, 0, 0});
  // Draws the subtree as it is now: hidden nodes are absent, the node's own position, scale and
  // rotation apply (its parent's do not), in the picture's points (origin bottom-left).
  // A parentless sprite draws the same way. This render texture, met inside its own capture,
  // adds nothing.
  void visitNode(Node* node);
  void end();
  // begin, visitNode, end in one go.
  void renderNow(Node* node, bool clear = false);
  // Fills the whole picture with the colour at once (inside or outside begin/end).
  void clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  bool isCapturing() const { return capturing_; }

  // The picture; usable by any sprite, it follows later drawing.
  Texture* texture() const { return texture_.get(); }
  Sprite* sprite() const { return sprite_.get(); }
  // Writes the picture as a PNG with alpha into the writable directory (atomically); false when
  // it could not be written. Either way a "file" game event reports "NAME ok" or "NAME failed".
  bool saveToFile(const std::string& name);
  // Reads a picture saved into the writable directory (not cached); null when unreadable.
  static Texture* loadSaved(const std::string& name);

  void visit(DrawContext& ctx, const Affine& parentWorld) override;

 private:
  // Pixels, rows from the top; empty when x0 >= x1 or y0 >= y1.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
  };
  bool writePng(const std::string& name);
  // Makes the capture's premultiplied part cover box (clamped to the picture).
  void premultiplyAlso(Box box);
  Ptr<Texture> texture_;
  Ptr<Sprite> sprite_;
  // Only during a capture; destroyed before the picture it draws into.
  std::unique_ptr<Renderer> renderer_;
  bool capturing_ = false;
  // The part of the picture a capture has turned premultiplied so far. A capture turns only
  // what it draws over (a brush stroke's few pixels, not the whole canvas): outside that the
  // pixels are what turning them there and back would give, as long as they came from earlier
  // captures or from clearing to transparent or opaque colours (roundTrips_).
  Box premultiplied_;
  bool roundTrips_ = true;
};

}  // namespace eng
