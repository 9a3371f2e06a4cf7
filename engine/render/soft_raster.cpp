// The renderer's own software rasterizer, used when drawing into a plain surface (headless
// runs, render textures).
//
// It draws onto RGBA32 pixels with the same arithmetic as SDL's software blitters: the picture's
// pixel (straight or premultiplied, as the blend choice says) times the vertex colour, each
// product truncated to 8 bits, then the built-in mode's equation. A pixel is covered when its
// centre lies inside the triangle (left and top edges in, right and bottom out, so triangles
// sharing an edge never cover a pixel twice); pictures are sampled at the nearest texel.
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/renderer_parts.h"

namespace eng {

namespace soft {
namespace {

// The loops over whole rows that vectorise (shades, faded pictures) are also built for AVX2,
// picked once at start-up where the processor has it: the same integer arithmetic, so the same
// pixels, sixteen 16-bit lanes at a time instead of eight. (GCC on x86-64 Linux; Clang does not
// clone templates.)
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__)
#define BISCUIT_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#endif
#ifndef BISCUIT_WIDE_VECTORS
#define BISCUIT_WIDE_VECTORS
#endif

// kLayer draws a premultiplied layer picture exactly as its straight-alpha form would be drawn
// normally: each pixel is turned back as it is read (a scene fading out in a cross-fade).
enum Mode { kCopy, kNone, kBlend, kAdd, kMod, kMul, kLayer };

// A picture to sample: RGBA32 rows, and where its rows are not clear (if known).
struct Source {
  const uint8_t* px;
  int pitch, w, h;
  const uint32_t* rowRuns = nullptr;
  const AlphaRun* runs = nullptr;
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

// T passes of a shade over the n pixels from d on. Each channel of a pass is
// d + (s - d) * k / 256 rounded down (k the shade's alpha scaled to 0..256), which is
// (s * k + d * (256 - k)) / 256: sixteen-bit sums, so T passes run on sixteen bytes at a time
// while they are in registers, in loops the compiler can vectorise. sk holds s * k per channel.
template <int T>
BISCUIT_WIDE_VECTORS void shadeRow(uint8_t* __restrict d, int n, const uint16_t* sk,
                                   uint16_t keep) {
  uint16_t s[16];
  for (int j = 0; j < 16; ++j) s[j] = sk[j & 3];
  const int m = n * 4;
  int j = 0;
  for (; j + 16 <= m; j += 16) {
    uint16_t c[16];
    for (int q = 0; q < 16; ++q) c[q] = d[j + q];
    for (int pass = 0; pass < T; ++pass)
      for (int q = 0; q < 16; ++q) c[q] = uint16_t(uint16_t(s[q] + uint16_t(c[q] * keep)) >> 8);
    for (int q = 0; q < 16; ++q) d[j + q] = uint8_t(c[q]);
  }
  for (; j < m; ++j) {
    uint16_t c = d[j];
    for (int pass = 0; pass < T; ++pass)
      c = uint16_t(uint16_t(s[j & 15] + uint16_t(c * keep)) >> 8);
    d[j] = uint8_t(c);
  }
}

// n pixels of one colour t (its own alpha times opacity o) blended over d, times over: the
// same pixels as blending them one by one, up to three passes at a time on each row.
inline void shadeRows(uint8_t* px, int pitch, const PixelRect& r, uint32_t t, uint32_t o,
                      int times) {
  uint32_t a = t >> 24;
  if (o != 255) a = a * o / 255;
  if (a == 0) return;
  const uint32_t src = (t & 0x00FFFFFFu) | 0xFF000000u;
  const int n = r.x1 - r.x0;
  if (a == 255) {
    for (int y = r.y0; y < r.y1; ++y) {
      uint8_t* d = px + size_t(y) * size_t(pitch) + size_t(r.x0) * 4;
      for (int i = 0; i < n; ++i) std::memcpy(d + size_t(i) * 4, &src, 4);
    }
    return;
  }
  const uint32_t k = a + (a >> 7);
  const uint16_t keep = uint16_t(256 - k);
  uint16_t sk[4];
  for (int ch = 0; ch < 4; ++ch) sk[ch] = uint16_t((src >> (8 * ch) & 0xFFu) * k);
  for (int y = r.y0; y < r.y1; ++y) {
    uint8_t* d = px + size_t(y) * size_t(pitch) + size_t(r.x0) * 4;
    for (int left = times; left > 0; left -= 3) {
      if (left >= 3)
        shadeRow<3>(d, n, sk, keep);
      else if (left == 2)
        shadeRow<2>(d, n, sk, keep);
      else
        shadeRow<1>(d, n, sk, keep);
    }
  }
}

// Draws the shades waiting in p, if any.
inline void drawPending(PendingShade& p) {
  if (!p.px) return;
  shadeRows(p.px, p.pitch, p.rect, p.texel, p.opacity, p.count);
  p.px = nullptr;
}

// n texels from t on blended one to one over d at opacity o (a faded picture, a scene's
// picture fading out in a cross-fade): per channel (s * k + d * (256 - k)) / 256, the same
// pixels as blendWord (k = 0 leaves d as it is), in a loop the compiler can vectorise.
BISCUIT_WIDE_VECTORS inline void fadedRow(uint8_t* d, const uint8_t* t, int n, uint32_t o) {
  for (int i = 0; i < n * 4; i += 4) {
    const uint32_t a = t[i + 3] * o / 255;
    const uint32_t k = a + (a >> 7), keep = 256 - k;
    d[i] = uint8_t((t[i] * k + d[i] * keep) >> 8);
    d[i + 1] = uint8_t((t[i + 1] * k + d[i + 1] * keep) >> 8);
    d[i + 2] = uint8_t((t[i + 2] * k + d[i + 2] * keep) >> 8);
    d[i + 3] = uint8_t((255 * k + d[i + 3] * keep) >> 8);
  }
}

// A premultiplied RGBA32 texel in straight alpha: c * 255 / a, rounded, through a table of
// reciprocals; fully clear and fully opaque texels are as they are.
inline uint32_t unpremultiplyTexel(uint32_t t) {
  static const auto kRecip = [] {
    std::array<uint32_t, 256> r{};
    for (uint32_t a = 1; a < 256; ++a) r[a] = (255u * 65536u + a / 2) / a;
    return r;
  }();
  const uint32_t a = t >> 24;
  if (a == 0 || a == 255) return t;
  const uint32_t k = kRecip[a];
  uint32_t out = t & 0xFF000000u;
  for (int c = 0; c < 3; ++c)
    out |= std::min(255u, (((t >> (8 * c)) & 0xFFu) * k + 32768u) >> 16) << (8 * c);
  return out;
}

// n texels of a premultiplied layer from t on, drawn one to one over d at opacity o: the same
// pixels as turning them back to straight alpha and blending those (fadedRow). A scene's
// picture is opaque nearly everywhere, so a faded row without partly clear texels needs no
// turning back and goes through the vectorised loops.
inline void layerRow(uint8_t* d, const uint8_t* t, int n, uint32_t o) {
  // Whether every texel is opaque, and whether any is partly clear (alpha + 1 neither 1 nor
  // 256), in word operations that vectorise.
  uint32_t all = 0xFFFFFFFFu, any = 0, partial = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t w;
    std::memcpy(&w, t + size_t(i) * 4, 4);
    all &= w;
    any |= w;
    partial |= ((w >> 24) + 1) & 0xFEu;
  }
  if (any >> 24 == 0) return;  // clear all along: nothing to add
  if (!partial && (all >> 24 == 255 || o != 255)) {
    if (all >> 24 != 255) {
      fadedRow(d, t, n, o);
    } else if (o == 255) {
      std::memcpy(d, t, size_t(n) * 4);  // opaque texels replace what is under them
    } else {
      // Every texel opaque: each byte moves by the same fraction (fadedRow with a = 255).
      const uint16_t k = uint16_t(o + (o >> 7)), keep = uint16_t(256 - k);
      for (int j = 0; j < n * 4; ++j)
        d[j] = uint8_t(uint16_t(uint16_t(t[j] * k) + uint16_t(d[j] * keep)) >> 8);
    }
    return;
  }
  // Texel by texel (blendWord gives the pixels of fadedRow): clear ones, most of a layer that
  // holds a few strokes or sprites, cost no arithmetic.
  for (int i = 0; i < n; ++i) {
    uint32_t tv;
    std::memcpy(&tv, t + size_t(i) * 4, 4);
    const uint32_t a = tv >> 24;
    if (a == 0) continue;
    if (a == 255 && o == 255)
      std::memcpy(d + size_t(i) * 4, &tv, 4);
    else
      blendWord<kBlend>(d + size_t(i) * 4, unpremultiplyTexel(tv), o);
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
  if constexpr (M == kBlend && Modulate != kTinted && Row) {
    if (inside && du == 65536) {
      // One to one: a row of clear texels (most rows of a canvas painted here and there, whose
      // runs are not known while it changes) adds nothing.
      const uint8_t* t = row + size_t(u >> 16) * 4;
      uint32_t any = 0;
      for (int i = 0; i < n; ++i) any |= uint32_t(t[size_t(i) * 4 + 3]);
      if (!any) return;
      if constexpr (Modulate == kFaded) {
        fadedRow(d, t, n, opacity);
        return;
      }
    }
  }
  if constexpr (M == kLayer && Row) {
    if (inside && du == 65536) {
      layerRow(d, row + size_t(u >> 16) * 4, n, opacity);
      return;
    }
  }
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
    } else if constexpr (M == kLayer) {
      uint32_t tv;
      std::memcpy(&tv, t, 4);
      blendWord<kBlend>(d, unpremultiplyTexel(tv), opacity);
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
    case kLayer:
      return &span<kLayer, Modulate, Row>;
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

// A fixed-point coordinate after k steps of d, as k additions would leave it.
inline int32_t stepped(int32_t f, int32_t d, int k) {
  return int32_t(uint32_t(f) + uint32_t(d) * uint32_t(k));
}

// The first pixel whose centre is at or after coordinate f.
inline int firstCentre(double f) {
  double g = std::clamp(f - 0.5, -1e9, 1e9);
  int i = int(g);  // towards zero: the ceiling for negative g, one short for positive
  return i + (double(i) < g ? 1 : 0);
}

// Where drawing goes: RGBA32 rows, the clip in pixels, and the rectangle drawing touched.
// Only the pixels in view are written, each exactly as drawing without the view would write it
// (a span cut short on the left steps its picture coordinates as far as the cut).
struct Target {
  uint8_t* px;
  int pitch;
  PixelRect clip;
  PixelRect* dirty;
  PixelRect view;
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
// A one-texel picture (a shade) blended untinted waits in pending, if given, so that the same
// shade stacked over the same pixels is drawn in one pass.
void drawRect(const Target& tg, const Source& s, int mode, int tint, const uint8_t* c, double xl,
              double xr, double uL, double uR, double yt, double yb, double vT, double vB,
              PendingShade* pending) {
  if (xr <= xl || yb <= yt) return;
  int x0 = std::max(tg.clip.x0, firstCentre(xl)), x1 = std::min(tg.clip.x1, firstCentre(xr));
  int y0 = std::max(tg.clip.y0, firstCentre(yt)), y1 = std::min(tg.clip.y1, firstCentre(yb));
  if (x0 >= x1 || y0 >= y1) return;
  double dudx = (uR - uL) / (xr - xl), dvdy = (vB - vT) / (yb - yt);
  int32_t u0 = fixed(uL + (x0 + 0.5 - xl) * dudx), du = fixed(dudx);
  if (tg.view.x0 > x0) u0 = stepped(u0, du, tg.view.x0 - x0), x0 = tg.view.x0;
  x1 = std::min(x1, tg.view.x1);
  y0 = std::max(y0, tg.view.y0), y1 = std::min(y1, tg.view.y1);
  if (x0 >= x1 || y0 >= y1) return;
  SpanFn fn = pickSpan(mode, tint, true);
  // A 1:1 copy of opaque pixels is a plain row copy.
  int tx0 = u0 >> 16;
  bool rowCopy = mode == kCopy && du == 65536 && tx0 >= 0 && tx0 + (x1 - x0) <= s.w;
  // A one-texel picture (a shade) blended untinted is a colour fill.
  if (s.w == 1 && s.h == 1 && mode == kBlend && tint != kTinted) {
    uint32_t t;
    std::memcpy(&t, s.px, 4);
    const uint32_t o = tint == kFaded ? c[3] : 255u;
    const PixelRect r{x0, y0, x1, y1};
    if (!pending) {
      shadeRows(tg.px, tg.pitch, r, t, o, 1);
    } else if (pending->px == tg.px && pending->rect.x0 == x0 && pending->rect.y0 == y0 &&
               pending->rect.x1 == x1 && pending->rect.y1 == y1 && pending->texel == t &&
               pending->opacity == o) {
      ++pending->count;
    } else {
      drawPending(*pending);
      *pending = {tg.px, tg.pitch, r, t, o, 1};
    }
    tg.touch(x0, y0, x1, y1);
    return;
  }
  if (pending) drawPending(*pending);
  const int n = x1 - x0;
  // One texel with a coloured vertex (a fade through black: no picture, a black of some
  // opacity): the same source everywhere, blended as blendPixel does it, in sixteen-bit
  // byte sums that vectorise (x / 255 is (x + 1 + (x >> 8)) >> 8 for x <= 255 * 255).
  if (s.w == 1 && s.h == 1 && mode == kBlend && tint == kTinted) {
    const uint32_t a = s.px[3] * c[3] / 255u;
    if (a > 0) {
      const uint16_t inv = uint16_t(255 - a);
      uint8_t base[4];
      for (int ch = 0; ch < 3; ++ch) base[ch] = uint8_t((s.px[ch] * c[ch] / 255u) * a / 255u);
      base[3] = uint8_t(a);
      for (int y = y0; y < y1; ++y) {
        uint8_t* __restrict d = tg.px + size_t(y) * size_t(tg.pitch) + size_t(x0) * 4;
        for (int j = 0; j < n * 4; ++j) {
          const uint16_t x = uint16_t(d[j] * inv);
          d[j] = uint8_t(base[j & 3] + (uint16_t(x + 1 + (x >> 8)) >> 8));
        }
      }
    }
    tg.touch(x0, y0, x1, y1);
    return;
  }
  // Where clear pixels change nothing, each row draws only its runs, and copies the opaque
  // ones when they come out as they are. Pixel i reads texel (u0 + i * du) >> 16, so the
  // pixels of texels x0 <= x < x1 are those from first(x0) to first(x1).
  const int64_t uEnd = int64_t(u0) + int64_t(du) * (n - 1);
  const bool byRuns = s.runs && (mode == kBlend || mode == kAdd) && du > 0 && u0 >= 0 &&
                      uEnd < (int64_t(s.w) << 16);
  const bool copyOpaque = mode == kBlend && tint == kPlain;
  auto first = [u0, du, n](int32_t x) {
    int64_t num = (int64_t(x) << 16) - u0;
    return num <= 0 ? 0 : int(std::min<int64_t>(n, (num + du - 1) / du));
  };
  for (int y = y0; y < y1; ++y) {
    uint8_t* d = tg.px + size_t(y) * size_t(tg.pitch) + size_t(x0) * 4;
    int32_t v = fixed(vT + (y + 0.5 - yt) * dvdy);
    if (rowCopy) {
      int ty = std::clamp(v >> 16, 0, s.h - 1);
      std::memcpy(d, s.px + size_t(ty) * size_t(s.pitch) + size_t(tx0) * 4, size_t(n) * 4);
    } else if (byRuns) {
      const int ty = std::clamp(v >> 16, 0, s.h - 1);
      const uint8_t* row = s.px + size_t(ty) * size_t(s.pitch);
      const AlphaRun* run = s.runs + s.rowRuns[ty];
      const AlphaRun* last = s.runs + s.rowRuns[ty + 1];
      for (; run < last; ++run) {
        const int i0 = first(run->x0);
        if (i0 >= n) break;
        const int i1 = first(run->x1);
        if (i1 <= i0) continue;
        uint8_t* out = d + size_t(i0) * 4;
        const int32_t u = u0 + i0 * du;
        if (!run->opaque || !copyOpaque) {
          fn(out, i1 - i0, u, v, du, 0, s, c);
        } else if (du == 65536) {
          std::memcpy(out, row + size_t(u >> 16) * 4, size_t(i1 - i0) * 4);
        } else {
          for (int i = 0; i < i1 - i0; ++i)
            std::memcpy(out + size_t(i) * 4, row + size_t((u + i * du) >> 16) * 4, 4);
        }
      }
    } else {
      fn(d, n, u0, v, du, 0, s, c);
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
  ry0 = std::max(ry0, tg.view.y0), ry1 = std::min(ry1, tg.view.y1);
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
    int32_t u = fixed(p0.u + dudx * px + dudy * py), v = fixed(p0.v + dvdx * px + dvdy * py);
    int32_t c[4];
    if (shaded)
      for (int k = 0; k < 4; ++k) c[k] = fixed(p0.c[k] + dcx[k] * px + dcy[k] * py);
    if (tg.view.x0 > sx0) {
      const int cut = tg.view.x0 - sx0;
      u = stepped(u, du, cut), v = stepped(v, dv, cut);
      if (shaded)
        for (int k = 0; k < 4; ++k) c[k] = stepped(c[k], dc[k], cut);
      sx0 = tg.view.x0;
    }
    sx1 = std::min(sx1, tg.view.x1);
    if (sx0 >= sx1) continue;
    uint8_t* d = tg.px + size_t(y) * size_t(tg.pitch) + size_t(sx0) * 4;
    if (shaded) {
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

// Turns premultiplied pixels of the rectangle back into straight alpha (unpremultiplyTexel).
void unpremultiplyRect(SDL_Surface* s, const PixelRect& r) {
  for (int y = r.y0; y < r.y1; ++y) {
    auto* p = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(r.x0) * 4;
    // Rows of only opaque and clear pixels (a scene's picture) stay as they are: checked in
    // word operations that vectorise (alpha + 1 neither 1 nor 256 is partly clear).
    uint32_t partial = 0;
    for (int x = r.x0; x < r.x1; ++x) {
      uint32_t w;
      std::memcpy(&w, p + size_t(x - r.x0) * 4, 4);
      partial |= ((w >> 24) + 1) & 0xFEu;
    }
    if (!partial) continue;
    for (int x = r.x0; x < r.x1; ++x, p += 4) {
      if (p[3] == 0 || p[3] == 255) continue;
      uint32_t t;
      std::memcpy(&t, p, 4);
      t = unpremultiplyTexel(t);
      std::memcpy(p, &t, 4);
    }
  }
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

void Renderer::flushShade() {
  if (clearPending_) {
    clearPending_ = false;
    soft::fillRect(out_, view_, clearColour_);
  }
  soft::drawPending(shade_);
}

void Renderer::flushLayerClear() {
  if (softStack_.empty()) return;
  SoftLayer& l = softLayers_[size_t(softStack_.back())];
  if (l.clearDue.empty()) return;
  if (SDL_Surface* s = l.picture->surface()) soft::fillRect(s, l.clearDue, {0, 0, 0, 0});
  l.clearDue = {};
}

void Renderer::softClear(Color4B c) {
  if (!cur_) return;
  if (noting_ && !drawingLayer_) {
    noteSoftClear(c);
    return;
  }
  if (cur_ == out_ && softStack_.empty()) {
    clearPending_ = true;
    clearColour_ = c;
    return;
  }
  soft::PixelRect all{0, 0, cur_->w, cur_->h};
  if (softStack_.empty()) {
    soft::fillRect(cur_, all, c);
    return;
  }
  // A layer drawn again in part only keeps its other pixels.
  SoftLayer& l = softLayers_[size_t(softStack_.back())];
  const soft::PixelRect part = soft::intersect(all, layerView_);
  const bool whole = part.x0 == 0 && part.y0 == 0 && part.x1 == all.x1 && part.y1 == all.y1;
  if (!part.empty()) soft::fillRect(cur_, part, c);
  if (c.a)
    l.dirty = all;
  else if (whole)
    l.dirty = {};
  l.clearDue = {};
}

void Renderer::softPushLayer() {
  if (readbacksUsed_ == softLayers_.size()) softLayers_.emplace_back();
  int index = int(readbacksUsed_++);
  SoftLayer& l = softLayers_[size_t(index)];
  if (!l.picture || l.picture->width() != pw_ || l.picture->height() != ph_) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw_, ph_, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    l.picture = adoptTexture(new Texture(s, "layer"));
    l.dirty = {};
    l.shownDigest = 0;
    l.versions.clear();
    if (l.picture->surface()) copyOf(l.picture.get())->layer = true;
  }
  // Outside its last dirty rectangle the picture is still transparent; inside, it is cleared
  // when something is drawn (flushLayerClear).
  l.heldDirty = l.dirty;
  l.clearDue = l.dirty;
  l.dirty = {};
  l.digest = 0x6c61796572ull;
  l.firstCommand = commands_.size();
  softStack_.push_back(index);
  ++depth_;
  cur_ = l.picture->surface();
}

Texture* Renderer::softPopLayer(bool keepPremultiplied) {
  // Without noting, all of it was drawn as it came.
  soft::PixelRect redrawn{0, 0, pw_, ph_};
  if (noting_ && !drawingLayer_) redrawn = drawNotedLayer(keepPremultiplied);
  flushLayerClear();
  SoftLayer& l = softLayers_[size_t(softStack_.back())];
  softStack_.pop_back();
  --depth_;
  cur_ = softStack_.empty() ? out_ : softLayers_[size_t(softStack_.back())].picture->surface();
  SDL_Surface* s = l.picture->surface();
  if (!s) {
    lastLayerBounds_ = lastLayerRedrawn_ = {};
    return l.picture.get();
  }
  // The layer holds premultiplied colour (blending onto transparent black); pictures are
  // straight, unless the caller draws it premultiplied.
  GpuCopy* copy = copyOf(l.picture.get());
  if (!redrawn.empty()) {
    if (!keepPremultiplied) soft::unpremultiplyRect(s, soft::intersect(l.dirty, redrawn));
    copy->premultipliedLayer = keepPremultiplied;
    l.picture->markChanged({redrawn.x0, redrawn.y0, redrawn.x1, redrawn.y1});
  }
  copy->layerDigest = l.digest;
  // Without noting, the digest stands for nothing drawn: what the picture shows is not known.
  l.shownDigest = noting_ && !drawingLayer_ ? l.digest : 0;
  l.shownVersion = l.picture->version();
  l.shownPremultiplied = keepPremultiplied;
  auto canvasRect = [&](const soft::PixelRect& r) {
    if (r.empty()) return Rect();
    const float h = canvas_.height;
    return Rect(float(r.x0) / sx_, h - float(r.y1) / sy_, float(r.x1 - r.x0) / sx_,
                float(r.y1 - r.y0) / sy_);
  };
  lastLayerBounds_ = canvasRect(l.dirty);
  lastLayerRedrawn_ = canvasRect(redrawn);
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
  if (noting_ && !drawingLayer_) {
    noteSoftDraw(texture, v, nv, idx, ni, blend);
    return;
  }
  soft::Source src{soft::kWhitePixel, 4, 1, 1};
  // What upright rectangles read: the picture, or its one texel when it is all one colour.
  const soft::Source* rectSrc = &src;
  soft::Source texel = src;
  bool opaque = true;
  if (texture) {
    SDL_Surface* s = texture->surface();
    GpuCopy* c = copyOf(texture);
    if (c->layer) {
      opaque = false;
      if (c->premultipliedLayer) {
        // Untinted at one opacity: drawn as its straight form would be, turned back per texel.
        bool untinted = mode == soft::kBlend && nv > 0;
        for (int i = 0; i < nv && untinted; ++i)
          untinted = v[i].color.r == 255 && v[i].color.g == 255 && v[i].color.b == 255 &&
                     v[i].color.a == v[0].color.a;
        if (untinted) {
          mode = soft::kLayer;
        } else {
          // Drawn some other way after all: back to straight alpha, once.
          soft::unpremultiplyRect(s, {0, 0, s->w, s->h});
          c->premultipliedLayer = false;
          texture->markChanged();
        }
      }
    } else {
      if (const uint32_t version = texture->version(); c->opaqueVersion != version) {
        if (const PictureFacts* f = texture->facts()) {
          // Found where the picture was decoded (the loader's thread): nothing to scan here.
          c->opaque = f->opaque, c->uniform = f->uniform;
          c->opaqueVersion = version;
        } else if (c->opaqueSeenVersion != version || c->opaqueSeenFrame == frame_) {
          // The first frame drawing a version does without: a canvas changing every frame
          // never pays for the scan (the flags only choose faster paths to the same pixels).
          if (c->opaqueSeenVersion != version) c->opaqueSeenFrame = frame_;
          c->opaqueSeenVersion = version;
          c->opaque = c->uniform = false;
        } else {
          findOpaqueAndUniform(s, c->opaque, c->uniform);
          c->opaqueVersion = version;
        }
        if (c->uniform) {
          std::memcpy(c->uniformPixel, s->pixels, 4);
          premultiplyPixels(c->uniformPixel, 4, c->uniformPremult, 4, 1, 1);
        }
      }
      opaque = c->opaque;
    }
    src = {static_cast<const uint8_t*>(s->pixels), s->pitch, s->w, s->h};
    const PictureFacts* facts = c->layer ? nullptr : texture->facts();
    const bool factRuns = facts && !facts->rowRuns.empty();
    if (!factRuns && !c->layer && !c->uniform && !opaque && c->runsVersion != texture->version()) {
      if (c->runsSeenVersion == texture->version() && c->runsSeenFrame != frame_) {
        findAlphaRuns(src.px, src.pitch, src.w, src.h, c->rowRuns, c->runs);
        c->runsVersion = texture->version();
      } else if (c->runsSeenVersion != texture->version()) {
        c->runsSeenVersion = texture->version();
        c->runsSeenFrame = frame_;
      }
    }
    const bool runsKnown = !c->layer && c->runsVersion == texture->version();
    if (!c->layer && c->uniform) {
      // One colour all over: nearest sampling reads the same texel wherever it lands, so an
      // upright rectangle (a shade) is a colour fill of that texel.
      const uint8_t* px = ch.premultTexture ? c->uniformPremult : c->uniformPixel;
      // Nothing at all to add where every pixel is fully transparent.
      if (px[3] == 0 && (mode == soft::kBlend || mode == soft::kAdd)) return;
      texel = {px, 4, 1, 1};
      rectSrc = &texel;
    }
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
    // The premultiplied copy keeps every pixel's alpha, so the runs hold for it too.
    if (factRuns)
      src.rowRuns = facts->rowRuns.data(), src.runs = facts->runs.data();
    else if (runsKnown)
      src.rowRuns = c->rowRuns.data(), src.runs = c->runs.data();
  }
  const soft::PixelRect all{0, 0, cur_->w, cur_->h};
  soft::Target tg{static_cast<uint8_t*>(cur_->pixels), cur_->pitch, all,
                  softStack_.empty() ? nullptr : &softLayers_[size_t(softStack_.back())].dirty,
                  softStack_.empty() ? view_ : layerView_};
  if (!clips_.empty()) tg.clip = soft::intersect(tg.clip, clips_.back());
  if (tg.clip.empty() || soft::intersect(tg.clip, tg.view).empty()) return;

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
  // Faded out to nothing: blending and adding leave every pixel as it is.
  if (mode == soft::kBlend || mode == soft::kAdd) {
    bool seen = false;
    for (int i = 0; i < nv && !seen; ++i) seen = sv[i].c[3] != 0;
    if (!seen) return;
  }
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
        if (!softStack_.empty()) {
          // A copy over every pixel a layer still has to clear makes the clear needless.
          const soft::PixelRect& due = softLayers_[size_t(softStack_.back())].clearDue;
          const bool covers = m == soft::kCopy && clips_.empty() &&
                              soft::firstCentre(lr ? a.x : b.x) <= due.x0 &&
                              soft::firstCentre(lr ? b.x : a.x) >= due.x1 &&
                              soft::firstCentre(tb ? a.y : c.y) <= due.y0 &&
                              soft::firstCentre(tb ? c.y : a.y) >= due.y1;
          if (covers)
            softLayers_[size_t(softStack_.back())].clearDue = {};
          else
            flushLayerClear();
        }
        if (clearPending_) {
          // Every pixel of a copied rectangle is written: over all the output in view, no
          // clear.
          const bool whole = m == soft::kCopy && clips_.empty() &&
                             soft::firstCentre(lr ? a.x : b.x) <= view_.x0 &&
                             soft::firstCentre(lr ? b.x : a.x) >= view_.x1 &&
                             soft::firstCentre(tb ? a.y : c.y) <= view_.y0 &&
                             soft::firstCentre(tb ? c.y : a.y) >= view_.y1;
          if (whole)
            clearPending_ = false;
          else
            flushShade();
        }
        soft::drawRect(tg, *rectSrc, m, tint, a.c, lr ? a.x : b.x, lr ? b.x : a.x, lr ? a.u : b.u,
                       lr ? b.u : a.u, tb ? a.y : c.y, tb ? c.y : a.y, tb ? a.v : c.v,
                       tb ? c.v : a.v, &shade_);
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
        flushShade();
        flushLayerClear();
        soft::drawConvex(tg, src, m, tint, ring, 4);
        t += 6;
        continue;
      }
    }
    const soft::Corner* tri[3] = {&a, &b, &c};
    flushShade();
    flushLayerClear();
    soft::drawConvex(tg, src, m, tint, tri, 3);
    t += 3;
  }
}

}  // namespace eng
