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

// Writes the surface as a PNG with alpha under a temporary name next to path, then renames it
// into place; false (and no file left behind) when either step fails.
bool savePngAtomic(SDL_Surface* s, const std::string& path);
// Converts w x h RGBA pixels between straight and premultiplied alpha (src may equal dst).
void premultiplyPixels(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);
void unpremultiplyPixels(SDL_Surface* s);

// Draws the scene tree through one SDL_Renderer. The canvas (1136 x 640 points, y up, or the
// size given for a surface) is stretched onto the output pixels on each axis. Triangles are
// batched: one SDL_RenderGeometry call per run of the same picture and blend mode.
class Renderer : public DrawContext {
 public:
  // A software renderer drawing into its own RGBA surface of w x h pixels; needs no window.
  static std::unique_ptr<Renderer> createHeadless(int w, int h);
  // The window's accelerated renderer with vsync, else a software one; null when neither works.
  static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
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
  SDL_Renderer* sdl() const { return r_; }
  // SDL_RenderGeometry calls made in the last finished frame (batching check).
  int drawCallsLastFrame() const { return lastCalls_; }
  // Pictures this renderer holds GPU copies of.
  size_t gpuCopies() const { return copies_.size(); }

  // DrawContext
  void drawTriangles(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                     BlendFunc blend) override;
  Size canvasSize() const override { return canvas_; }
  void pushLayer() override;
  Texture* popLayer() override;

  // Sends the pending batch now.
  void flush();

 private:
  Renderer(SDL_Renderer* r, SDL_Surface* ownSurface, Size canvas);
  void refreshOutputSize();
  SDL_Texture* gpuTexture(Texture* t, bool premultiplied);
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
  std::vector<uint8_t> scratch_;

  // Pictures with a GPU copy made by this renderer.
  std::vector<Texture*> copies_;
};

}  // namespace eng
