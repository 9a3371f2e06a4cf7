// The surface nodes draw into: textured triangles in canvas points, and offscreen layers.
#pragma once

#include "engine/core/math.h"
#include "engine/core/sprite.h"

namespace eng {

class Texture;

// One corner of a triangle: a position in canvas points (y up), a colour and picture
// coordinates (0..1, (0, 0) is the picture's top-left pixel).
struct Vertex {
  float x = 0, y = 0;
  Color4B color;
  float u = 0, v = 0;
};

// The picture coordinates at a quad's edges: u at its left and right, v at its bottom and top.
struct QuadUV {
  float left = 0, right = 1, bottom = 1, top = 0;
};

// What nodes draw through. Pictures are given with straight alpha; a vertex colour is a tint
// (rgb) and an opacity (a). Each fragment's source is the premultiplied picture pixel times the
// premultiplied vertex colour, S = (c*a*t*o, a*o), and the blend func combines S with the
// destination as the GL equation would.
class DrawContext {
 public:
  virtual ~DrawContext() = default;
  // Draws ni/3 triangles (indices into v); a null texture fills with the vertex colours.
  virtual void drawTriangles(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                             BlendFunc blend) = 0;
  // The size of the current canvas in points (1136 x 640 on screen; a render texture's size
  // inside its capture).
  virtual Size canvasSize() const = 0;
  // Starts drawing into a new, transparent offscreen picture covering the whole canvas; layers
  // nest.
  virtual void pushLayer() = 0;
  // Ends the innermost layer and returns its pixels (straight alpha, top row first) as a
  // picture covering the canvas; it stays valid until the end of the frame.
  virtual Texture* popLayer() = 0;
  // As popLayer, but where the context can, the picture keeps the premultiplied colour it was
  // drawn in (no conversion back to straight alpha): for drawing once more with the normal blend,
  // untinted and at one opacity, as a cross-fade does every frame. It draws the same
  // pixels as the picture popLayer gives would.
  virtual Texture* popLayerPremultiplied() { return popLayer(); }
  // The canvas rectangle outside which the picture popLayer last returned is fully
  // transparent (the whole canvas when the context does not keep track).
  virtual Rect lastLayerBounds() const;
  // Tells the context that a layer picture handed out this frame had its pixels changed from
  // what was drawn into it, by using another such picture (or none) in a way `how` stands for
  // (a mask cutting a clipping node's content with its threshold).
  virtual void layerEdited(Texture* picture, Texture* using_, uint64_t how) {
    (void)picture, (void)using_, (void)how;
  }
  // The canvas rectangle of the picture popLayer last returned that was drawn this frame:
  // outside it the picture is as it was when handed out last frame, edits included (the whole
  // canvas when the context does not keep layer pictures from one frame to the next). Only a
  // layer popped in the same place of a frame as it was the frame before keeps anything.
  virtual Rect lastLayerRedrawn() const;
  // Tells the context that the innermost layer's picture will be edited using `picture` (a
  // layer picture handed out this frame) in a way `how` stands for: whenever that picture
  // changes, the layer is drawn whole, as an edit of its kept part would not be redone.
  virtual void layerDependsOn(Texture* picture, uint64_t how) { (void)picture, (void)how; }

  // Limits drawing to the axis-aligned canvas rectangle r (points, y up) intersected with the
  // current limit, until the matching popClipRect. The limit holds inside offscreen layers
  // (they share the canvas) but not inside a render texture's capture (its own canvas).
  // Contexts that cannot clip ignore it.
  virtual void pushClipRect(Rect canvasRect) { (void)canvasRect; }
  virtual void popClipRect() {}

  // Draws the texture over the canvas rectangle r (picture upright), colour c.
  void drawQuad(Texture* texture, const Rect& r, Color4B c, BlendFunc blend = BlendFunc::normal());
  // Draws the quad from lowerLeft to upperRight of a node's space, placed on the canvas by world,
  // with the picture coordinates uv at its edges; colour c.
  void drawQuad(Texture* texture, const Affine& world, Vec2 lowerLeft, Vec2 upperRight, QuadUV uv,
                Color4B c, BlendFunc blend);
  // Fills the whole canvas with colour c (opacity in c.a).
  void fillCanvas(Color4B c);
};

}  // namespace eng
