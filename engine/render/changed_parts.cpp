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
// At most this many rectangles; more are drawn as the one around them all.
constexpr size_t kMaxRects = 12;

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
  for (const SoftCommand& cmd : commands_) {
    const int cx0 = cmd.box.x0 / kRedrawTile, cx1 = (cmd.box.x1 - 1) / kRedrawTile;
    const int cy0 = cmd.box.y0 / kRedrawTile, cy1 = (cmd.box.y1 - 1) / kRedrawTile;
    for (int ty = cy0; ty <= cy1; ++ty)
      for (int tx = cx0; tx <= cx1; ++tx) {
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
    if (redrawRects_.size() > kMaxRects) {
      soft::PixelRect around = redrawRects_[0];
      for (const soft::PixelRect& r : redrawRects_)
        around = {std::min(around.x0, r.x0), std::min(around.y0, r.y0), std::max(around.x1, r.x1),
                  std::max(around.y1, r.y1)};
      redrawRects_.assign(1, around);
    }
  }

  long drawn = 0;
  const int calls = calls_;
  for (const soft::PixelRect& r : redrawRects_) {
    drawNotedIn(r);
    drawn += long(r.x1 - r.x0) * long(r.y1 - r.y0);
  }
  calls_ = calls;  // counted as they were noted
  redrawnShare_ = pw_ > 0 && ph_ > 0 ? double(drawn) / (double(pw_) * double(ph_)) : 1.0;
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
  const Vertex* v = commandVerts_.data() + cmd.v0;
  const int* ix = commandIdx_.data() + cmd.i0;
  double X[4], Y[4], U[4], V[4];
  for (int k = 0; k < 4; ++k) {
    X[k] = double(v[k].x) * sx_, Y[k] = (double(canvas_.height) - v[k].y) * sy_;
    U[k] = double(v[k].u) * s->w, V[k] = double(v[k].v) * s->h;
  }
  // The map from texels to pixels the first triangle gives...
  const int a = ix[0], b = ix[1], c = ix[2];
  const double du1 = U[b] - U[a], dv1 = V[b] - V[a], du2 = U[c] - U[a], dv2 = V[c] - V[a];
  const double det = du1 * dv2 - du2 * dv1;
  if (!(std::abs(det) > 1e-9)) return false;
  const double dx1 = X[b] - X[a], dy1 = Y[b] - Y[a], dx2 = X[c] - X[a], dy2 = Y[c] - Y[a];
  const double xu = (dx1 * dv2 - dx2 * dv1) / det, xv = (dx2 * du1 - dx1 * du2) / det;
  const double yu = (dy1 * dv2 - dy2 * dv1) / det, yv = (dy2 * du1 - dy1 * du2) / det;
  auto mapX = [&](double u, double w) { return X[a] + xu * (u - U[a]) + xv * (w - V[a]); };
  auto mapY = [&](double u, double w) { return Y[a] + yu * (u - U[a]) + yv * (w - V[a]); };
  // ... holds for every corner.
  for (int k = 0; k < 4; ++k)
    if (!(std::abs(mapX(U[k], V[k]) - X[k]) < 0.01 && std::abs(mapY(U[k], V[k]) - Y[k]) < 0.01))
      return false;
  // A texel more around the part, for the rounding of the texel each pixel reads.
  const double u0 = part.x0 - 1, u1 = part.x1 + 1, w0 = part.y0 - 1, w1 = part.y1 + 1;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const auto& [u, w] : {std::pair{u0, w0}, {u1, w0}, {u0, w1}, {u1, w1}}) {
    const double x = mapX(u, w), y = mapY(u, w);
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)))
    return false;
  auto pixel = [](double f) { return int(std::clamp(f, -1e6, 1e6)); };
  out = soft::intersect(cmd.box, {pixel(std::floor(x0)) - 1, pixel(std::floor(y0)) - 1,
                                  pixel(std::ceil(x1)) + 1, pixel(std::ceil(y1)) + 1});
  if (out.empty()) out = {};
  return true;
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
      part = part.empty() ? r
                          : soft::PixelRect{std::min(part.x0, r.x0), std::min(part.y0, r.y0),
                                            std::max(part.x1, r.x1), std::max(part.y1, r.y1)};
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
