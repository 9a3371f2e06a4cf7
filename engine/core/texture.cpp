/*
 * Holds pictures in memory and finds them by name. A lookup goes through the cache, then the
 * pictures removeAll let go that something still holds, then the loader's decoded surfaces, then
 * the file, and ends at a placeholder of the listed size. A plain picture may keep a single pixel,
 * so the surface can be smaller than w_ x h_. A released picture and its cache point at each other
 * without ownership, and whichever dies first cuts the link. Changes to pixels are numbered by
 * version, with the latest boxes kept in a ring.
 */
#include "engine/core/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/core/director.h"
#include "engine/platform/files.h"

namespace eng {

void (*Texture::releaseGpu)(Texture*) = nullptr;

uint64_t Texture::nextSerial() {
  // Pictures are made on the loader's thread too.
  static std::atomic<uint64_t> last{0};
  // Incremented before it is returned, so the first picture gets 1.
  return ++last;
}

Texture::Texture(SDL_Surface* surface, std::string name, float pixelsPerPoint)
    : name_(std::move(name)) {
  if (!surface) return;
  // Code below reads four bytes per pixel with alpha last, so other layouts are converted. The
  // source is freed even if conversion fails; the texture is then 0x0.
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    surface = conv;
  }
  surface_ = surface;
  if (surface_) {
    w_ = surface_->w;
    h_ = surface_->h;
  }
  // A density of zero or less counts as 1. At density 2, 200 pixels cover 100 points.
  const float ppp = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
  points_ = {float(w_) / ppp, float(h_) / ppp};
}

Texture::~Texture() {
  // The cache holds a bare pointer to this picture, which would dangle if it stayed listed.
  if (releasedBy_) releasedBy_->forget(this);
  if (gpu && releaseGpu) releaseGpu(this);
  if (surface_) SDL_FreeSurface(surface_);
}

namespace {
// Whether every pixel of an RGBA32 surface is the same as its first.
bool allOneColour(const SDL_Surface* s) {
  const auto* first = static_cast<const uint8_t*>(s->pixels);
  uint32_t px;
  std::memcpy(&px, first, 4);
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes.
    const auto* row = first + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < s->w; ++x) {
      uint32_t q;
      std::memcpy(&q, row + size_t(x) * 4, 4);
      if (q != px) return false;
    }
  }
  return true;
}
}  // namespace

Texture* Texture::fromPicture(SDL_Surface* surface, std::string name, float pixelsPerPoint,
                              std::shared_ptr<const PictureFacts> facts) {
  Texture* t = make<Texture>(surface, std::move(name), pixelsPerPoint);
  SDL_Surface* s = t->surface_;
  // No surface was given, or its conversion failed.
  if (!s) return t;
  // Without facts from where it was decoded, only whether it is one colour is asked here (the
  // renderer finds the rest once it draws the picture a second time).
  const bool uniform = facts ? facts->uniform : allOneColour(s);
  t->facts_ = std::move(facts);
  if ((s->w <= 1 && s->h <= 1) || !uniform) return t;
  SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  // Without memory for the small surface the full one simply stays.
  if (!one) return t;
  std::memcpy(one->pixels, s->pixels, 4);
  SDL_FreeSurface(s);
  // w_, h_ and points_ keep the whole picture's values: a 64x64 plate drops from 16384 bytes to 4
  // and width() still says 64. The version is not bumped, so facts() stays valid.
  t->surface_ = one;
  return t;
}

Texture* Texture::blank(int w, int h, std::string name) {
  SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  if (one) std::memset(one->pixels, 0, 4);
  Texture* t = make<Texture>(one, std::move(name));
  if (!one) return t;
  // The constructor measured the single pixel, so the asked size is written over it, at one pixel
  // per point.
  t->w_ = std::max(1, w);
  t->h_ = std::max(1, h);
  t->points_ = {float(t->w_), float(t->h_)};
  return t;
}

SDL_Surface* Texture::allPixels() {
  if (!surface_ || (surface_->w == w_ && surface_->h == h_)) return surface_;
  SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
  // On failure the single pixel is kept, and a later call can try again.
  if (!all) return nullptr;
  uint32_t pixel;
  std::memcpy(&pixel, surface_->pixels, 4);
  SDL_FillRect(all, nullptr, pixel);  // the same bytes, whatever the byte order
  SDL_FreeSurface(surface_);
  surface_ = all;
  // The surface has new dimensions, so the renderer must upload it anew; this also ends facts().
  markChanged();
  return surface_;
}

void Texture::markChanged(TexelBox part) {
  // Clamping to 0..32767 makes each edge fit its 16 bits. changedSince later trims the box to the
  // surface.
  auto coord = [](int v) { return int16_t(std::clamp(v, 0, kAnywhere)); };
  ++version_;
  // With eight slots, version 10 overwrites what version 2 left in slot 2.
  changes_[version_ % kChangesKept] = {coord(part.x0), coord(part.y0), coord(part.x1),
                                       coord(part.y1)};
}

bool Texture::changedSince(uint32_t since, TexelBox& part) const {
  part = {};
  if (since >= version_) return true;
  // At version 12, since 4 needs changes 5 to 12, which are all kept. Since 3 also needs change 4,
  // whose slot now holds 12.
  if (version_ - since > kChangesKept) return false;
  const int w = surface_ ? surface_->w : 0, h = surface_ ? surface_->h : 0;
  for (uint32_t v = since + 1; v != version_ + 1; ++v) {
    const Change& c = changes_[v % kChangesKept];
    const TexelBox b{std::max(int(c.x0), 0), std::max(int(c.y0), 0), std::min(int(c.x1), w),
                     std::min(int(c.y1), h)};
    // A box wholly off the surface must not stretch the union.
    if (b.empty()) continue;
    // The answer is one rectangle around all changes: boxes (0,0)-(2,2) and (10,10)-(12,12) give
    // (0,0)-(12,12), untouched texels included.
    part = part.empty() ? b
                        : TexelBox{std::min(part.x0, b.x0), std::min(part.y0, b.y0),
                                   std::max(part.x1, b.x1), std::max(part.y1, b.y1)};
  }
  return true;
}

Texture* Texture::fromFile(const std::string& fullPath, float pixelsPerPoint) {
  SDL_Surface* s = IMG_Load(fullPath.c_str());
  if (!s) return nullptr;
  return make<Texture>(s, fullPath, pixelsPerPoint);
}

Texture* Texture::placeholder(Size size, const std::string& name) {
  // Rounded to the nearest pixel, and at least one each way.
  const int w = std::max(1, int(size.width + 0.5f)), h = std::max(1, int(size.height + 0.5f));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const int border = std::max(1, std::min(w, h) / 24);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    // x * h - y * w is zero on the falling diagonal, and mirroring x gives the rising one. For
    // 240x120 the border is 5 and the limit 1200, so the top row is inked up to x = 10.
    for (int x = 0; x < w; ++x) {
      // The two diagonals, as thick as the border.
      const bool cross = std::abs(x * h - y * w) <= border * std::max(w, h) ||
                         std::abs((w - 1 - x) * h - y * w) <= border * std::max(w, h);
      const bool edge = x < border || y < border || x >= w - border || y >= h - border;
      const bool ink = edge || cross;
      uint8_t* px = row + size_t(x) * 4;
      px[0] = ink ? 176 : 250;
      px[1] = ink ? 72 : 214;
      px[2] = ink ? 110 : 226;
      px[3] = 255;
    }
  }
  return make<Texture>(s, name);
}

uint8_t Texture::alphaAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  // Scales to the surface's own size; for a single-pixel picture each coordinate becomes 0.
  if (surface_->w != w_ || surface_->h != h_) x = x * surface_->w / w_, y = y * surface_->h / h_;
  auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
  return row[size_t(x) * 4 + 3];
}

uint8_t Texture::alphaAtPoint(Vec2 p) const {
  // A picture of no width or height returns here, before the divisions below.
  if (p.x < 0 || p.y < 0 || p.x >= points_.width || p.y >= points_.height) return 0;
  // With 200 pixels over 100 points, x = 30.5 reads pixel 61.
  return alphaAt(int(p.x * float(w_) / points_.width), int(p.y * float(h_) / points_.height));
}

namespace {
// Folders and picture paths are normalised alike, so densePath can compare them as text. Nothing
// is looked up on disk.
std::string normalFolder(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}
}  // namespace

// Pictures that outlive the cache must not call forget() on it.
TextureCache::~TextureCache() { forgetReleased(); }

// Searched by pointer: the key is the name asked for, while the picture's own name may be a full
// path.
void TextureCache::forget(Texture* t) {
  for (auto it = released_.begin(); it != released_.end(); ++it)
    if (it->second == t) {
      released_.erase(it);
      return;
    }
}

void TextureCache::forgetReleased() {
  for (auto& [name, t] : released_) t->releasedBy_ = nullptr;
  released_.clear();
}

// cache_ is left alone, so names in it keep their old density. Calling removeAll beforehand
// empties it, and the released links are cut here; in the reverse order, pictures still held would
// be found again.
void TextureCache::setDensity(float pixelsPerPoint, const std::string& packFolder,
                              const std::string& denseFolder) {
  // Pictures of another density are not what a later get() should find.
  forgetReleased();
  pixelsPerPoint_ = pixelsPerPoint > 1 ? pixelsPerPoint : 1;
  const bool dense = pixelsPerPoint_ > 1 && !packFolder.empty() && !denseFolder.empty();
  packFolder_ = dense ? normalFolder(packFolder) : std::string();
  denseFolder_ = dense ? normalFolder(denseFolder) : std::string();
}

std::string TextureCache::densePath(const std::string& fullPath) const {
  if (denseFolder_.empty()) return {};
  const std::filesystem::path p = std::filesystem::path(fullPath).lexically_normal();
  // Only files directly in the pack folder qualify, not those in its subfolders.
  if (p.parent_path().string() != packFolder_) return {};
  std::string dense = denseFolder_ + "/" + p.filename().string();
  return Files::exists(dense) ? dense : std::string();
}

Texture* TextureCache::adoptDense(SDL_Surface* s, const std::string& fullPath,
                                  std::shared_ptr<const PictureFacts> facts) const {
  // Named as the pack's own picture: what it shows is the same. One of another size than the
  // manifest lists (times the density) is not its 2x picture; the pack's own is used.
  auto listed = placeholderSizes_.find(std::filesystem::path(fullPath).filename().string());
  // An unlisted picture is accepted at whatever size it has. One listed as 50x20 must be 100x40 at
  // density 2.
  if (listed == placeholderSizes_.end() ||
      (s->w == int(std::lround(listed->second.width * pixelsPerPoint_)) &&
       s->h == int(std::lround(listed->second.height * pixelsPerPoint_))))
    return Texture::fromPicture(s, fullPath, pixelsPerPoint_, std::move(facts));
  SDL_FreeSurface(s);
  return nullptr;
}

// Falls back to the pack's own picture, at one pixel per point, when the dense one is absent,
// undecodable or refused.
Texture* TextureCache::load(const std::string& fullPath) const {
  const std::string dense = densePath(fullPath);
  if (SDL_Surface* s = dense.empty() ? nullptr : IMG_Load(dense.c_str()))
    if (Texture* t = adoptDense(s, fullPath)) return t;
  SDL_Surface* s = IMG_Load(fullPath.c_str());
  return s ? Texture::fromPicture(s, fullPath) : nullptr;
}

Texture* TextureCache::get(const std::string& file) {
  if (file.empty()) return nullptr;
  auto it = cache_.find(file);
  if (it != cache_.end()) return it->second.get();
  // Let go by removeAll but still shown: the same picture, not a second decode.
  if (auto r = released_.find(file); r != released_.end()) {
    Texture* t = r->second;
    released_.erase(r);
    t->releasedBy_ = nullptr;
    cache_.emplace(file, t);
    return t;
  }
  std::string path = Director::get().files().fullPath(file);
  Texture* t = nullptr;
  // Decoded ahead by the loader (the dense picture when there is one, as load would read).
  if (loader_ && !path.empty()) {
    std::shared_ptr<const PictureFacts> facts;
    if (SDL_Surface* s = loader_->take(file, nullptr, &facts)) {
      // The surface does not tell which file it came from, so the path is worked out again as
      // prefetch did.
      const std::string dense = densePath(path);
      t = dense.empty() ? Texture::fromPicture(s, path, 1, std::move(facts))
                        : adoptDense(s, path, std::move(facts));
    }
  }
  // A dense surface refused above also ends up here.
  if (!t && !path.empty()) t = load(path);
  if (!t) {
    auto listed = placeholderSizes_.find(file);
    // This null is not cached, so asking again searches again.
    if (listed == placeholderSizes_.end()) return nullptr;
    if (reported_.insert(file).second)
      Director::get().log((path.empty() ? "missing picture " : "broken picture ") + file);
    t = Texture::placeholder(listed->second, file);
    if (!t) return nullptr;
  }
  // Placeholders are cached too: the file is not tried again until the entry is dropped.
  cache_.emplace(file, t);
  return t;
}

void TextureCache::startLoader(PictureLoader::Mode mode) {
  // The old loader is destroyed before the new one is built, so two never run together.
  loader_.reset();
  loader_ = std::make_unique<PictureLoader>(mode);
}

void TextureCache::prefetch(const std::vector<std::string>& files) {
  // Every name the next scene uses, patterns spelled out, in order.
  std::vector<std::string> named;
  // Serves twice: it removes duplicates and is the list of names to keep.
  std::unordered_set<std::string> seen;
  for (const std::string& file : files) {
    if (file.empty() || file.back() != '*') {
      if (seen.insert(file).second) named.push_back(file);
      continue;
    }
    const std::string_view prefix(file.data(), file.size() - 1);
    std::vector<std::string> matching;
    for (const auto& [name, size] : placeholderSizes_)
      if (name.starts_with(prefix)) matching.push_back(name);
    // The map has no set order; sorting makes the queue the same each time.
    std::sort(matching.begin(), matching.end());
    for (std::string& name : matching)
      if (seen.insert(name).second) named.push_back(std::move(name));
  }
  // What no node holds any more (a picture the scene going swapped away) and the next scene
  // does not name goes now, before the next scene's pictures come in beside the current ones.
  removeUnusedExcept(&seen);
  if (!loader_) return;
  std::vector<std::pair<std::string, std::string>> wanted;
  Files& f = Director::get().files();
  for (const std::string& name : named) {
    // Already in memory, or still held and retaken by get().
    if (name.empty() || cache_.count(name) || released_.count(name)) continue;
    std::string path = f.fullPath(name);
    if (path.empty()) continue;
    std::string dense = densePath(path);
    wanted.emplace_back(name, dense.empty() ? std::move(path) : std::move(dense));
  }
  loader_->want(wanted);
}

void TextureCache::removeUnusedExcept(const std::unordered_set<std::string>* keep) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A count of 1 means the cache's own reference is the last.
    if (it->second->refCount() == 1 && !(keep && keep->count(it->first)))
      it = cache_.erase(it);
    else
      ++it;
  }
}

void TextureCache::removeAll() {
  for (auto& [name, t] : cache_) {
    // Pictures only the cache holds are about to die, so they get no link. A name already released
    // keeps its earlier picture.
    if (t->refCount() == 1 || released_.count(name)) continue;
    t->releasedBy_ = this;
    released_.emplace(name, t.get());
  }
  cache_.clear();  // the pictures nothing else holds die here
  dropPrefetched();
}

void TextureCache::remove(const std::string& file) {
  cache_.erase(file);
  // Cutting this link too makes the next get() load afresh, while sprites keep the old picture.
  if (auto r = released_.find(file); r != released_.end()) {
    r->second->releasedBy_ = nullptr;
    released_.erase(r);
  }
}

}  // namespace eng
