#include "host/finger_marker.h"

#include <cmath>
#include <vector>

namespace host {

namespace {
constexpr int kSegments = 32;

// A disc (inner 0: a fan around the centre) or a ring between radii inner and outer (a strip
// of quads); no degenerate triangles, which SDL's software renderer may drop whole runs over.
void fill(SDL_Renderer* r, float x, float y, float inner, float outer, SDL_Color c) {
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  auto corner = [&](float radius, int i) {
    float a = 2 * float(M_PI) * float(i % kSegments) / kSegments;
    v.push_back({{x + radius * std::cos(a), y + radius * std::sin(a)}, c, {0, 0}});
  };
  if (inner <= 0) {
    v.push_back({{x, y}, c, {0, 0}});
    for (int i = 0; i < kSegments; ++i) corner(outer, i);
    for (int i = 0; i < kSegments; ++i) {
      int tri[3] = {0, 1 + i, 1 + (i + 1) % kSegments};
      idx.insert(idx.end(), tri, tri + 3);
    }
  } else {
    for (int i = 0; i < kSegments; ++i) {
      corner(inner, i);
      corner(outer, i);
    }
    for (int i = 0; i < kSegments; ++i) {
      int a = 2 * i, b = 2 * ((i + 1) % kSegments);
      int quad[6] = {a, a + 1, b + 1, a, b + 1, b};
      idx.insert(idx.end(), quad, quad + 6);
    }
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}
}  // namespace

void drawFingerMarker(SDL_Renderer* r, float x, float y, float radius) {
  if (!r || radius <= 0) return;
  fill(r, x, y, 0, radius * 0.8f, SDL_Color{255, 255, 255, 120});
  fill(r, x, y, radius * 0.8f, radius, SDL_Color{40, 34, 60, 170});
}

}  // namespace host
