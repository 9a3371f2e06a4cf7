// Pictures in memory and the cache that loads them by file name.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/picture_facts.h"
#include "engine/core/picture_loader.h"
#include "engine/core/ref.h"

struct SDL_Surface;

namespace eng {

class TextureCache;

// A picture: its pixels on the CPU (RGBA, 8 bits each) and, once drawn, a GPU copy owned by the
// renderer. Sprites keep their texture alive after the cache drops it.
//
// A picture may hold more pixels than the points it covers (the 2x pictures of big windows):
// width() and height() count pixels, for the renderers; size() is in points, and is what
// every node, hit test and layout sees, the same at every density.
class Texture : public RefCounted {
 public:
  // Takes ownership of the surface (converted to RGBA32 if needed). A null surface gives a 0x0
  // texture. The picture covers its pixel size divided by pixelsPerPoint.
  explicit Texture(SDL_Surface* surface, std::string name = {}, float pixelsPerPoint = 1);
  ~Texture() override;
  static Texture* fromFile(const std::string& fullPath, float pixelsPerPoint = 1);
  // As the constructor, for a picture of the pack: one that is a single colour all over (a
  // shade, a plain plate) keeps a surface of one pixel of it. Its width(), height(), size()
  // and alphaAt() stay those of the whole picture; renderers stretch the surface over it, and
  // since every draw samples that one colour wherever it lands, it looks the same.
  // Facts found where it was decoded come along.
  static Texture* fromPicture(SDL_Surface* surface, std::string name, float pixelsPerPoint = 1,
                              std::shared_ptr<const PictureFacts> facts = nullptr);
  // A clear picture of w x h pixels that keeps one clear pixel until allPixels() is asked for
  // (a render texture nothing has drawn into yet).
  static Texture* blank(int w, int h, std::string name);
  // Makes the surface hold every pixel, each the colour of the one a single-pixel picture keeps,
  // and returns it (the picture changes version when it grows); null without pixels.
  SDL_Surface* allPixels();
  // A picture that plainly stands in for a missing one: a pale rose plate with a border and a
  // cross, of the given size.
  static Texture* placeholder(Size size, const std::string& name);
  // Pixels.
  int width() const { return w_; }
  int height() const { return h_; }
  // Points.
  Size size() const { return points_; }
  float pixelsPerPoint() const {
    return w_ > 0 && points_.width > 0 ? float(w_) / points_.width : 1;
  }
  // Makes the picture cover exactly `points` (a label drawn at a higher density keeps the
  // size it has at 1x).
  void setSize(Size points) { points_ = points; }
  const std::string& name() const { return name_; }
  // The pixels: width() x height() of them, or a single one standing for all (fromPicture).
  SDL_Surface* surface() const { return surface_; }
  // Pixel alpha at pixel (x, y) counted from the top-left; 0 outside.
  uint8_t alphaAt(int x, int y) const;
  // Pixel alpha under the point p, in points counted from the top-left; 0 outside.
  uint8_t alphaAtPoint(Vec2 p) const;
  // Bumped whenever the pixels change, so the renderer re-uploads.
  uint32_t version() const { return version_; }
  // The facts of the pixels as decoded, while they are unchanged; else null.
  const PictureFacts* facts() const { return version_ == 1 ? facts_.get() : nullptr; }
  // Texels of the surface, x0 <= x < x1, y0 <= y < y1, rows from the top.
  struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  // Any of the pixels changed.
  void markChanged() { markChanged({0, 0, kAnywhere, kAnywhere}); }
  // Only the pixels within part changed (a brush dab on a canvas).
  void markChanged(TexelBox part);
  // The texels that changed since the picture was at version `since` (within the surface;
  // empty when none did); false when that is not known (too many changes ago), and any may
  // have.
  bool changedSince(uint32_t since, TexelBox& part) const;
  // This picture's own number for the run: unlike its address, never shared with a later one.
  uint64_t serial() const { return serial_; }
  // Renderer-side data (the GPU copy); released through the hook when the texture dies.
  void* gpu = nullptr;
  uint32_t gpuVersion = 0;
  static void (*releaseGpu)(Texture*);

 private:
  friend class TextureCache;
  // The cache that still finds this picture by name after letting it go (removeAll).
  TextureCache* releasedBy_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  int w_ = 0, h_ = 0;
  Size points_;
  std::string name_;
  std::shared_ptr<const PictureFacts> facts_;
  uint32_t version_ = 1;
  // The parts the last kChangesKept changes made, the one making version v at v % kChangesKept
  // (in 16 bits each: pictures are far smaller than 32767 texels a side).
  static constexpr int kAnywhere = 0x7fff;
  static constexpr uint32_t kChangesKept = 8;
  struct Change {
    int16_t x0, y0, x1, y1;
  };
  Change changes_[kChangesKept] = {};
  uint64_t serial_ = nextSerial();
  static uint64_t nextSerial();
};

// Loads pictures through the asset search paths and keeps them by name. With a loader, the
// pictures the next scene names are decoded ahead (prefetch) and get() takes them from there.
class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // The picture for a bare file name. When the file does not exist or cannot be decoded, a
  // placeholder of its listed size (setPlaceholderSizes) stands in and the name is logged once;
  // an unlisted name gives null. A name the loader holds is taken from it (waiting for that one
  // file if it is being decoded).
  Texture* get(const std::string& file);

  // --- Decoding ahead ----------------------------------------------------------------------
  // Starts a loader (a worker thread, or time slices pumped between frames); without one,
  // prefetch does nothing and every picture is decoded when it is first asked for.
  void startLoader(PictureLoader::Mode mode);
  void stopLoader() { loader_.reset(); }
  PictureLoader* loader() { return loader_.get(); }
  // The pictures the next scene will use: the ones not in the cache are queued for decoding;
  // whatever an earlier prefetch decoded and this one does not name is dropped, and so is every
  // cached picture nothing else holds that it does not name (with or without a loader). A name
  // ending in '*' stands for every listed picture (setPlaceholderSizes) starting with what
  // precedes it.
  void prefetch(const std::vector<std::string>& files);
  // Whether prefetched pictures are still queued or being decoded.
  bool loading() const { return loader_ && !loader_->idle(); }
  // Waits up to seconds for a loader thread to decode what is queued; whether it has (or there
  // is nothing to wait for).
  bool waitForLoader(double seconds) { return !loader_ || loader_->waitIdle(seconds); }
  // Lets a loader without a thread decode for about budget seconds.
  void pumpLoader(double budget) {
    if (loader_) loader_->pump(budget);
  }
  // Drops the prefetched pictures nobody took.
  void dropPrefetched() {
    if (loader_) loader_->clear();
  }

  // The sizes pictures are listed at in the pack (from its manifest).
  void setPlaceholderSizes(std::unordered_map<std::string, Size> sizes) {
    placeholderSizes_ = std::move(sizes);
  }
  // Pictures at a higher density for big windows: with pixelsPerPoint above 1, a picture of
  // packFolder is loaded from denseFolder (same file name, pixelsPerPoint times as many pixels
  // each way) when it is there. Labels are drawn at pixelsPerPoint too. 1 (the default) loads
  // the pack as it is.
  void setDensity(float pixelsPerPoint, const std::string& packFolder = {},
                  const std::string& denseFolder = {});
  float pixelsPerPoint() const { return pixelsPerPoint_; }
  // The picture found at fullPath, or its dense version (on the main thread: it makes the
  // texture; the loader thread only decodes the file densePath names).
  Texture* load(const std::string& fullPath) const;
  // Drops entries nothing else uses.
  void removeUnused() { removeUnusedExcept(nullptr); }
  // Drops every entry. Live sprites keep their pictures, and while one does, get() and
  // prefetch() of that name take the same picture again instead of decoding it once more;
  // a picture nothing holds any more is read from its file again.
  void removeAll();
  void remove(const std::string& file);
  size_t size() const { return cache_.size(); }
  bool holds(const std::string& file) const { return cache_.count(file) != 0; }
  // Pictures let go by removeAll that something still holds.
  size_t releasedCount() const { return released_.size(); }

 private:
  std::unordered_map<std::string, Ptr<Texture>> cache_;
  // Not owned: each picture here points back (releasedBy_) and leaves when it dies.
  std::unordered_map<std::string, Texture*> released_;
  std::unordered_map<std::string, Size> placeholderSizes_;
  std::unordered_set<std::string> reported_;
  float pixelsPerPoint_ = 1;
  std::string packFolder_, denseFolder_;
  std::unique_ptr<PictureLoader> loader_;

  // Drops entries nothing else uses, but those named in keep.
  void removeUnusedExcept(const std::unordered_set<std::string>* keep);
  // The dense picture's file for a pack picture's path, when density is on and it exists.
  std::string densePath(const std::string& fullPath) const;
  // The texture of a surface decoded from densePath, or null (surface freed) when it is not of
  // the listed size times the density.
  Texture* adoptDense(SDL_Surface* s, const std::string& fullPath,
                      std::shared_ptr<const PictureFacts> facts = nullptr) const;
  // Called by a released picture as it dies.
  friend class Texture;
  void forget(Texture* t);
  void forgetReleased();
};

}  // namespace eng
