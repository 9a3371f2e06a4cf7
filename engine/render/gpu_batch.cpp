// The GPU side of the renderer: pictures copied into SDL textures, triangles batched into one
// SDL_RenderGeometry call per run of picture and blend mode, layers as render targets.
#include <cstring>

#include "engine/render/renderer.h"
#include "engine/render/renderer_parts.h"

namespace eng {

namespace {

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

}  // namespace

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

SDL_Texture* Renderer::gpuTexture(Texture* t, bool premultiplied) {
  GpuCopy* c = copyOf(t);
  SDL_Texture*& st = premultiplied ? c->premult : c->straight;
  uint32_t& ver = premultiplied ? c->premultVersion : c->straightVersion;
  // Sized as the pixels held (one for a picture of one colour), stretched like any other.
  SDL_Surface* px = t->surface();
  if (st) {
    int w = 0, h = 0;
    SDL_QueryTexture(st, nullptr, nullptr, &w, &h);
    if (w != px->w || h != px->h) {
      if (batchTex_ == st) flush();
      SDL_DestroyTexture(st);
      st = nullptr;
    }
  }
  if (!st) {
    st = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px->w, px->h);
    if (!st) return nullptr;
    SDL_SetTextureScaleMode(st, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    ver = 0;
  }
  if (ver != t->version()) {
    if (batchTex_ == st) flush();
    SDL_Surface* s = px;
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

void Renderer::gpuDraw(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                       BlendFunc blend) {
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
  flushShade();
  // The own rasterizer draws at once (but for stacked shades); a flush ends the current run.
  runTex_ = nullptr;
  runMode_ = -1;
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

void Renderer::gpuPushLayer() {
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
  applyClip();  // SDL drops the clip when the target changes
}

Texture* Renderer::gpuPopLayer() {
  lastLayerBounds_ = lastLayerRedrawn_ = {0, 0, canvas_.width, canvas_.height};
  if (readbacksUsed_ == readbacks_.size()) readbacks_.emplace_back();
  Ptr<Texture>& slot = readbacks_[readbacksUsed_++];
  if (!slot || slot->width() != pw_ || slot->height() != ph_)
    slot = adoptTexture(new Texture(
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
  applyClip();
  return slot.get();
}

void Renderer::applyClip() {
  if (out_) return;  // the own rasterizer reads clips_ as it draws
  if (clips_.empty() || clips_.back().empty()) {
    // An empty limit draws nothing at all (drawTriangles stops early); SDL would take an
    // empty rectangle as "no clipping".
    SDL_RenderSetClipRect(r_, nullptr);
    return;
  }
  const soft::PixelRect& p = clips_.back();
  SDL_Rect rect{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
  SDL_RenderSetClipRect(r_, &rect);
}

}  // namespace eng
