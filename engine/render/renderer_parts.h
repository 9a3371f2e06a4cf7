// What the renderer's sources share (renderer.cpp: frames, layers and clips; gpu_batch.cpp:
// batching through SDL_Renderer; soft_raster.cpp: the own rasterizer): the copies a renderer
// keeps of a picture, how a blend func is drawn, and small pixel helpers.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/texture.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"

namespace eng {

// The copies one renderer made of one picture; a picture keeps a list of them (one per renderer
// that drew it) in Texture::gpu.
struct GpuCopy {
  Renderer* owner = nullptr;
  SDL_Texture* straight = nullptr;
  SDL_Texture* premult = nullptr;
  uint32_t straightVersion = 0, premultVersion = 0;
  // The own rasterizer's side: a premultiplied copy of the pixels, and whether every pixel is
  // opaque (never asked of layer pictures, which change every frame).
  std::vector<uint8_t> softPremult;
  // opaqueVersion: the version opaque and uniform were found for, once it was drawn a second
  // time (opaqueSeenVersion: drawn once, both taken as false).
  uint32_t softPremultVersion = 0, opaqueVersion = 0, opaqueSeenVersion = 0;
  // The frame of a version's first draw: drawn again in that frame (another changed part of the
  // output), the version still does without its scans.
  uint64_t opaqueSeenFrame = 0, runsSeenFrame = 0;
  bool opaque = false, layer = false;
  // A layer picture handed out with its pixels still premultiplied (popLayerPremultiplied).
  bool premultipliedLayer = false;
  // A layer picture's digest of what made its pixels this frame (drawing only what changed).
  uint64_t layerDigest = 0;
  // The version drawn on the output in noted frame outFrame, and the one drawn before that (in
  // outPrevFrame): what of it changed since the frame before is drawn again.
  uint32_t outVersion = 0, outPrevVersion = 0;
  uint64_t outFrame = 0, outPrevFrame = 0;
  // Whether every pixel is the same (a shade, a plain plate), and that pixel straight and
  // premultiplied: such a picture is drawn from one texel.
  bool uniform = false;
  uint8_t uniformPixel[4] = {0, 0, 0, 0}, uniformPremult[4] = {0, 0, 0, 0};
  // Where each row's pixels are not clear: the runs of row y are runs[rowRuns[y]] up to
  // runs[rowRuns[y + 1]]. Made once a version of the picture is drawn a second time, so a
  // picture redrawn every frame (a canvas being painted) never pays for them.
  std::vector<uint32_t> rowRuns;
  std::vector<AlphaRun> runs;
  uint32_t runsVersion = 0, runsSeenVersion = 0;
  // Per block of kShownBlock x kShownBlock texels, row by row: whether any is not clear (from
  // the runs), for version blocksVersion: a drawing counts only over the tiles of the output
  // its picture shows something in.
  static constexpr int kShownBlock = 16;
  std::vector<uint8_t> blocks;
  uint32_t blocksVersion = 0;
  GpuCopy* next = nullptr;
  void destroy() {
    if (straight) SDL_DestroyTexture(straight);
    if (premult) SDL_DestroyTexture(premult);
    straight = premult = nullptr;
  }
};

// How one blend func is drawn with SDL: the mode, whether the picture is sent premultiplied and
// whether the vertex colour is premultiplied by its opacity.
struct BlendChoice {
  SDL_BlendMode mode;
  bool premultTexture;
  bool premultColor;
};

// The SDL mode and alpha forms for a blend func; custom allows a composed mode.
BlendChoice chooseBlend(BlendFunc b, bool custom);

// Takes over a freshly constructed picture's initial reference.
inline Ptr<Texture> adoptTexture(Texture* t) {
  Ptr<Texture> p(t);
  t->release();
  return p;
}

namespace soft {
inline PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
// The rectangle around both.
inline PixelRect around(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
}  // namespace soft

}  // namespace eng
