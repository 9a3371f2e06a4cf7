#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/render/renderer_parts.h"

namespace eng {

namespace {
// Whether any of the n pixels from p on is partly clear (alpha neither 0 nor 255), in word
// operations that vectorise: alpha + 1 is then neither 1 nor 256.
bool anyPartlyClear(const uint8_t* p, int n) {
  uint32_t partial = 0;
  for (int x = 0; x < n; ++x) {
    uint32_t w;
    std::memcpy(&w, p + size_t(x) * 4, 4);
    partial |= ((w >> 24) + 1) & 0xFEu;
  }
  return partial != 0;
}
}  // namespace

void premultiplyPixels(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = src + size_t(y) * size_t(srcPitch);
    uint8_t* q = dst + size_t(y) * size_t(dstPitch);
    // A row of only opaque and clear pixels (most of a painting canvas): those come out as
    // they are and as zero.
    if (!anyPartlyClear(p, w)) {
      for (int x = 0; x < w; ++x) {
        uint32_t v;
        std::memcpy(&v, p + size_t(x) * 4, 4);
        v = (v >> 24) ? v : 0u;
        std::memcpy(q + size_t(x) * 4, &v, 4);
      }
      continue;
    }
    for (int x = 0; x < w; ++x, p += 4, q += 4) {
      unsigned a = p[3];
      // Opaque and clear pixels, the most common by far, come out as they are and as zero.
      if (a == 255) {
        if (q != p) std::memcpy(q, p, 4);
        continue;
      }
      if (a == 0) {
        std::memset(q, 0, 4);
        continue;
      }
      q[0] = uint8_t((p[0] * a + 127) / 255);
      q[1] = uint8_t((p[1] * a + 127) / 255);
      q[2] = uint8_t((p[2] * a + 127) / 255);
      q[3] = uint8_t(a);
    }
  }
}

void unpremultiplyPixels(SDL_Surface* s) {
  unpremultiplyPixels(static_cast<uint8_t*>(s->pixels), s->pitch, s->w, s->h);
}

void unpremultiplyPixels(uint8_t* px, int pitch, int w, int h) {
  for (int y = 0; y < h; ++y) {
    auto* p = px + size_t(y) * size_t(pitch);
    if (!anyPartlyClear(p, w)) continue;  // opaque and clear pixels stay as they are
    for (int x = 0; x < w; ++x, p += 4) {
      unsigned a = p[3];
      if (a == 0 || a == 255) continue;
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min(255u, (p[c] * 255u + a / 2) / a));
    }
  }
}

Renderer::Renderer(SDL_Renderer* r, SDL_Surface* ownSurface, SDL_Surface* drawSurface, Size canvas)
    : r_(r), ownSurface_(ownSurface), canvas_(canvas) {
  Texture::releaseGpu = &Renderer::releaseAll;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // A software renderer on a plain RGBA32 surface draws with the own rasterizer (unless
  // BISCUIT_SDL_RASTER=1 asks for SDL's, e.g. to compare the two).
  const char* sdlRaster = std::getenv("BISCUIT_SDL_RASTER");
  if (software_ && drawSurface && drawSurface->format->format == SDL_PIXELFORMAT_RGBA32 &&
      !SDL_MUSTLOCK(drawSurface) && !(sdlRaster && std::string(sdlRaster) == "1"))
    out_ = cur_ = drawSurface;
  // Composed blend modes: only where the renderer accepts one.
  SDL_Texture* probe =
      SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  customBlend_ =
      probe && SDL_SetTextureBlendMode(
                   probe, SDL_ComposeCustomBlendMode(
                              SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD)) == 0;
  if (probe) SDL_DestroyTexture(probe);
  refreshOutputSize();
  lastLayerBounds_ = lastLayerRedrawn_ = {0, 0, canvas_.width, canvas_.height};
  clips_.reserve(16);
  if (out_) {
    softVerts_.reserve(4096);
    softStack_.reserve(8);
  } else {
    verts_.reserve(4096);
    indices_.reserve(8192);
  }
}

std::unique_ptr<Renderer> Renderer::createHeadless(int w, int h) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  auto renderer = std::unique_ptr<Renderer>(new Renderer(r, s, s, {kDesignWidth, kDesignHeight}));
  renderer->setRedrawChangesOnly(true);
  return renderer;
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, bool vsync) {
  if (!window) return nullptr;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                           (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return nullptr;
  return std::unique_ptr<Renderer>(
      new Renderer(r, nullptr, nullptr, {kDesignWidth, kDesignHeight}));
}

std::unique_ptr<Renderer> Renderer::createForSurface(SDL_Surface* target, Size canvas) {
  if (!target) return nullptr;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  if (!r) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(r, nullptr, target, canvas));
}

Renderer::~Renderer() {
  // Pictures a frame begun and never ended still holds go while this renderer is whole.
  commands_.clear();
  // Free this renderer's copies of every picture still alive before the SDL renderer goes.
  for (Texture* t : copies_) {
    auto** link = reinterpret_cast<GpuCopy**>(&t->gpu);
    while (*link) {
      if ((*link)->owner == this) {
        GpuCopy* dead = *link;
        *link = dead->next;
        dead->destroy();
        delete dead;
      } else {
        link = &(*link)->next;
      }
    }
  }
  copies_.clear();
  readbacks_.clear();
  softLayers_.clear();
  for (SDL_Texture* l : layers_)
    if (l) SDL_DestroyTexture(l);
  SDL_DestroyRenderer(r_);
  if (ownSurface_) SDL_FreeSurface(ownSurface_);
}

void Renderer::releaseAll(Texture* t) {
  auto* c = static_cast<GpuCopy*>(t->gpu);
  t->gpu = nullptr;
  while (c) {
    GpuCopy* next = c->next;
    auto& list = c->owner->copies_;
    auto it = std::find(list.begin(), list.end(), t);
    if (it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
    if (c->owner->runTex_ == t) c->owner->runTex_ = nullptr;
    // A batch may still refer to the copy about to go.
    if (c->owner->batchTex_ &&
        (c->owner->batchTex_ == c->straight || c->owner->batchTex_ == c->premult))
      c->owner->flush();
    c->destroy();
    delete c;
    c = next;
  }
}

void Renderer::refreshOutputSize() {
  int w = 0, h = 0;
  if (out_) {
    w = out_->w, h = out_->h;
  } else if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = h = 1;
  }
  pw_ = w;
  ph_ = h;
  view_ = layerView_ = {0, 0, w, h};
  sx_ = float(pw_) / canvas_.width;
  sy_ = float(ph_) / canvas_.height;
}

GpuCopy* Renderer::copyOf(Texture* t) {
  GpuCopy* c = static_cast<GpuCopy*>(t->gpu);
  while (c && c->owner != this) c = c->next;
  if (!c) {
    c = new GpuCopy;
    c->owner = this;
    c->next = static_cast<GpuCopy*>(t->gpu);
    t->gpu = c;
    copies_.push_back(t);
  }
  return c;
}

void Renderer::drawTriangles(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                             BlendFunc blend) {
  if (!v || !idx || nv <= 0 || ni < 3) return;
  if (texture && (!texture->surface() || texture->width() <= 0 || texture->height() <= 0)) return;
  for (int i = 0; i < ni; ++i)
    if (idx[i] < 0 || idx[i] >= nv) return;
  if (!clips_.empty() && clips_.back().empty()) return;  // clipped away whole
  if (out_) {
    softDraw(texture, v, nv, idx, ni, blend);
    return;
  }
  gpuDraw(texture, v, nv, idx, ni, blend);
}

void Renderer::beginFrame(bool clear, Color4B c) {
  flush();
  while (depth_ > 0) popLayer();
  clips_.clear();
  if (out_) {
    // Whatever SDL itself still has to draw (the host's overlays) lands first.
    SDL_RenderFlush(r_);
    cur_ = out_;
  } else {
    SDL_SetRenderTarget(r_, nullptr);
    applyClip();
  }
  const int oldW = pw_, oldH = ph_;
  refreshOutputSize();
  if (pw_ != oldW || ph_ != oldH) redrawAll_ = true;
  ageLayers();
  readbacksUsed_ = 0;
  calls_ = 0;
  ++frame_;
  // A frame that does not start from a clear draws over the last one: all of it is drawn.
  commands_.clear();
  commandVerts_.clear();
  commandIdx_.clear();
  noting_ = out_ && changesOnly_ && clear;
  if (out_ && !noting_) redrawAll_ = true;
  if (clear) this->clear(c);
}

void Renderer::ageLayers() {
  // readbacksUsed_ still counts the layers the frame before used, the lowest first.
  idleFrames_.resize(std::max(softLayers_.size(), readbacks_.size()));
  for (size_t i = 0; i < idleFrames_.size(); ++i) {
    if (i < readbacksUsed_) {
      idleFrames_[i] = 0;
      continue;
    }
    if (++idleFrames_[i] < kLayerKeepFrames) continue;
    if (i < softLayers_.size()) softLayers_[i] = {};
    if (i < readbacks_.size()) readbacks_[i] = nullptr;
  }
}

size_t Renderer::layersHeld() const {
  size_t n = 0;
  for (const SoftLayer& l : softLayers_) n += l.picture ? 1 : 0;
  for (const Ptr<Texture>& t : readbacks_) n += t ? 1 : 0;
  return n;
}

void Renderer::endFrame(bool present) {
  flush();
  while (depth_ > 0) popLayer();
  if (noting_) drawNoted();
  // Anything drawn after the frame (the host's overlays) is not clipped.
  clips_.clear();
  if (!out_) applyClip();
  lastCalls_ = calls_;
  SDL_RenderFlush(r_);
  if (present) SDL_RenderPresent(r_);
}

void Renderer::clear(Color4B c) {
  flush();
  if (out_) {
    softClear(c);
    return;
  }
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(r_);
}

void Renderer::renderFrame() {
  beginFrame();
  if (Scene* s = Director::get().runningScene()) s->visit(*this, Affine::identity());
  endFrame(true);
}

SDL_Surface* Renderer::readPixels() {
  flush();
  if (noting_ && depth_ == 0) {
    // Read mid-frame: what was noted so far is drawn, the rest of the frame draws at once.
    drawNoted();
    redrawAll_ = true;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw_, ph_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_Texture* prev = SDL_GetRenderTarget(r_);
  if (prev) SDL_SetRenderTarget(r_, nullptr);
  int rc = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
  if (prev) SDL_SetRenderTarget(r_, prev);
  if (rc != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool Renderer::savePng(const std::string& path) {
  SDL_Surface* s = readPixels();
  bool ok = savePngAtomic(s, path);
  if (s) SDL_FreeSurface(s);
  return ok;
}

void Renderer::pushLayer() {
  flush();
  if (out_)
    softPushLayer();
  else
    gpuPushLayer();
}

Texture* Renderer::popLayer() {
  if (depth_ <= 0) return nullptr;
  flush();
  return out_ ? softPopLayer() : gpuPopLayer();
}

Texture* Renderer::popLayerPremultiplied() {
  if (depth_ <= 0) return nullptr;
  flush();
  return out_ ? softPopLayer(true) : gpuPopLayer();
}

Rect Renderer::lastLayerBounds() const { return lastLayerBounds_; }

// --- Clipping ---------------------------------------------------------------------------------

void Renderer::pushClipRect(Rect r) {
  flush();
  // Pixels whose centres lie inside the rectangle, as the rasterizer counts coverage.
  soft::PixelRect p;
  float h = canvas_.height;
  double x0 = double(r.minX()) * sx_, x1 = double(r.maxX()) * sx_;
  double y0 = double(h - r.maxY()) * sy_, y1 = double(h - r.minY()) * sy_;
  if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) {
    auto first = [](double f, int hi) {
      return int(std::clamp(std::ceil(f - 0.5), 0.0, double(hi)));
    };
    p = {first(x0, pw_), first(y0, ph_), first(x1, pw_), first(y1, ph_)};
  }
  if (!clips_.empty()) p = soft::intersect(p, clips_.back());
  if (p.empty()) p = {};
  clips_.push_back(p);
  applyClip();
}

void Renderer::popClipRect() {
  if (clips_.empty()) return;
  flush();
  clips_.pop_back();
  applyClip();
}

}  // namespace eng
