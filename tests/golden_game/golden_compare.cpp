#include "golden_compare.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace golden {

namespace {
uint8_t* at(SDL_Surface* s, int x, int y) {
  return static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
}
}  // namespace

Comparison compare(SDL_Surface* got, SDL_Surface* want, const Tolerance& t, SDL_Surface** diff) {
  Comparison c;
  if (diff) *diff = nullptr;
  if (!got || !want || got->w != want->w || got->h != want->h) return c;
  c.sameSize = true;
  c.pixels = long(got->w) * long(got->h);
  SDL_Surface* d =
      diff ? SDL_CreateRGBSurfaceWithFormat(0, got->w, got->h, 32, SDL_PIXELFORMAT_RGBA32)
           : nullptr;
  for (int y = 0; y < got->h; ++y)
    for (int x = 0; x < got->w; ++x) {
      const uint8_t* a = at(got, x, y);
      const uint8_t* b = at(want, x, y);
      int worst = 0;
      for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
      c.worst = std::max(c.worst, worst);
      bool off = worst > t.channelTolerance;
      c.differing += off;
      if (d) {
        uint8_t* p = at(d, x, y);
        uint8_t v = uint8_t(std::min(255, worst * 4));
        p[0] = off ? 255 : v;
        p[1] = off ? 0 : v;
        p[2] = off ? 0 : v;
        p[3] = 255;
      }
    }
  if (diff) *diff = d;
  return c;
}

SDL_Surface* halve(SDL_Surface* s) {
  if (!s || s->w < 2 || s->h < 2) return nullptr;
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, s->w / 2, s->h / 2, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  for (int y = 0; y < out->h; ++y)
    for (int x = 0; x < out->w; ++x) {
      uint8_t* p = at(out, x, y);
      for (int k = 0; k < 4; ++k) {
        int sum = at(s, 2 * x, 2 * y)[k] + at(s, 2 * x + 1, 2 * y)[k] + at(s, 2 * x, 2 * y + 1)[k] +
                  at(s, 2 * x + 1, 2 * y + 1)[k];
        p[k] = uint8_t((sum + 2) / 4);
      }
    }
  return out;
}

SDL_Surface* loadRgba(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return s;
}

}  // namespace golden
