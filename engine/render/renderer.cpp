#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  // The own rasterizer's side: a premultiplied copy of the pixels, and whether every pixel is
  // opaque (never asked of layer pictures, which change every frame).
  std::vector<uint8_t> softPremult;
  uint32_t softPremultVersion = 0, opaqueVersion = 0;
  bool opaque = false, layer = false;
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

// --- The own software rasterizer ---------------------------------------------------------------
//
// Draws onto RGBA32 pixels with the same arithmetic as SDL's software blitters: the picture's
// pixel (straight or premultiplied, as the blend choice says) times the vertex colour, each
// product truncated to 8 bits, then the built-in mode's equation. A pixel is covered when its
// centre lies inside the triangle (left and top edges in, right and bottom out, so triangles
// sharing an edge never cover a pixel twice); pictures are sampled at the nearest texel.

}  // namespace

namespace soft {
namespace {

enum Mode { kCopy, kNone, kBlend, kAdd, kMod, kMul };

// A picture to sample: RGBA32 rows.
struct Source {
  const uint8_t* px;
  int pitch, w, h;
};

constexpr uint8_t kWhitePixel[4] = {255, 255, 255, 255};

// Writes source pixel (r, g, b, a) onto d with mode M.
template <int M>
inline void blendPixel(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if constexpr (M == kNone) {
    d[0] = uint8_t(r), d[1] = uint8_t(g), d[2] = uint8_t(b), d[3] = uint8_t(a);
  } else if constexpr (M == kBlend) {
    if (a == 0) return;
    if (a == 255) {
      d[0] = uint8_t(r), d[1] = uint8_t(g), d[2] = uint8_t(b), d[3] = 255;
      return;
    }
    uint32_t inv = 255 - a;
    d[0] = uint8_t(r * a / 255 + d[0] * inv / 255);
    d[1] = uint8_t(g * a / 255 + d[1] * inv / 255);
    d[2] = uint8_t(b * a / 255 + d[2] * inv / 255);
    d[3] = uint8_t(a + d[3] * inv / 255);
  } else if constexpr (M == kAdd) {
    if (a == 0) return;
    if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
    d[0] = uint8_t(std::min(255u, d[0] + r));
    d[1] = uint8_t(std::min(255u, d[1] + g));
    d[2] = uint8_t(std::min(255u, d[2] + b));
  } else if constexpr (M == kMod) {
    d[0] = uint8_t(r * d[0] / 255), d[1] = uint8_t(g * d[1] / 255), d[2] = uint8_t(b * d[2] / 255);
  } else if constexpr (M == kMul) {
    uint32_t inv = 255 - a;
    d[0] = uint8_t(std::min(255u, (r * d[0] + d[0] * inv) / 255));
    d[1] = uint8_t(std::min(255u, (g * d[1] + d[1] * inv) / 255));
    d[2] = uint8_t(std::min(255u, (b * d[2] + d[2] * inv) / 255));
  }
}

// Each byte of x times f / 255, rounded: two channels per multiply.
inline uint32_t mulLanes(uint32_t x, uint32_t f) {
  uint32_t rb = (x & 0x00FF00FFu) * f + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ga = ((x >> 8) & 0x00FF00FFu) * f + 0x00800080u;
  ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ga;
}

// The normal and additive modes on whole RGBA32 words, for a picture pixel t (its own alpha
// times opacity o): the common case of sprites and particles, which leave the colour untinted.
template <int M>
inline void blendWord(uint8_t* d, uint32_t t, uint32_t o) {
  uint32_t a = t >> 24;
  if (o != 255) a = a * o / 255;
  if (a == 0) return;
  uint32_t src = (t & 0x00FFFFFFu) | 0xFF000000u;
  if constexpr (M == kBlend) {
    uint32_t out = src;
    if (a != 255) {
      // d + (src - d) * a per channel, two channels per multiply (the differences wrap
      // within their lanes and the masks drop the borrows); a scaled to 0..256.
      uint32_t dv;
      std::memcpy(&dv, d, 4);
      uint32_t k = a + (a >> 7);
      uint32_t drb = dv & 0x00FF00FFu, dga = (dv >> 8) & 0x00FF00FFu;
      uint32_t rb = ((((src & 0x00FF00FFu) - drb) * k >> 8) + drb) & 0x00FF00FFu;
      uint32_t ga = (((((src >> 8) & 0x00FF00FFu) - dga) * k >> 8) + dga) & 0x00FF00FFu;
      out = rb | (ga << 8);
    }
    std::memcpy(d, &out, 4);
  } else {
    if (a != 255) src = mulLanes(src, a);
    uint32_t dv;
    std::memcpy(&dv, d, 4);
    uint32_t rb = (dv & 0x00FF00FFu) + (src & 0x00FF00FFu);
    uint32_t over = rb & 0x01000100u;
    rb = (rb | (over - (over >> 8))) & 0x00FF00FFu;
    uint32_t g = std::min(255u, ((dv >> 8) & 0xFFu) + ((src >> 8) & 0xFFu));
    uint32_t out = rb | (g << 8) | (dv & 0xFF000000u);
    std::memcpy(d, &out, 4);
  }
}

// How a vertex colour changes the picture: not at all, only its opacity, or fully.
enum Tint { kPlain = 0, kFaded = 1, kTinted = 2 };

// n pixels of one row from d on, the texel position (16.16 fixed point) starting at (u, v) and
// stepping (du, dv) per pixel; c is the vertex colour (used as Tint says). With Row the whole
// span reads one texel row (v fixed).
template <int M, int Modulate, bool Row>
void span(uint8_t* d, int n, int32_t u, int32_t v, int32_t du, int32_t dv, const Source& s,
          const uint8_t* c) {
  // Locals, so writes through d cannot make the compiler reload them.
  const int maxU = s.w - 1, maxV = s.h - 1;
  const size_t pitch = size_t(s.pitch);
  const uint8_t* const px = s.px;
  const uint32_t opacity = c[3];
  const uint8_t* row = px + size_t(std::clamp(v >> 16, 0, maxV)) * pitch;
  // Both ends inside the picture: so is every texel between (the steps are linear).
  const int64_t uEnd = int64_t(u) + int64_t(du) * (n - 1),
                vEnd = int64_t(v) + int64_t(dv) * (n - 1);
  const int64_t uLim = int64_t(s.w) << 16, vLim = int64_t(s.h) << 16;
  const bool inside = u >= 0 && uEnd >= 0 && u < uLim && uEnd < uLim &&
                      (Row || (v >= 0 && vEnd >= 0 && v < vLim && vEnd < vLim));
  for (int i = 0; i < n; ++i, d += 4, u += du) {
    const uint8_t* t;
    if constexpr (Row) {
      t = row + (inside ? (u >> 16) : std::clamp(u >> 16, 0, maxU)) * 4;
    } else {
      if (inside)
        t = px + size_t(v >> 16) * pitch + size_t(u >> 16) * 4;
      else
        t = px + size_t(std::clamp(v >> 16, 0, maxV)) * pitch +
            size_t(std::clamp(u >> 16, 0, maxU)) * 4;
      v += dv;
    }
    if constexpr (M == kCopy) {
      std::memcpy(d, t, 4);
    } else if constexpr ((M == kBlend || M == kAdd) && Modulate != kTinted) {
      uint32_t tv;
      std::memcpy(&tv, t, 4);
      blendWord<M>(d, tv, Modulate == kFaded ? opacity : 255u);
    } else if constexpr (Modulate == kTinted) {
      blendPixel<M>(d, t[0] * c[0] / 255u, t[1] * c[1] / 255u, t[2] * c[2] / 255u,
                    t[3] * c[3] / 255u);
    } else {
      blendPixel<M>(d, t[0], t[1], t[2], t[3]);
    }
  }
}

using SpanFn = void (*)(uint8_t*, int, int32_t, int32_t, int32_t, int32_t, const Source&,
                        const uint8_t*);

template <int Modulate, bool Row>
SpanFn pickSpan(int mode) {
  switch (mode) {
    case kCopy:
      return &span<kCopy, kPlain, Row>;
    case kNone:
      return &span<kNone, Modulate, Row>;
    case kBlend:
      return &span<kBlend, Modulate, Row>;
    case kAdd:
      return &span<kAdd, Modulate, Row>;
    case kMod:
      return &span<kMod, Modulate, Row>;
    default:
      return &span<kMul, Modulate, Row>;
  }
}

SpanFn pickSpan(int mode, int tint, bool row) {
  if (tint == kTinted) return row ? pickSpan<kTinted, true>(mode) : pickSpan<kTinted, false>(mode);
  if (tint == kFaded) return row ? pickSpan<kFaded, true>(mode) : pickSpan<kFaded, false>(mode);
  return row ? pickSpan<kPlain, true>(mode) : pickSpan<kPlain, false>(mode);
}

// A span whose colour changes along it (corners of different colours): the colour channels
// step in 16.16 fixed point too.
template <int M>
void spanShaded(uint8_t* d, int n, int32_t u, int32_t v, int32_t du, int32_t dv, const Source& s,
                const int32_t* c, const int32_t* dc) {
  const int maxU = s.w - 1, maxV = s.h - 1;
  int32_t r = c[0], g = c[1], b = c[2], a = c[3];
  for (int i = 0; i < n;
       ++i, d += 4, u += du, v += dv, r += dc[0], g += dc[1], b += dc[2], a += dc[3]) {
    const uint8_t* t = s.px + size_t(std::clamp(v >> 16, 0, maxV)) * size_t(s.pitch) +
                       size_t(std::clamp(u >> 16, 0, maxU)) * 4;
    auto ch = [](int32_t f) { return uint32_t(std::clamp(f >> 16, 0, 255)); };
    blendPixel<M>(d, t[0] * ch(r) / 255u, t[1] * ch(g) / 255u, t[2] * ch(b) / 255u,
                  t[3] * ch(a) / 255u);
  }
}

using ShadedFn = void (*)(uint8_t*, int, int32_t, int32_t, int32_t, int32_t, const Source&,
                          const int32_t*, const int32_t*);

ShadedFn pickShaded(int mode) {
  switch (mode) {
    case kNone:
    case kCopy:
      return &spanShaded<kNone>;
    case kBlend:
      return &spanShaded<kBlend>;
    case kAdd:
      return &spanShaded<kAdd>;
    case kMod:
      return &spanShaded<kMod>;
    default:
      return &spanShaded<kMul>;
  }
}

inline int32_t fixed(double f) {
  return int32_t(std::clamp(f * 65536.0, -2147483000.0, 2147483000.0));
}

// The first pixel whose centre is at or after coordinate f.
inline int firstCentre(double f) {
  double g = std::clamp(f - 0.5, -1e9, 1e9);
  int i = int(g);  // towards zero: the ceiling for negative g, one short for positive
  return i + (double(i) < g ? 1 : 0);
}

// Where drawing goes: RGBA32 rows, the clip in pixels, and the rectangle drawing touched.
struct Target {
  uint8_t* px;
  int pitch;
  PixelRect clip;
  PixelRect* dirty;
  void touch(int x0, int y0, int x1, int y1) const {
    if (!dirty) return;
    if (dirty->empty()) {
      *dirty = {x0, y0, x1, y1};
      return;
    }
    dirty->x0 = std::min(dirty->x0, x0), dirty->y0 = std::min(dirty->y0, y0);
    dirty->x1 = std::max(dirty->x1, x1), dirty->y1 = std::max(dirty->y1, y1);
  }
};

// An upright rectangle whose picture coordinates run along its edges: a scaled blit.
void drawRect(const Target& tg, const Source& s, int mode, int tint, const uint8_t* c, double xl,
              double xr, double uL, double uR, double yt, double yb, double vT, double vB) {
  if (xr <= xl || yb <= yt) return;
  int x0 = std::max(tg.clip.x0, firstCentre(xl)), x1 = std::min(tg.clip.x1, firstCentre(xr));
  int y0 = std::max(tg.clip.y0, firstCentre(yt)), y1 = std::min(tg.clip.y1, firstCentre(yb));
  if (x0 >= x1 || y0 >= y1) return;
  double dudx = (uR - uL) / (xr - xl), dvdy = (vB - vT) / (yb - yt);
  int32_t u0 = fixed(uL + (x0 + 0.5 - xl) * dudx), du = fixed(dudx);
  SpanFn fn = pickSpan(mode, tint, true);
  // A 1:1 copy of opaque pixels is a plain row copy.
  int tx0 = u0 >> 16;
  bool rowCopy = mode == kCopy && du == 65536 && tx0 >= 0 && tx0 + (x1 - x0) <= s.w;
  for (int y = y0; y < y1; ++y) {
    uint8_t* d = tg.px + size_t(y) * size_t(tg.pitch) + size_t(x0) * 4;
    int32_t v = fixed(vT + (y + 0.5 - yt) * dvdy);
    if (rowCopy) {
      int ty = std::clamp(v >> 16, 0, s.h - 1);
      std::memcpy(d, s.px + size_t(ty) * size_t(s.pitch) + size_t(tx0) * 4, size_t(x1 - x0) * 4);
    } else {
      fn(d, x1 - x0, u0, v, du, 0, s, c);
    }
  }
  tg.touch(x0, y0, x1, y1);
}

// A triangle, or a parallelogram (corners in order round it): each covered row's span between
// the edges that cross the row's centre line, picture coordinates (and colours) interpolated
// affinely from the first three corners.
void drawConvex(const Target& tg, const Source& s, int mode, int tint, const Corner* const* pts,
                int n) {
  const Corner &p0 = *pts[0], &p1 = *pts[1], &p2 = *pts[2];
  double x0 = p0.x, y0 = p0.y;
  double ax = double(p1.x) - x0, ay = double(p1.y) - y0;
  double bx = double(p2.x) - x0, by = double(p2.y) - y0;
  double det = ax * by - bx * ay;
  if (!(std::abs(det) > 1e-9)) return;  // no area (or not a number)
  double ymin = y0, ymax = y0;
  for (int k = 1; k < n; ++k)
    ymin = std::min(ymin, double(pts[k]->y)), ymax = std::max(ymax, double(pts[k]->y));
  int ry0 = std::max(tg.clip.y0, firstCentre(ymin)), ry1 = std::min(tg.clip.y1, firstCentre(ymax));
  if (ry0 >= ry1) return;
  // Gradients of an attribute with values f0, f1, f2 at the corners.
  auto grad = [&](double f0, double f1, double f2, double& dx, double& dy) {
    dx = ((f1 - f0) * by - (f2 - f0) * ay) / det;
    dy = ((f2 - f0) * ax - (f1 - f0) * bx) / det;
  };
  double dudx, dudy, dvdx, dvdy;
  grad(p0.u, p1.u, p2.u, dudx, dudy);
  grad(p0.v, p1.v, p2.v, dvdx, dvdy);
  bool shaded = false;
  for (int k = 1; k < n; ++k) shaded = shaded || std::memcmp(p0.c, pts[k]->c, 4) != 0;
  double dcx[4] = {}, dcy[4] = {};
  if (shaded)
    for (int k = 0; k < 4; ++k) grad(p0.c[k], p1.c[k], p2.c[k], dcx[k], dcy[k]);
  // Edges with their upper end first, so an edge shared by two triangles gives both the same x.
  struct Edge {
    double xa, ya, yb, slope;
  };
  Edge edges[4];
  int ne = 0;
  for (int k = 0; k < n; ++k) {
    const Corner* a = pts[k];
    const Corner* b = pts[(k + 1) % n];
    if (a->y == b->y) continue;
    if (b->y < a->y || (b->y == a->y && b->x < a->x)) std::swap(a, b);
    edges[ne++] = {a->x, a->y, b->y, (double(b->x) - a->x) / (double(b->y) - a->y)};
  }
  SpanFn fn = shaded ? nullptr : pickSpan(mode, tint, false);
  ShadedFn sfn = shaded ? pickShaded(mode) : nullptr;
  int32_t du = fixed(dudx), dv = fixed(dvdx);
  int32_t dc[4];
  for (int k = 0; k < 4; ++k) dc[k] = fixed(dcx[k]);
  int minX = tg.clip.x1, maxX = tg.clip.x0;
  for (int y = ry0; y < ry1; ++y) {
    double yc = y + 0.5;
    double xl = 1e30, xr = -1e30;
    for (int k = 0; k < ne; ++k) {
      const Edge& e = edges[k];
      if (yc < e.ya || yc >= e.yb) continue;
      double x = e.xa + (yc - e.ya) * e.slope;
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    if (xr <= xl) continue;
    int sx0 = std::max(tg.clip.x0, firstCentre(xl)), sx1 = std::min(tg.clip.x1, firstCentre(xr));
    if (sx0 >= sx1) continue;
    double px = sx0 + 0.5 - x0, py = yc - y0;
    uint8_t* d = tg.px + size_t(y) * size_t(tg.pitch) + size_t(sx0) * 4;
    int32_t u = fixed(p0.u + dudx * px + dudy * py), v = fixed(p0.v + dvdx * px + dvdy * py);
    if (shaded) {
      int32_t c[4];
      for (int k = 0; k < 4; ++k) c[k] = fixed(p0.c[k] + dcx[k] * px + dcy[k] * py);
      sfn(d, sx1 - sx0, u, v, du, dv, s, c, dc);
    } else {
      fn(d, sx1 - sx0, u, v, du, dv, s, p0.c);
    }
    minX = std::min(minX, sx0);
    maxX = std::max(maxX, sx1);
  }
  if (minX < maxX) tg.touch(minX, ry0, maxX, ry1);
}

// Fills the rectangle with one RGBA32 value.
void fillRect(SDL_Surface* s, const PixelRect& r, Color4B c) {
  uint32_t v;
  uint8_t b[4] = {c.r, c.g, c.b, c.a};
  std::memcpy(&v, b, 4);
  for (int y = r.y0; y < r.y1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                            size_t(y) * size_t(s->pitch)) +
                r.x0;
    if (v == 0)
      std::memset(row, 0, size_t(r.x1 - r.x0) * 4);
    else
      std::fill(row, row + (r.x1 - r.x0), v);
  }
}

// Turns premultiplied pixels of the rectangle back into straight alpha (c * 255 / a, rounded,
// through a table of reciprocals).
void unpremultiplyRect(SDL_Surface* s, const PixelRect& r) {
  static const auto kRecip = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
  }();
  for (int y = r.y0; y < r.y1; ++y) {
    auto* p = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(r.x0) * 4;
    for (int x = r.x0; x < r.x1; ++x, p += 4) {
      unsigned a = p[3];
      if (a == 0 || a == 255) continue;
      uint32_t k = kRecip[a];
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min(255u, (p[c] * k + 32768u) >> 16));
    }
  }
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

int modeOf(SDL_BlendMode m) {
  switch (m) {
    case SDL_BLENDMODE_NONE:
      return kNone;
    case SDL_BLENDMODE_ADD:
      return kAdd;
    case SDL_BLENDMODE_MOD:
      return kMod;
    case SDL_BLENDMODE_MUL:
      return kMul;
    default:
      return kBlend;
  }
}

}  // namespace
}  // namespace soft

namespace {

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
  lastLayerBounds_ = {0, 0, canvas_.width, canvas_.height};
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
  return std::unique_ptr<Renderer>(new Renderer(r, s, s, {kDesignWidth, kDesignHeight}));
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

SDL_Texture* Renderer::gpuTexture(Texture* t, bool premultiplied) {
  GpuCopy* c = copyOf(t);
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
  if (!clips_.empty() && clips_.back().empty()) return;  // clipped away whole
  if (out_) {
    softDraw(texture, v, nv, idx, ni, blend);
    return;
  }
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
  // The own rasterizer draws at once; a flush only ends the current run.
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
  refreshOutputSize();
  readbacksUsed_ = 0;
  calls_ = 0;
  if (clear) this->clear(c);
}

void Renderer::endFrame(bool present) {
  flush();
  while (depth_ > 0) popLayer();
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
  if (out_) {
    softPushLayer();
    return;
  }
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

Texture* Renderer::popLayer() {
  if (depth_ <= 0) return nullptr;
  flush();
  if (out_) return softPopLayer();
  lastLayerBounds_ = {0, 0, canvas_.width, canvas_.height};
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
  applyClip();
  return slot.get();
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

// --- The own rasterizer -----------------------------------------------------------------------

void Renderer::softClear(Color4B c) {
  if (!cur_) return;
  soft::PixelRect all{0, 0, cur_->w, cur_->h};
  soft::fillRect(cur_, all, c);
  if (!softStack_.empty())
    softLayers_[size_t(softStack_.back())].dirty = c.a ? all : soft::PixelRect{};
}

void Renderer::softPushLayer() {
  if (readbacksUsed_ == softLayers_.size()) softLayers_.emplace_back();
  int index = int(readbacksUsed_++);
  SoftLayer& l = softLayers_[size_t(index)];
  if (!l.picture || l.picture->width() != pw_ || l.picture->height() != ph_) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw_, ph_, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    l.picture = adopt(new Texture(s, "layer"));
    l.dirty = {};
    if (l.picture->surface()) copyOf(l.picture.get())->layer = true;
  }
  // Outside its last dirty rectangle the picture is still transparent.
  if (SDL_Surface* s = l.picture->surface()) soft::fillRect(s, l.dirty, {0, 0, 0, 0});
  l.dirty = {};
  softStack_.push_back(index);
  ++depth_;
  cur_ = l.picture->surface();
}

Texture* Renderer::softPopLayer() {
  SoftLayer& l = softLayers_[size_t(softStack_.back())];
  softStack_.pop_back();
  --depth_;
  cur_ = softStack_.empty() ? out_ : softLayers_[size_t(softStack_.back())].picture->surface();
  SDL_Surface* s = l.picture->surface();
  if (!s) {
    lastLayerBounds_ = {};
    return l.picture.get();
  }
  // The layer holds premultiplied colour (blending onto transparent black); pictures are
  // straight.
  soft::unpremultiplyRect(s, l.dirty);
  l.picture->markChanged();
  if (l.dirty.empty()) {
    lastLayerBounds_ = {};
  } else {
    float h = canvas_.height;
    lastLayerBounds_ =
        Rect(float(l.dirty.x0) / sx_, h - float(l.dirty.y1) / sy_,
             float(l.dirty.x1 - l.dirty.x0) / sx_, float(l.dirty.y1 - l.dirty.y0) / sy_);
  }
  return l.picture.get();
}

void Renderer::softDraw(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                        BlendFunc blend) {
  if (!cur_) return;
  BlendChoice ch = chooseBlend(blend, false);
  int mode = soft::modeOf(ch.mode);
  // One run per picture and blend mode, as a GPU renderer would batch them.
  if (texture != runTex_ || mode != runMode_) {
    ++calls_;
    runTex_ = texture;
    runMode_ = mode;
  }
  soft::Source src{soft::kWhitePixel, 4, 1, 1};
  bool opaque = true;
  if (texture) {
    SDL_Surface* s = texture->surface();
    GpuCopy* c = copyOf(texture);
    if (c->layer) {
      opaque = false;
    } else {
      if (c->opaqueVersion != texture->version()) {
        bool all = true;
        for (int y = 0; y < s->h && all; ++y) {
          auto* p = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
          for (int x = 0; x < s->w; ++x)
            if (p[x * 4 + 3] != 255) {
              all = false;
              break;
            }
        }
        c->opaque = all;
        c->opaqueVersion = texture->version();
      }
      opaque = c->opaque;
    }
    src = {static_cast<const uint8_t*>(s->pixels), s->pitch, s->w, s->h};
    if (ch.premultTexture && !opaque) {
      if (c->softPremultVersion != texture->version() ||
          c->softPremult.size() != size_t(s->w) * size_t(s->h) * 4) {
        c->softPremult.resize(size_t(s->w) * size_t(s->h) * 4);
        premultiplyPixels(static_cast<const uint8_t*>(s->pixels), s->pitch, c->softPremult.data(),
                          s->w * 4, s->w, s->h);
        c->softPremultVersion = texture->version();
      }
      src = {c->softPremult.data(), s->w * 4, s->w, s->h};
    }
  }
  soft::Target tg{static_cast<uint8_t*>(cur_->pixels),
                  cur_->pitch,
                  {0, 0, cur_->w, cur_->h},
                  softStack_.empty() ? nullptr : &softLayers_[size_t(softStack_.back())].dirty};
  if (!clips_.empty()) tg.clip = soft::intersect(tg.clip, clips_.back());
  if (tg.clip.empty()) return;

  softVerts_.resize(size_t(nv));
  float h = canvas_.height, tw = float(src.w), th = float(src.h);
  for (int i = 0; i < nv; ++i) {
    const Vertex& p = v[i];
    soft::Corner& q = softVerts_[size_t(i)];
    q.x = p.x * sx_;
    q.y = (h - p.y) * sy_;
    q.u = p.u * tw;
    q.v = p.v * th;
    unsigned a = p.color.a;
    if (ch.premultColor) {
      q.c[0] = uint8_t((p.color.r * a + 127) / 255), q.c[1] = uint8_t((p.color.g * a + 127) / 255),
      q.c[2] = uint8_t((p.color.b * a + 127) / 255);
    } else {
      q.c[0] = p.color.r, q.c[1] = p.color.g, q.c[2] = p.color.b;
    }
    q.c[3] = p.color.a;
  }
  auto tintOf = [](const uint8_t* c) {
    if (c[0] != 255 || c[1] != 255 || c[2] != 255) return int(soft::kTinted);
    return c[3] == 255 ? int(soft::kPlain) : int(soft::kFaded);
  };
  const soft::Corner* sv = softVerts_.data();
  for (int t = 0; t + 3 <= ni;) {
    // Two triangles (a, b, c) and (c, b, d) over an upright rectangle are one scaled blit.
    if (t + 6 <= ni && idx[t + 2] == idx[t + 3] && idx[t + 1] == idx[t + 4]) {
      const soft::Corner &a = sv[idx[t]], &b = sv[idx[t + 1]], &c = sv[idx[t + 2]],
                         &d = sv[idx[t + 5]];
      if (a.y == b.y && c.y == d.y && a.x == c.x && b.x == d.x && a.u == c.u && b.u == d.u &&
          a.v == b.v && c.v == d.v && std::memcmp(a.c, b.c, 4) == 0 &&
          std::memcmp(a.c, c.c, 4) == 0 && std::memcmp(a.c, d.c, 4) == 0) {
        int tint = tintOf(a.c);
        int m = mode;
        if (tint == soft::kPlain && ((mode == soft::kBlend && opaque) || mode == soft::kNone))
          m = soft::kCopy;
        bool lr = a.x < b.x, tb = a.y < c.y;
        soft::drawRect(tg, src, m, tint, a.c, lr ? a.x : b.x, lr ? b.x : a.x, lr ? a.u : b.u,
                       lr ? b.u : a.u, tb ? a.y : c.y, tb ? c.y : a.y, tb ? a.v : c.v,
                       tb ? c.v : a.v);
        t += 6;
        continue;
      }
    }
    const soft::Corner &a = sv[idx[t]], &b = sv[idx[t + 1]], &c = sv[idx[t + 2]];
    // Corners of different colours take the shaded path inside drawConvex.
    int tint = std::max({tintOf(a.c), tintOf(b.c), tintOf(c.c)});
    int m = mode;
    if (tint == soft::kPlain && ((mode == soft::kBlend && opaque) || mode == soft::kNone))
      m = soft::kCopy;
    // A turned or sheared sprite is a parallelogram with its picture mapped affinely: one pass
    // over its rows instead of two triangles.
    if (t + 6 <= ni && idx[t + 2] == idx[t + 3] && idx[t + 1] == idx[t + 4]) {
      const soft::Corner& d = sv[idx[t + 5]];
      auto same = [](float p, float q) { return std::abs(p - q) <= 1e-3f * (1.0f + std::abs(p)); };
      if (same(a.x + d.x, b.x + c.x) && same(a.y + d.y, b.y + c.y) && same(a.u + d.u, b.u + c.u) &&
          same(a.v + d.v, b.v + c.v) && std::memcmp(a.c, d.c, 4) == 0 &&
          std::memcmp(a.c, b.c, 4) == 0 && std::memcmp(a.c, c.c, 4) == 0) {
        const soft::Corner* ring[4] = {&a, &b, &d, &c};
        soft::drawConvex(tg, src, m, tint, ring, 4);
        t += 6;
        continue;
      }
    }
    const soft::Corner* tri[3] = {&a, &b, &c};
    soft::drawConvex(tg, src, m, tint, tri, 3);
    t += 3;
  }
}

}  // namespace eng
