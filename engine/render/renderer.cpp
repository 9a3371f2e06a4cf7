#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace eng {

// The copies one renderer made of one picture; a picture keeps a list of them (one per renderer
// that drew it) in Texture::gpu.
struct GpuCopy {
  Renderer* owner = nullptr;
  SDL_Texture* straight = nullptr;
  SDL_Texture* premult = nullptr;
  uint32_t straightVersion = 0, premultVersion = 0;
  GpuCopy* next = nullptr;
  void destroy() {
    if (straight) SDL_DestroyTexture(straight);
    if (premult) SDL_DestroyTexture(premult);
    straight = premult = nullptr;
  }
};

namespace {

// How one blend func is drawn with SDL: the mode, whether the picture is sent premultiplied and
// whether the vertex colour is premultiplied by its opacity.
struct BlendChoice {
  SDL_BlendMode mode;
  bool premultTexture;
  bool premultColor;
};

SDL_BlendFactor sdlFactor(int gl, bool forAlpha) {
  switch (gl) {
    case BlendFunc::kZero:
      return SDL_BLENDFACTOR_ZERO;
    case BlendFunc::kOne:
      return SDL_BLENDFACTOR_ONE;
    case BlendFunc::kSrcColor:
      return forAlpha ? SDL_BLENDFACTOR_SRC_ALPHA : SDL_BLENDFACTOR_SRC_COLOR;
    case BlendFunc::kOneMinusSrcColor:
      return forAlpha ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFunc::kSrcAlpha:
      return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFunc::kOneMinusSrcAlpha:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case BlendFunc::kDstAlpha:
      return SDL_BLENDFACTOR_DST_ALPHA;
    case BlendFunc::kOneMinusDstAlpha:
      return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case BlendFunc::kDstColor:
      return forAlpha ? SDL_BLENDFACTOR_DST_ALPHA : SDL_BLENDFACTOR_DST_COLOR;
    case BlendFunc::kOneMinusDstColor:
      return forAlpha ? SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA : SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    default:
      return SDL_BLENDFACTOR_ONE;
  }
}

// The pairs the game uses map exactly onto SDL's built-in modes (which every renderer, the
// software one included, supports) by choosing the picture's alpha form; other pairs use a
// composed mode where the renderer has them, else the nearest built-in one.
BlendChoice chooseBlend(BlendFunc b, bool custom) {
  using B = BlendFunc;
  if (b.src == B::kOne && b.dst == B::kOneMinusSrcAlpha) return {SDL_BLENDMODE_BLEND, false, false};
  if (b.src == B::kSrcAlpha && b.dst == B::kOneMinusSrcAlpha)
    return {SDL_BLENDMODE_BLEND, true, false};
  if (b.src == B::kOne && b.dst == B::kOne) return {SDL_BLENDMODE_ADD, false, false};
  if (b.src == B::kSrcAlpha && b.dst == B::kOne) return {SDL_BLENDMODE_ADD, true, false};
  if (b.src == B::kDstColor && b.dst == B::kOneMinusSrcAlpha)
    return {SDL_BLENDMODE_MUL, true, true};
  if ((b.src == B::kDstColor && b.dst == B::kZero) || (b.src == B::kZero && b.dst == B::kSrcColor))
    return {SDL_BLENDMODE_MOD, true, true};
  if (b.src == B::kOne && b.dst == B::kZero) return {SDL_BLENDMODE_NONE, true, true};
  if (custom) {
    SDL_BlendMode m = SDL_ComposeCustomBlendMode(sdlFactor(b.src, false), sdlFactor(b.dst, false),
                                                 SDL_BLENDOPERATION_ADD, sdlFactor(b.src, true),
                                                 sdlFactor(b.dst, true), SDL_BLENDOPERATION_ADD);
    return {m, true, true};
  }
  if (b.dst == B::kOne) return {SDL_BLENDMODE_ADD, false, false};
  if (b.src == B::kDstColor || b.src == B::kZero) return {SDL_BLENDMODE_MUL, true, true};
  return {SDL_BLENDMODE_BLEND, false, false};
}

// Takes over a freshly constructed object's initial reference.
Ptr<Texture> adopt(Texture* t) {
  Ptr<Texture> p(t);
  t->release();
  return p;
}

}  // namespace

void premultiplyPixels(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = src + size_t(y) * size_t(srcPitch);
    uint8_t* q = dst + size_t(y) * size_t(dstPitch);
    for (int x = 0; x < w; ++x, p += 4, q += 4) {
      unsigned a = p[3];
      q[0] = uint8_t((p[0] * a + 127) / 255);
      q[1] = uint8_t((p[1] * a + 127) / 255);
      q[2] = uint8_t((p[2] * a + 127) / 255);
      q[3] = uint8_t(a);
    }
  }
}

void unpremultiplyPixels(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    auto* p = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < s->w; ++x, p += 4) {
      unsigned a = p[3];
      if (a == 0 || a == 255) continue;
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min(255u, (p[c] * 255u + a / 2) / a));
    }
  }
}

bool savePngAtomic(SDL_Surface* s, const std::string& path) {
  if (!s || path.empty()) return false;
  std::string tmp = path + ".part";
  if (IMG_SavePNG(s, tmp.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

Renderer::Renderer(SDL_Renderer* r, SDL_Surface* ownSurface, Size canvas)
    : r_(r), ownSurface_(ownSurface), canvas_(canvas) {
  Texture::releaseGpu = &Renderer::releaseAll;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
  verts_.reserve(4096);
  indices_.reserve(8192);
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
  return std::unique_ptr<Renderer>(new Renderer(r, s, {kDesignWidth, kDesignHeight}));
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
  if (!window) return nullptr;
  SDL_Renderer* r = SDL_CreateRenderer(
      window, -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(r, nullptr, {kDesignWidth, kDesignHeight}));
}

std::unique_ptr<Renderer> Renderer::createForSurface(SDL_Surface* target, Size canvas) {
  if (!target) return nullptr;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  if (!r) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(r, nullptr, canvas));
}

Renderer::~Renderer() {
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
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) w = h = 1;
  pw_ = w;
  ph_ = h;
  sx_ = float(pw_) / canvas_.width;
  sy_ = float(ph_) / canvas_.height;
}

SDL_Texture* Renderer::gpuTexture(Texture* t, bool premultiplied) {
  GpuCopy* c = static_cast<GpuCopy*>(t->gpu);
  while (c && c->owner != this) c = c->next;
  if (!c) {
    c = new GpuCopy;
    c->owner = this;
    c->next = static_cast<GpuCopy*>(t->gpu);
    t->gpu = c;
    copies_.push_back(t);
  }
  SDL_Texture*& st = premultiplied ? c->premult : c->straight;
  uint32_t& ver = premultiplied ? c->premultVersion : c->straightVersion;
  if (st) {
    int w = 0, h = 0;
    SDL_QueryTexture(st, nullptr, nullptr, &w, &h);
    if (w != t->width() || h != t->height()) {
      if (batchTex_ == st) flush();
      SDL_DestroyTexture(st);
      st = nullptr;
    }
  }
  if (!st) {
    st = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width(),
                           t->height());
    if (!st) return nullptr;
    SDL_SetTextureScaleMode(st, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    ver = 0;
  }
  if (ver != t->version()) {
    if (batchTex_ == st) flush();
    SDL_Surface* s = t->surface();
    if (premultiplied) {
      scratch_.resize(size_t(s->w) * size_t(s->h) * 4);
      premultiplyPixels(static_cast<const uint8_t*>(s->pixels), s->pitch, scratch_.data(), s->w * 4,
                        s->w, s->h);
      SDL_UpdateTexture(st, nullptr, scratch_.data(), s->w * 4);
    } else {
      SDL_UpdateTexture(st, nullptr, s->pixels, s->pitch);
    }
    ver = t->version();
    t->gpuVersion = t->version();
  }
  return st;
}

void Renderer::drawTriangles(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                             BlendFunc blend) {
  if (!v || !idx || nv <= 0 || ni < 3) return;
  if (texture && (!texture->surface() || texture->width() <= 0 || texture->height() <= 0)) return;
  for (int i = 0; i < ni; ++i)
    if (idx[i] < 0 || idx[i] >= nv) return;
  BlendChoice ch = chooseBlend(blend, customBlend_);
  SDL_Texture* st = texture ? gpuTexture(texture, ch.premultTexture) : nullptr;
  if (texture && !st) return;
  if (st != batchTex_ || ch.mode != batchMode_) flush();
  batchTex_ = st;
  batchMode_ = ch.mode;
  int base = int(verts_.size());
  float h = canvas_.height;
  for (int i = 0; i < nv; ++i) {
    const Vertex& p = v[i];
    SDL_Vertex q;
    q.position = {p.x * sx_, (h - p.y) * sy_};
    if (ch.premultColor) {
      unsigned a = p.color.a;
      q.color = {uint8_t((p.color.r * a + 127) / 255), uint8_t((p.color.g * a + 127) / 255),
                 uint8_t((p.color.b * a + 127) / 255), p.color.a};
    } else {
      q.color = {p.color.r, p.color.g, p.color.b, p.color.a};
    }
    q.tex_coord = {p.u, p.v};
    verts_.push_back(q);
  }
  for (int i = 0; i < ni - ni % 3; ++i) indices_.push_back(base + idx[i]);
}

void Renderer::flush() {
  if (indices_.empty()) {
    verts_.clear();
    return;
  }
  if (batchTex_)
    SDL_SetTextureBlendMode(batchTex_, batchMode_);
  else
    SDL_SetRenderDrawBlendMode(r_, batchMode_);
  SDL_RenderGeometry(r_, batchTex_, verts_.data(), int(verts_.size()), indices_.data(),
                     int(indices_.size()));
  ++calls_;
  verts_.clear();
  indices_.clear();
}

void Renderer::beginFrame(bool clear, Color4B c) {
  flush();
  while (depth_ > 0) popLayer();
  SDL_SetRenderTarget(r_, nullptr);
  refreshOutputSize();
  readbacksUsed_ = 0;
  calls_ = 0;
  if (clear) {
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r_);
  }
}

void Renderer::endFrame(bool present) {
  flush();
  while (depth_ > 0) popLayer();
  lastCalls_ = calls_;
  SDL_RenderFlush(r_);
  if (present) SDL_RenderPresent(r_);
}

void Renderer::clear(Color4B c) {
  flush();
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
  if (int(layers_.size()) <= depth_) layers_.push_back(nullptr);
  SDL_Texture*& l = layers_[size_t(depth_)];
  if (l) {
    int w = 0, h = 0;
    SDL_QueryTexture(l, nullptr, nullptr, &w, &h);
    if (w != pw_ || h != ph_) {
      SDL_DestroyTexture(l);
      l = nullptr;
    }
  }
  if (!l) l = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, pw_, ph_);
  ++depth_;
  SDL_SetRenderTarget(r_, l);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
}

Texture* Renderer::popLayer() {
  if (depth_ <= 0) return nullptr;
  flush();
  if (readbacksUsed_ == readbacks_.size()) readbacks_.emplace_back();
  Ptr<Texture>& slot = readbacks_[readbacksUsed_++];
  if (!slot || slot->width() != pw_ || slot->height() != ph_)
    slot = adopt(new Texture(
        SDL_CreateRGBSurfaceWithFormat(0, pw_, ph_, 32, SDL_PIXELFORMAT_RGBA32), "layer"));
  SDL_Surface* s = slot->surface();
  if (s) {
    // The layer holds premultiplied colour (blending onto transparent black); pictures are
    // straight.
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0)
      unpremultiplyPixels(s);
    else
      SDL_FillRect(s, nullptr, 0);
    slot->markChanged();
  }
  --depth_;
  SDL_SetRenderTarget(r_, depth_ > 0 ? layers_[size_t(depth_ - 1)] : nullptr);
  return slot.get();
}

}  // namespace eng
