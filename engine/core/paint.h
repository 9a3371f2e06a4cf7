// Pictures drawn by code, one pixel at a time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng {

// A w x h picture whose pixels come from fn(x, y) returning a Color4B (top-left origin); null
// when SDL cannot make the surface.
template <class F>
Texture* paintTexture(int w, int h, std::string name, F fn) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < w; ++x) {
      Color4B c = fn(x, y);
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
  return make<Texture>(s, std::move(name));
}

}  // namespace eng
