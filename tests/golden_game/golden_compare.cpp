/*
 * Decides whether a drawn picture still matches its committed PNG. matchGolden either rewrites
 * that PNG, when updating, or loads it with loadRgba, has compare count the differences and lets
 * Comparison::passes judge them; a mismatch comes back as text. Pixels are read and written as
 * four bytes each, so the surfaces passed in must be RGBA32. Surfaces returned raw belong to the
 * caller, hence the SurfacePtr wrappers in matchGolden.
 */
#include "golden_compare.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/render/renderer.h"

namespace golden {

namespace {
uint8_t* at(SDL_Surface* s, int x, int y) {
  // Rows are pitch bytes apart, which can be more than four times the width.
  return static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
}
}  // namespace

Comparison compare(SDL_Surface* got, SDL_Surface* want, const Tolerance& t, SDL_Surface** diff) {
  Comparison c;
  if (diff) *diff = nullptr;
  // A null surface or another size leaves sameSize false, so passes() fails whatever the
  // tolerance.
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
        // Differences are drawn four times as bright: 24 gives grey 96, and 64 or more reaches
        // 255.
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
  // An odd last column or row is dropped, so 5 x 3 becomes 2 x 1 and the reads below stay inside
  // s.
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, s->w / 2, s->h / 2, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  for (int y = 0; y < out->h; ++y)
    for (int x = 0; x < out->w; ++x) {
      uint8_t* p = at(out, x, y);
      for (int k = 0; k < 4; ++k) {
        int sum = at(s, 2 * x, 2 * y)[k] + at(s, 2 * x + 1, 2 * y)[k] + at(s, 2 * x, 2 * y + 1)[k] +
                  at(s, 2 * x + 1, 2 * y + 1)[k];
        // Adding 2 rounds to the nearest: 0, 255, 0, 255 sum to 510 and give 128, not 127.
        p[k] = uint8_t((sum + 2) / 4);
      }
    }
  return out;
}

SDL_Surface* loadRgba(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  // The conversion made its own surface, so raw goes even when that failed and s is null.
  SDL_FreeSurface(raw);
  return s;
}

bool updating() {
  const char* v = std::getenv("BISCUIT_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

std::string matchGolden(SDL_Surface* got, const std::string& dir, const std::string& outDir,
                        const std::string& name, const Tolerance& t) {
  namespace fs = std::filesystem;
  const fs::path want = fs::path(dir) / (name + ".png");
  if (updating()) {
    fs::create_directories(dir);
    return eng::savePngAtomic(got, want.string()) ? "" : "cannot write " + want.string();
  }
  // Null when the PNG cannot be read; compare then fails without a diff, and the check further
  // down reports it as missing.
  SurfacePtr committed(loadRgba(want.string()));
  SDL_Surface* diffRaw = nullptr;
  Comparison c = compare(got, committed.get(), t, &diffRaw);
  SurfacePtr diff(diffRaw);
  if (c.passes(t)) return "";
  fs::create_directories(outDir);
  const fs::path fresh = fs::path(outDir) / (name + ".new.png");
  const fs::path diffPath = fs::path(outDir) / (name + ".diff.png");
  eng::savePngAtomic(got, fresh.string());
  if (diff) eng::savePngAtomic(diff.get(), diffPath.string());
  const std::string again =
      "(BISCUIT_UPDATE_GOLDEN=1 ctest --preset dev -R golden_game regenerates on purpose)";
  if (!committed)
    return "missing " + want.string() + "; new picture: " + fresh.string() + " " + again;
  return std::to_string(c.differing) + " of " + std::to_string(c.pixels) +
         " pixels differ by more than " + std::to_string(t.channelTolerance) + " (worst " +
         std::to_string(c.worst) + ")\n  committed: " + want.string() +
         "\n  new:       " + fresh.string() +
         "\n  diff:      " + (diff ? diffPath.string() : std::string("(sizes differ)")) + "\n  " +
         again;
}

}  // namespace golden
