#include "engine/core/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/director.h"
#include "engine/platform/files.h"

namespace eng {

void (*Texture::releaseGpu)(Texture*) = nullptr;

Texture::Texture(SDL_Surface* surface, std::string name) : name_(std::move(name)) {
  if (!surface) return;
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
}

Texture::~Texture() {
  if (gpu && releaseGpu) releaseGpu(this);
  if (surface_) SDL_FreeSurface(surface_);
}

Texture* Texture::fromFile(const std::string& fullPath) {
  SDL_Surface* s = IMG_Load(fullPath.c_str());
  if (!s) return nullptr;
  return make<Texture>(s, fullPath);
}

uint8_t Texture::alphaAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
  return row[size_t(x) * 4 + 3];
}

Texture* TextureCache::get(const std::string& file) {
  if (file.empty()) return nullptr;
  auto it = cache_.find(file);
  if (it != cache_.end()) return it->second.get();
  std::string path = Director::get().files().fullPath(file);
  if (path.empty()) return nullptr;
  Texture* t = Texture::fromFile(path);
  if (!t) return nullptr;
  cache_.emplace(file, t);
  return t;
}

void TextureCache::removeUnused() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second->refCount() == 1)
      it = cache_.erase(it);
    else
      ++it;
  }
}

void TextureCache::removeAll() { cache_.clear(); }

void TextureCache::remove(const std::string& file) { cache_.erase(file); }

}  // namespace eng
