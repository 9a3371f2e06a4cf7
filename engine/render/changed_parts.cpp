// Drawing only the parts of the output that changed (Renderer::setRedrawChangesOnly).
//
// A frame's drawing is noted as it comes. A layer's noted drawing is done when the layer is
// popped (its picture is needed then), unless the picture already shows that very drawing: made
// from the same drawing last frame and changed by nothing since. At endFrame each 32-pixel tile
// of the output gets a digest of everything drawn over it, in order: the picture (its serial
// number; for a layer's picture, also the digest of what was drawn into it), the blend, the
// clip and every vertex and index. A tile whose digest equals the last frame's holds the right
// pixels already, since the frame starts from a clear and the rasterizer's pixels follow from
// what it is given alone, unless a picture drawn over it changed: a picture knows the texels its
// last few changes made, and the tiles those show in count as changed too (all of a drawing's
// tiles when that is not known). The changed tiles are drawn, merged into a few rectangles, each
// with the whole noted drawing limited to it. A layer of the same drawing as last frame is drawn
// again the same way, only where the pictures drawn into it changed.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/renderer.h"
#include "engine/render/renderer_parts.h"

namespace eng {

namespace {

inline uint64_t mix(uint64_t h, uint64_t w) {
  h ^= w;
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 32);
}

inline uint64_t bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

inline uint64_t packed(const soft::PixelRect& r) {
  return uint64_t(uint16_t(r.x0)) | uint64_t(uint16_t(r.y0)) << 16 |
         uint64_t(uint16_t(r.x1)) << 32 | uint64_t(uint16_t(r.y1)) << 48;
}

// When more of the output changed than this, it is drawn as one rectangle.
constexpr double kWholeShare = 0.75;
// At most this many rectangles (each draws the frame's whole noted drawing limited to it); more
// are merged, those the fewest pixels apart first.
constexpr size_t kMaxRects = 12;
// Beyond this many, neighbours in the order they were found are merged first.
constexpr size_t kMaxRectsCompared = 48;

long area(const soft::PixelRect& r) { return long(r.x1 - r.x0) * long(r.y1 - r.y0); }

bool inside(const soft::PixelRect& a, const soft::PixelRect& b) {
  return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1;
}

// Merges rectangles until at most kMaxRects are left: each time the two whose rectangle around
// them draws the fewest pixels that neither covers; those inside a merged one go into it.
void mergeRects(std::vector<soft::PixelRect>& rects) {
  while (rects.size() > kMaxRectsCompared) {
    size_t n = 0;
    for (size_t i = 0; i < rects.size(); i += 2)
      rects[n++] = i + 1 < rects.size() ? soft::around(rects[i], rects[i + 1]) : rects[i];
    rects.resize(n);
  }
  while (rects.size() > kMaxRects) {
    size_t bi = 0, bj = 1;
    long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const soft::PixelRect both = soft::intersect(rects[i], rects[j]);
        const long waste = area(soft::around(rects[i], rects[j])) - area(rects[i]) -
                           area(rects[j]) + (both.empty() ? 0 : area(both));
        if (best < 0 || waste < best) best = waste, bi = i, bj = j;
      }
    const soft::PixelRect merged = soft::around(rects[bi], rects[bj]);
    rects[bi] = merged;
    rects[bj] = rects.back();
    rects.pop_back();
    for (size_t k = 0; k < rects.size();) {
      if (!(rects[k].x0 == merged.x0 && rects[k].y0 == merged.y0 && rects[k].x1 == merged.x1 &&
            rects[k].y1 == merged.y1) &&
          inside(rects[k], merged)) {
        rects[k] = rects.back();
        rects.pop_back();
      } else {
        ++k;
      }
    }
  }
}

// How one quad (a sprite, a layer drawn back) lies its picture on the target, affinely: texel
// (u, v) lands on pixel (x, y) and back.
struct QuadMap {
  double x0, y0, u0, v0;
  double xu, xv, yu, yv;  // texels to pixels
  double ux, uy, vx, vy;  // pixels to texels
  void toPixel(double u, double v, double& x, double& y) const {
    x = x0 + xu * (u - u0) + xv * (v - v0);
    y = y0 + yu * (u - u0) + yv * (v - v0);
  }
  void toTexel(double x, double y, double& u, double& v) const {
    u = u0 + ux * (x - x0) + uy * (y - y0);
    v = v0 + vx * (x - x0) + vy * (y - y0);
  }
  // The box {x0, y0, x1, y1} around where the rectangle a0..a1 x b0..b1 of texels (or, with
  // toTexels, of pixels) lands; false when that is not a number.
  bool boxOf(double a0, double b0, double a1, double b1, double box[4], bool toTexels) const {
    box[0] = box[1] = INFINITY, box[2] = box[3] = -INFINITY;
    for (const auto& [a, b] : {std::pair{a0, b0}, {a1, b0}, {a0, b1}, {a1, b1}}) {
      double p, q;
      if (toTexels)
        toTexel(a, b, p, q);
      else
        toPixel(a, b, p, q);
      box[0] = std::min(box[0], p), box[2] = std::max(box[2], p);
      box[1] = std::min(box[1], q), box[3] = std::max(box[3], q);
    }
    return std::isfinite(box[0]) && std::isfinite(box[1]) && std::isfinite(box[2]) &&
           std::isfinite(box[3]);
  }
};

// The map of the quad of vertices v (indices ix) with a w x h texel picture, canvas points
// scaled by (sx, sy) onto the target with rows from the top (canvas height h); false when the
// corners do not lie on one affine map.
bool quadMapOf(const Vertex* v, const int* ix, int w, int h, float sx, float sy, float height,
               QuadMap& m) {
  double X[4], Y[4], U[4], V[4];
  for (int k = 0; k < 4; ++k) {
    X[k] = double(v[k].x) * sx, Y[k] = (double(height) - v[k].y) * sy;
    U[k] = double(v[k].u) * w, V[k] = double(v[k].v) * h;
  }
  // The map the first triangle gives...
  const int a = ix[0], b = ix[1], c = ix[2];
  const double du1 = U[b] - U[a], dv1 = V[b] - V[a], du2 = U[c] - U[a], dv2 = V[c] - V[a];
  const double det = du1 * dv2 - du2 * dv1;
  if (!(std::abs(det) > 1e-9)) return false;
  const double dx1 = X[b] - X[a], dy1 = Y[b] - Y[a], dx2 = X[c] - X[a], dy2 = Y[c] - Y[a];
  m.x0 = X[a], m.y0 = Y[a], m.u0 = U[a], m.v0 = V[a];
  m.xu = (dx1 * dv2 - dx2 * dv1) / det, m.xv = (dx2 * du1 - dx1 * du2) / det;
  m.yu = (dy1 * dv2 - dy2 * dv1) / det, m.yv = (dy2 * du1 - dy1 * du2) / det;
  const double back = m.xu * m.yv - m.xv * m.yu;
  if (!(std::abs(back) > 1e-12) || !std::isfinite(back)) return false;
  m.ux = m.yv / back, m.uy = -m.xv / back, m.vx = -m.yu / back, m.vy = m.xu / back;
  // ... holds for every corner.
  for (int k = 0; k < 4; ++k) {
    double x, y;
    m.toPixel(U[k], V[k], x, y);
    if (!(std::abs(x - X[k]) < 0.01 && std::abs(y - Y[k]) < 0.01)) return false;
  }
  return true;
}

uint64_t clearDigest(Color4B c) {
  uint32_t word;
  std::memcpy(&word, &c, 4);
  return mix(0x636c656172ull, word);
}

}  // namespace

void Renderer::setRedrawChangesOnly(bool on) {
  changesOnly_ = on && out_ != nullptr;
  redrawAll_ = true;
}

void Renderer::outputDrawnOver(int x0, int y0, int x1, int y1) {
  if (!changesOnly_) return;  // every frame draws all of it anyway
  const soft::PixelRect r = soft::intersect({x0, y0, x1, y1}, {0, 0, pw_, ph_});
  if (!r.empty()) drawnOver_.push_back(r);
}

void Renderer::noteSoftClear(Color4B c) {
  const uint64_t digest = clearDigest(c);
  if (!softStack_.empty()) {
    SoftLayer& l = softLayers_[size_t(softStack_.back())];
    l.digest = mix(l.digest, digest);
  }
  SoftCommand& cmd = commands_.emplace_back();
  cmd.clear = true;
  cmd.colour = c;
  cmd.box = {0, 0, pw_, ph_};
  cmd.digest = digest;
}

void Renderer::layerEdited(Texture* picture, Texture* using_, uint64_t how) {
  if (!out_ || !picture) return;
  GpuCopy* c = copyOf(picture);
  if (!c->layer) return;
  c->layerDigest = mix(mix(c->layerDigest, using_ ? copyOf(using_)->layerDigest : 0), how);
  // The edit belongs to the picture kept for the next frame.
  for (SoftLayer& l : softLayers_)
    if (l.picture.get() == picture) l.shownVersion = picture->version();
}

void Renderer::layerDependsOn(Texture* picture, uint64_t how) {
  if (!out_ || softStack_.empty()) return;
  uint64_t d = mix(0x75736573ull, how);
  if (picture) {
    const GpuCopy* c = copyOf(picture);
    d = mix(mix(mix(d, picture->serial()), picture->version()), c->layerDigest);
  }
  SoftLayer& l = softLayers_[size_t(softStack_.back())];
  l.digest = mix(l.digest, d);
}

uint64_t Renderer::digestOf(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                            BlendFunc blend, bool clipped, const soft::PixelRect& clip) {
  uint64_t d = 0x7069637475726500ull;
  if (texture) {
    // What a layer's picture shows is what was drawn into it. Changes of a picture's pixels
    // are found from the picture itself (changedPixels).
    d = mix(d, texture->serial());
    if (const GpuCopy* c = copyOf(texture); c->layer)
      d = mix(mix(d, c->layerDigest), c->premultipliedLayer);
  }
  d = mix(d, uint64_t(blend.src) | uint64_t(blend.dst) << 16 | uint64_t(clipped) << 32);
  d = mix(d, packed(clip));
  d = mix(d, uint64_t(uint32_t(nv)) | uint64_t(uint32_t(ni)) << 32);
  for (int i = 0; i < nv; ++i) {
    uint32_t colour;
    std::memcpy(&colour, &v[i].color, 4);
    d = mix(d, bits(v[i].x) | bits(v[i].y) << 32);
    d = mix(d, colour | bits(v[i].u) << 32);
    d = mix(d, bits(v[i].v));
  }
  for (int i = 0; i + 1 < ni; i += 2)
    d = mix(d, uint64_t(uint32_t(idx[i])) | uint64_t(uint32_t(idx[i + 1])) << 32);
  if (ni % 2) d = mix(d, uint64_t(uint32_t(idx[ni - 1])));
  return d;
}

void Renderer::noteSoftDraw(Texture* texture, const Vertex* v, int nv, const int* idx, int ni,
                            BlendFunc blend) {
  soft::PixelRect clip{0, 0, pw_, ph_};
  const bool clipped = !clips_.empty();
  if (clipped) clip = soft::intersect(clip, clips_.back());
  const uint64_t digest = digestOf(texture, v, nv, idx, ni, blend, clipped, clip);
  if (!softStack_.empty()) {
    SoftLayer& l = softLayers_[size_t(softStack_.back())];
    l.digest = mix(l.digest, digest);
  }
  if (clip.empty()) return;
  // The pixels it can change: around its corners (a pixel more for the rounding), within the
  // clip; all of the clip when a corner is not a number. Corners far away count as being just
  // beyond the output (a sprite parked off screen draws nothing, wherever it is parked).
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  bool number = true;
  const float h = canvas_.height;
  for (int i = 0; i < nv; ++i) {
    const float x = v[i].x * sx_, y = (h - v[i].y) * sy_;
    number = number && x == x && y == y;
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  soft::PixelRect box = clip;
  if (number && nv > 0) {
    auto pixel = [](float f) { return int(std::clamp(f, -1e6f, 1e6f)); };
    box = soft::intersect(clip, {pixel(std::floor(x0)) - 1, pixel(std::floor(y0)) - 1,
                                 pixel(std::ceil(x1)) + 1, pixel(std::ceil(y1)) + 1});
    if (box.empty()) return;  // it draws nothing
  }
  SoftCommand& cmd = commands_.emplace_back();
  cmd.texture = texture;
  cmd.blend = blend;
  cmd.v0 = int(commandVerts_.size());
  cmd.nv = nv;
  cmd.i0 = int(commandIdx_.size());
  cmd.ni = ni;
  cmd.clipped = clipped;
  cmd.clip = clip;
  cmd.box = box;
  commandVerts_.insert(commandVerts_.end(), v, v + nv);
  commandIdx_.insert(commandIdx_.end(), idx, idx + ni);

  cmd.digest = digest;
}

void Renderer::drawNoted() {
  noting_ = false;
  const int tw = (pw_ + kRedrawTile - 1) / kRedrawTile, th = (ph_ + kRedrawTile - 1) / kRedrawTile;
  const size_t tiles = size_t(tw) * size_t(th);
  tileDigests_.assign(tiles, 0x9e3779b97f4a7c15ull);
  constexpr int B = GpuCopy::kShownBlock;
  for (const SoftCommand& cmd : commands_) {
    const int cx0 = cmd.box.x0 / kRedrawTile, cx1 = (cmd.box.x1 - 1) / kRedrawTile;
    const int cy0 = cmd.box.y0 / kRedrawTile, cy1 = (cmd.box.y1 - 1) / kRedrawTile;
    // A picture drawn with a blend that leaves a pixel as it is under a clear texel counts
    // only over the tiles where it shows something (a turning title's corners, a ring's
    // middle): elsewhere it draws nothing, however it moves.
    const uint8_t* blocks = nullptr;
    QuadMap m;
    int w = 0, h = 0;
    if (cmd.texture && cmd.nv == 4 && cmd.ni == 6 && (cx1 > cx0 || cy1 > cy0)) {
      const SDL_BlendMode mode = chooseBlend(cmd.blend, false).mode;
      if (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD) {
        blocks = shownBlocks(cmd.texture.get());
        w = cmd.texture->surface()->w, h = cmd.texture->surface()->h;
        if (blocks && !quadMapOf(commandVerts_.data() + cmd.v0, commandIdx_.data() + cmd.i0, w, h,
                                 sx_, sy_, canvas_.height, m))
          blocks = nullptr;
      }
    }
    const int bw = (w + B - 1) / B;
    auto shows = [&](int tx, int ty) {
      // The texels the tile's pixels read (two more around it, for the rounding), clamped to
      // the picture as the sampling clamps them.
      const double px0 = tx * kRedrawTile, py0 = ty * kRedrawTile;
      double uv[4];
      if (!m.boxOf(px0, py0, px0 + kRedrawTile, py0 + kRedrawTile, uv, true)) return true;
      auto texel = [](double f, int n) {
        return int(std::clamp(std::floor(f), 0.0, double(n - 1)));
      };
      const int bx0 = texel(uv[0] - 2, w) / B, bx1 = texel(uv[2] + 2, w) / B;
      const int by0 = texel(uv[1] - 2, h) / B, by1 = texel(uv[3] + 2, h) / B;
      for (int by = by0; by <= by1; ++by)
        for (int bx = bx0; bx <= bx1; ++bx)
          if (blocks[size_t(by) * size_t(bw) + size_t(bx)]) return true;
      return false;
    };
    for (int ty = cy0; ty <= cy1; ++ty)
      for (int tx = cx0; tx <= cx1; ++tx) {
        if (blocks && !shows(tx, ty)) continue;
        uint64_t& t = tileDigests_[size_t(ty) * size_t(tw) + size_t(tx)];
        t = mix(t, cmd.digest);
      }
  }
  // Tiles something else drew over since, and those where a picture drawn shows changes since
  // the last frame, are changed whatever their digests.
  const bool compare = !redrawAll_ && lastTileDigests_.size() == tiles;
  if (compare)
    for (const soft::PixelRect& r : drawnOver_) markTilesChanged(r);
  drawnOver_.clear();
  for (const SoftCommand& cmd : commands_) {
    if (!cmd.texture) continue;
    GpuCopy* c = copyOf(cmd.texture.get());
    const uint32_t version = cmd.texture->version();
    if (c->outFrame != frame_) {
      c->outPrevVersion = c->outVersion, c->outPrevFrame = c->outFrame;
      c->outVersion = version, c->outFrame = frame_;
    }
    // Drawn last frame too (else the digests differ where it is drawn now).
    if (compare && c->outPrevFrame == lastNotedFrame_ && c->outPrevVersion != version)
      markTilesChanged(changedPixels(cmd, c->outPrevVersion));
  }
  lastNotedFrame_ = frame_;
  size_t changed = 0;
  for (size_t i = 0; i < tiles; ++i) changed += !compare || tileDigests_[i] != lastTileDigests_[i];

  redrawRects_.clear();
  if (changed > 0 && double(changed) > kWholeShare * double(tiles)) {
    redrawRects_.push_back({0, 0, pw_, ph_});
  } else if (changed > 0) {
    // Runs of changed tiles along each row of tiles; a run continues the rectangle above it
    // when it spans the same columns.
    auto emit = [&](const OpenRun& o, int rowEnd) {
      redrawRects_.push_back({o.x0 * kRedrawTile, o.row * kRedrawTile,
                              std::min(pw_, o.x1 * kRedrawTile),
                              std::min(ph_, rowEnd * kRedrawTile)});
    };
    openRuns_.clear();
    for (int ty = 0; ty < th; ++ty) {
      const size_t row = size_t(ty) * size_t(tw);
      auto differs = [&](int tx) {
        return tileDigests_[row + size_t(tx)] != lastTileDigests_[row + size_t(tx)];
      };
      nextOpenRuns_.clear();
      for (int tx = 0; tx < tw;) {
        if (!differs(tx)) {
          ++tx;
          continue;
        }
        int end = tx + 1;
        while (end < tw && differs(end)) ++end;
        OpenRun run{tx, end, ty, false};
        for (OpenRun& o : openRuns_)
          if (!o.continued && o.x0 == tx && o.x1 == end) {
            o.continued = true;
            run.row = o.row;
            break;
          }
        nextOpenRuns_.push_back(run);
        tx = end;
      }
      for (const OpenRun& o : openRuns_)
        if (!o.continued) emit(o, ty);
      openRuns_.swap(nextOpenRuns_);
    }
    for (const OpenRun& o : openRuns_) emit(o, th);
    if (redrawRects_.size() > kMaxRects) mergeRects(redrawRects_);
  }

  long drawn = 0;
  const int calls = calls_;
  for (const soft::PixelRect& r : redrawRects_) {
    drawNotedIn(r);
    drawn += long(r.x1 - r.x0) * long(r.y1 - r.y0);
  }
  calls_ = calls;  // counted as they were noted
  // (Merged rectangles may overlap.)
  redrawnShare_ =
      pw_ > 0 && ph_ > 0 ? std::min(1.0, double(drawn) / (double(pw_) * double(ph_))) : 1.0;
  view_ = {0, 0, pw_, ph_};
  clips_.clear();
  lastTileDigests_.swap(tileDigests_);
  redrawAll_ = false;
  commands_.clear();
  commandVerts_.clear();
  commandIdx_.clear();
}

void Renderer::markTilesChanged(const soft::PixelRect& part) {
  const soft::PixelRect r = soft::intersect(part, {0, 0, pw_, ph_});
  if (r.empty() || lastTileDigests_.size() != tileDigests_.size()) return;
  const int tw = (pw_ + kRedrawTile - 1) / kRedrawTile;
  for (int ty = r.y0 / kRedrawTile; ty <= (r.y1 - 1) / kRedrawTile; ++ty)
    for (int tx = r.x0 / kRedrawTile; tx <= (r.x1 - 1) / kRedrawTile; ++tx) {
      const size_t i = size_t(ty) * size_t(tw) + size_t(tx);
      lastTileDigests_[i] = ~tileDigests_[i];
    }
}

bool Renderer::pixelsShowing(const SoftCommand& cmd, const Texture::TexelBox& part,
                             soft::PixelRect& out) const {
  out = {};
  if (part.empty()) return true;
  const SDL_Surface* s = cmd.texture ? cmd.texture->surface() : nullptr;
  // Told for one quad (a sprite, a layer drawn back): its picture lies on it affinely.
  if (!s || cmd.nv != 4 || cmd.ni != 6) return false;
  QuadMap m;
  if (!quadMapOf(commandVerts_.data() + cmd.v0, commandIdx_.data() + cmd.i0, s->w, s->h, sx_, sy_,
                 canvas_.height, m))
    return false;
  // A texel more around the part, for the rounding of the texel each pixel reads.
  double xy[4];
  if (!m.boxOf(part.x0 - 1, part.y0 - 1, part.x1 + 1, part.y1 + 1, xy, false)) return false;
  auto pixel = [](double f) { return int(std::clamp(f, -1e6, 1e6)); };
  out = soft::intersect(cmd.box, {pixel(std::floor(xy[0])) - 1, pixel(std::floor(xy[1])) - 1,
                                  pixel(std::ceil(xy[2])) + 1, pixel(std::ceil(xy[3])) + 1});
  if (out.empty()) out = {};
  return true;
}

const uint8_t* Renderer::shownBlocks(Texture* t) {
  GpuCopy* c = copyOf(t);
  const SDL_Surface* s = t->surface();
  if (c->layer || !s || s->w <= 1 || s->h <= 1) return nullptr;
  const uint32_t version = t->version();
  if (c->blocksVersion == version && !c->blocks.empty()) return c->blocks.data();
  // From the runs found where it was decoded, or once it was drawn a second time.
  const std::vector<uint32_t>* rowRuns = nullptr;
  const std::vector<AlphaRun>* runs = nullptr;
  if (const PictureFacts* f = t->facts(); f && !f->opaque && !f->uniform && !f->rowRuns.empty())
    rowRuns = &f->rowRuns, runs = &f->runs;
  else if (c->runsVersion == version && !c->layer && !c->rowRuns.empty())
    rowRuns = &c->rowRuns, runs = &c->runs;
  if (!rowRuns || rowRuns->size() != size_t(s->h) + 1) return nullptr;
  constexpr int B = GpuCopy::kShownBlock;
  const int bw = (s->w + B - 1) / B, bh = (s->h + B - 1) / B;
  c->blocks.assign(size_t(bw) * size_t(bh), 0);
  for (int y = 0; y < s->h; ++y) {
    uint8_t* row = c->blocks.data() + size_t(y / B) * size_t(bw);
    for (uint32_t i = (*rowRuns)[size_t(y)]; i < (*rowRuns)[size_t(y) + 1]; ++i) {
      const AlphaRun& r = (*runs)[i];
      const int x0 = std::clamp(r.x0, 0, s->w), x1 = std::clamp(r.x1, 0, s->w);
      for (int bx = x0 / B; x1 > x0 && bx <= (x1 - 1) / B; ++bx) row[bx] = 1;
    }
  }
  c->blocksVersion = version;
  return c->blocks.data();
}

soft::PixelRect Renderer::changedPixels(const SoftCommand& cmd, uint32_t since) const {
  Texture::TexelBox part;
  soft::PixelRect r;
  if (!cmd.texture->changedSince(since, part) || !pixelsShowing(cmd, part, r)) return cmd.box;
  return r;
}

void Renderer::drawCommand(const SoftCommand& cmd) {
  if (cmd.clear) {
    softClear(cmd.colour);
    return;
  }
  clips_.clear();
  if (cmd.clipped) clips_.push_back(cmd.clip);
  softDraw(cmd.texture.get(), commandVerts_.data() + cmd.v0, cmd.nv, commandIdx_.data() + cmd.i0,
           cmd.ni, cmd.blend);
}

soft::PixelRect Renderer::drawNotedLayer(bool keepPremultiplied) {
  SoftLayer& l = softLayers_[size_t(softStack_.back())];
  const size_t n = commands_.size() - l.firstCommand;
  const soft::PixelRect all{0, 0, pw_, ph_};
  // The picture shows this very drawing already (made so last frame, changed by nothing since
  // but what the pictures drawn into it changed).
  const bool same = l.shownDigest != 0 && l.shownDigest == l.digest &&
                    l.shownPremultiplied == keepPremultiplied &&
                    l.picture->version() == l.shownVersion && l.versions.size() == n;
  soft::PixelRect part = all;
  if (same) {
    part = {};
    for (size_t i = 0; i < n && part.x1 - part.x0 < pw_; ++i) {
      const SoftCommand& cmd = commands_[l.firstCommand + i];
      if (!cmd.texture || cmd.texture->version() == l.versions[i]) continue;
      const soft::PixelRect r = changedPixels(cmd, l.versions[i]);
      if (r.empty()) continue;
      part = part.empty() ? r : soft::around(part, r);
    }
  }
  if (same) {
    // Kept outside the part: drawing there again starts from a clear of that part alone.
    l.dirty = l.heldDirty;
    l.clearDue = soft::intersect(l.heldDirty, part);
    if (l.clearDue.empty()) l.clearDue = {};
  }
  if (!part.empty()) {
    drawingLayer_ = true;
    layerView_ = part;
    savedClips_ = clips_;
    for (size_t i = l.firstCommand; i < commands_.size(); ++i) drawCommand(commands_[i]);
    clips_ = savedClips_;
    flushShade();
    layerView_ = all;
    drawingLayer_ = false;
  }
  l.versions.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const SoftCommand& cmd = commands_[l.firstCommand + i];
    l.versions[i] = cmd.texture ? cmd.texture->version() : 0;
  }
  // Its drawing is done with: the frame's noted drawing goes on from where it was.
  if (l.firstCommand < commands_.size()) {
    commandVerts_.resize(size_t(commands_[l.firstCommand].v0));
    commandIdx_.resize(size_t(commands_[l.firstCommand].i0));
    commands_.resize(l.firstCommand);
  }
  return part;
}

void Renderer::drawNotedIn(const soft::PixelRect& r) {
  view_ = r;
  runTex_ = nullptr;
  runMode_ = -1;
  for (const SoftCommand& cmd : commands_)
    if (!soft::intersect(cmd.box, r).empty()) drawCommand(cmd);
  // This part's clear and stacked shades are drawn before the next part.
  flushShade();
  clips_.clear();
}

}  // namespace eng
