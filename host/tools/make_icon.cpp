// Draws the 256 x 256 application icon (a paw on a round biscuit-coloured badge) into a PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Exits with 2 on wrong usage and 1 when the surface or the file cannot be made.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUT.png\n");
    return 2;
  }
  const int n = 256;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return 1;
  struct Blob {
    float x, y, r;
  };
  // Centres and radii are fractions of the icon's width: the pad first, then four toes.
  const Blob paw[] = {{0.5f, 0.62f, 0.17f},
                      {0.29f, 0.4f, 0.08f},
                      {0.42f, 0.28f, 0.08f},
                      {0.58f, 0.28f, 0.08f},
                      {0.71f, 0.4f, 0.08f}};
  // Coverage of a pixel at distance d from a disc's centre: 1 well inside, 0 outside, 0.5 exactly
  // on the edge, which smooths the outline over one pixel.
  auto cover = [](float d, float r) { return std::clamp(r - d + 0.5f, 0.0f, 1.0f); };
  for (int y = 0; y < n; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < n; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      float badge = cover(std::hypot(px - n / 2.0f, py - n / 2.0f), n * 0.47f);
      // What the smaller disc leaves of the badge: the rim from about 110 to 120 pixels.
      float ring = badge * (1 - cover(std::hypot(px - n / 2.0f, py - n / 2.0f), n * 0.43f));
      // The largest coverage counts, so overlapping blobs would not add up beyond 1.
      float p = 0;
      for (const Blob& b : paw)
        p = std::max(p, cover(std::hypot(px - b.x * n, py - b.y * n), b.r * n));
      // Biscuit gold badge, darker rim, brown paw.
      float r = 236 - 40 * ring, g = 184 - 50 * ring, bl = 96 - 40 * ring;
      r = r * (1 - p) + 110 * p;
      g = g * (1 - p) + 62 * p;
      bl = bl * (1 - p) + 36 * p;
      row[x * 4 + 0] = Uint8(r);
      row[x * 4 + 1] = Uint8(g);
      row[x * 4 + 2] = Uint8(bl);
      // Only alpha carries the badge's edge; the colours are not multiplied by it, as PNG expects.
      row[x * 4 + 3] = Uint8(255 * badge);
    }
  }
  int rc = IMG_SavePNG(s, argv[1]);
  SDL_FreeSurface(s);
  if (rc != 0) {
    std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  return 0;
}
