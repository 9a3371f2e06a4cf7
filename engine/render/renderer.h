// The SDL_Renderer implementation of DrawContext: batching, GPU copies of pictures, frames.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/texture.h"
#include "engine/render/draw_context.h"

namespace eng {

class Node;
struct GpuCopy;

// The engine's own software rasterizer's plain data.
namespace soft {
// A rectangle of pixels, x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
// A triangle corner in output pixels (y down), picture coordinates in texels, and its colour.
struct Corner {
  float x, y, u, v;
  uint8_t c[4];
};
// One-colour fills of one rectangle waiting to be drawn: stacked shades of the same colour over
// the same pixels are drawn in one pass, with exactly the pixels drawing them one by one gives.
struct PendingShade {
  uint8_t* px = nullptr;  // the target's pixels; null: nothing waits
  int pitch = 0;
  PixelRect rect;
  uint32_t texel = 0, opacity = 255;
  int count = 0;
};
}  // namespace soft

// Encodes the surface as a PNG with alpha into out.
bool encodePng(SDL_Surface* s, std::string* out);
// Writes the surface as a PNG with alpha under a temporary name next to path, then renames it
// into place; false (and no file left behind) when encoding or any write fails.
bool savePngAtomic(SDL_Surface* s, const std::string& path);
// Converts w x h RGBA pixels between straight and premultiplied alpha (src may equal dst).
void premultiplyPixels(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);
void unpremultiplyPixels(SDL_Surface* s);
// The w x h pixels from px on, rows pitch bytes apart.
void unpremultiplyPixels(uint8_t* px, int pitch, int w, int h);

// Draws the scene tree through one SDL_Renderer. The canvas (1136 x 640 points, y up, or the
// size given for a surface) is stretched onto the output pixels on each axis. On a GPU renderer
// triangles are batched: one SDL_RenderGeometry call per run of the same picture and blend
// mode. On a software renderer drawing into a surface (headless, render textures) the engine's
// own rasterizer writes straight into the surface's pixels instead.
class Renderer : public DrawContext {
 public:
  // A software renderer drawing into its own RGBA surface of w x h pixels; needs no window.
  static std::unique_ptr<Renderer> createHeadless(int w, int h);
  // The window's accelerated renderer (with vsync unless asked not to), else a software one;
  // null when neither works.
  static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, bool vsync = true);
  // A software renderer drawing into the caller's RGBA32 surface (which must outlive it), its
  // canvas of the given size in points.
  static std::unique_ptr<Renderer> createForSurface(SDL_Surface* target, Size canvas);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Starts a frame: optionally clears the output with colour c.
  void beginFrame(bool clear = true, Color4B c = {0, 0, 0, 255});
  // Sends the batched triangles; with present, shows the frame.
  void endFrame(bool present = true);
  // Shows the finished frame (after endFrame(false), e.g. once a screenshot was read: a GPU
  // back buffer is undefined after presenting).
  void present() { SDL_RenderPresent(r_); }
  // Fills the current target (the output or the innermost layer) with colour c.
  void clear(Color4B c);
  // Clears, draws the director's running scene (both scenes during a transition), presents.
  void renderFrame();
  // The output as a new RGBA32 surface (the caller frees it); null on failure.
  SDL_Surface* readPixels();
  // Saves the output as a PNG (atomically: a temporary name renamed into place).
  bool savePng(const std::string& path);

  int pixelWidth() const { return pw_; }
  int pixelHeight() const { return ph_; }
  bool isSoftware() const { return software_; }
  // True when drawing goes through the engine's own rasterizer onto the target surface.
  bool usesOwnRasterizer() const { return out_ != nullptr; }
  SDL_Renderer* sdl() const { return r_; }
  // Runs of one picture and blend mode drawn in the last finished frame (SDL_RenderGeometry
  // calls on a GPU renderer; the batching check).
  int drawCallsLastFrame() const { return lastCalls_; }
  // Pictures this renderer holds GPU copies of.
  size_t gpuCopies() const { return copies_.size(); }
  // Full-output layer pictures kept for the next frames that draw offscreen. One no frame has
  // used for kLayerKeepFrames frames (a scene hand-over's, once it is over) is freed.
  size_t layersHeld() const;
  static constexpr int kLayerKeepFrames = 120;

  // DrawContext
  void drawTriangles(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                     BlendFunc blend) override;
  Size canvasSize() const override { return canvas_; }
  void pushLayer() override;
  Texture* popLayer() override;
  Texture* popLayerPremultiplied() override;
  Rect lastLayerBounds() const override;
  void layerEdited(Texture* picture, Texture* using_, uint64_t how) override;
  Rect lastLayerRedrawn() const override { return lastLayerRedrawn_; }
  void layerDependsOn(Texture* picture, uint64_t how) override;
  void pushClipRect(Rect canvasRect) override;
  void popClipRect() override;

  // Sends the pending batch now.
  void flush();

  // The own rasterizer drawing into its output (headless): a frame begun with a clear draws
  // only where what it draws differs from the frame before (the rest of the output holds those
  // pixels already). The drawing of a frame is noted as it comes and done at endFrame, in
  // 32-pixel tiles compared by a digest of everything drawn over each. On for createHeadless;
  // off, every frame draws every pixel. Either way the pixels are the same.
  void setRedrawChangesOnly(bool on);
  bool redrawsChangesOnly() const { return changesOnly_; }
  // The output was drawn over by something else (SDL drawing after endFrame): the next frame
  // draws all of it, or what lies within x0..x1 x y0..y1 (output pixels, rows from the top)
  // besides what changed.
  void outputDrawnOver() { redrawAll_ = true; }
  void outputDrawnOver(int x0, int y0, int x1, int y1);
  // The share of the output the last frame drew (1 for all of it).
  double redrawnShareLastFrame() const { return redrawnShare_; }
  static constexpr int kRedrawTile = 32;

 private:
  Renderer(SDL_Renderer* r, SDL_Surface* ownSurface, SDL_Surface* drawSurface, Size canvas);
  // One offscreen layer of the own rasterizer: its picture (drawn premultiplied, handed out
  // straight) and the pixels drawing touched since it was last cleared.
  struct SoftLayer {
    Ptr<Texture> picture;
    soft::PixelRect dirty;
    // Pixels a use before this one drew and that are not cleared yet: cleared before the first
    // drawing into the layer, unless that drawing is an opaque copy over all of them (a scene's
    // full background), and before the picture is handed out.
    soft::PixelRect clearDue;
    // While drawing only what changed, the drawing into it is noted (from commands_ at
    // firstCommand on) and done when it is popped: digest stands for everything drawn into it
    // since it was pushed; the picture shows the drawing shownDigest stood for, as it was when
    // popped (version shownVersion, premultiplied or not), drawn over heldDirty.
    uint64_t digest = 0;
    size_t firstCommand = 0;
    uint64_t shownDigest = 0;
    uint32_t shownVersion = 0;
    bool shownPremultiplied = false;
    soft::PixelRect heldDirty;
    // The versions of the pictures the shown drawing drew, command by command (0: none): where
    // one changed since, only the part its changes show through is drawn again.
    std::vector<uint32_t> versions;
  };

  void refreshOutputSize();
  void ageLayers();
  void applyClip();
  SDL_Texture* gpuTexture(Texture* t, bool premultiplied);
  GpuCopy* copyOf(Texture* t);
  void softDraw(Texture* texture, const Vertex* v, int nv, const int* idx, int ni, BlendFunc blend);
  void softClear(Color4B c);
  // Draws what waits: the output's clear, then the shades in shade_.
  void flushShade();
  // A drawing of the output noted for endFrame (SoftCommand).
  void noteSoftDraw(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                    BlendFunc blend);
  void noteSoftClear(Color4B c);
  // The digest of one drawing (a layer picture stands for what was drawn into it).
  uint64_t digestOf(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                    BlendFunc blend, bool clipped, const soft::PixelRect& clip);
  // Draws the noted drawing where its tiles changed since the last frame drawn.
  void drawNoted();
  void drawNotedIn(const soft::PixelRect& r);
  // Does one noted drawing, with its clip, into the current target.
  struct SoftCommand;
  void drawCommand(const SoftCommand& cmd);
  // Draws the drawing noted into the innermost layer where its picture does not show it already;
  // the part drawn (empty: the picture is as it was).
  soft::PixelRect drawNotedLayer(bool keepPremultiplied);
  // The pixels of the target a noted drawing shows part of its picture's texels in (within its
  // box); false when that cannot be told (any of its box may).
  bool pixelsShowing(const SoftCommand& cmd, const Texture::TexelBox& part,
                     soft::PixelRect& out) const;
  // Which blocks of texels of a picture show anything (GpuCopy::blocks), where that is known
  // and worth asking (not for opaque pictures, those of one colour or layers); else null.
  const uint8_t* shownBlocks(Texture* t);
  // What of a noted drawing's pixels changed since its picture was at version `since`.
  soft::PixelRect changedPixels(const SoftCommand& cmd, uint32_t since) const;
  // Tiles of the output drawn again this frame whatever their digests.
  void markTilesChanged(const soft::PixelRect& r);
  // Clears what the innermost layer still has to clear (SoftLayer::clearDue).
  void flushLayerClear();
  void softPushLayer();
  Texture* softPopLayer(bool keepPremultiplied = false);
  void gpuDraw(Texture* texture, const Vertex* v, int nv, const int* idx, int ni, BlendFunc blend);
  void gpuPushLayer();
  Texture* gpuPopLayer();
  static void releaseAll(Texture* t);
  friend struct GpuCopy;

  SDL_Renderer* r_ = nullptr;
  SDL_Surface* ownSurface_ = nullptr;
  Size canvas_;
  int pw_ = 0, ph_ = 0;
  float sx_ = 1, sy_ = 1;
  bool software_ = false;
  bool customBlend_ = true;  // cleared once SDL refuses a composed blend mode

  // The pending batch.
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  SDL_Texture* batchTex_ = nullptr;
  SDL_BlendMode batchMode_ = SDL_BLENDMODE_BLEND;
  int calls_ = 0, lastCalls_ = 0;

  // Offscreen layers: one render target per nesting depth, and the pictures read back from
  // them this frame.
  std::vector<SDL_Texture*> layers_;
  int depth_ = 0;
  std::vector<Ptr<Texture>> readbacks_;
  size_t readbacksUsed_ = 0;
  // Per layer slot: frames in a row that did not use it.
  std::vector<int> idleFrames_;
  std::vector<uint8_t> scratch_;

  // Pictures with a GPU copy made by this renderer.
  std::vector<Texture*> copies_;

  // Clipping: the stack of limits in output pixels (the innermost last).
  std::vector<soft::PixelRect> clips_;
  Rect lastLayerBounds_;

  // The own rasterizer: the output surface (null on a GPU renderer), the surface drawn into now
  // (the output or the innermost layer's picture), the layers and the vertices in pixels.
  SDL_Surface* out_ = nullptr;
  SDL_Surface* cur_ = nullptr;
  std::vector<SoftLayer> softLayers_;
  std::vector<int> softStack_;
  std::vector<soft::Corner> softVerts_;
  const Texture* runTex_ = nullptr;
  int runMode_ = -1;
  soft::PendingShade shade_;
  // A clear of the output not yet done: dropped when the first picture drawn covers the whole
  // output opaquely (a full-screen background), else done before anything is drawn.
  bool clearPending_ = false;
  Color4B clearColour_;

  // Drawing only what changed (setRedrawChangesOnly): one noted drawing of the output, in the
  // order it came; its picture is held until it is drawn.
  struct SoftCommand {
    Ptr<Texture> texture;
    BlendFunc blend;
    int v0 = 0, nv = 0, i0 = 0, ni = 0;
    bool clear = false;
    Color4B colour;
    bool clipped = false;
    soft::PixelRect clip;
    soft::PixelRect box;  // the pixels it can change
    uint64_t digest = 0;
  };
  bool changesOnly_ = false;
  bool noting_ = false;        // this frame's drawing of the output is noted
  bool drawingLayer_ = false;  // a layer's noted drawing is being done
  std::vector<soft::PixelRect> savedClips_;
  bool redrawAll_ = true;  // the next frame compares with nothing
  std::vector<SoftCommand> commands_;
  std::vector<Vertex> commandVerts_;
  std::vector<int> commandIdx_;
  std::vector<uint64_t> tileDigests_, lastTileDigests_;
  // The changed parts to draw, and the runs of changed tiles that make them.
  struct OpenRun {
    int x0, x1, row;  // columns of tiles, the first row of tiles
    bool continued;   // by a run in the row below
  };
  std::vector<soft::PixelRect> redrawRects_, drawnOver_;
  std::vector<OpenRun> openRuns_, nextOpenRuns_;
  // Where the output is drawn now: all of it, or one changed part while noted drawing is done;
  // where a layer is drawn now: all of it, or the part its kept picture does not show yet.
  soft::PixelRect view_, layerView_;
  Rect lastLayerRedrawn_;
  // The frame the output's noted drawing was last done in.
  uint64_t lastNotedFrame_ = 0;
  double redrawnShare_ = 1;
  // Counts frames, so that a picture drawn in several parts of one frame counts as drawn once.
  uint64_t frame_ = 0;
};

}  // namespace eng
