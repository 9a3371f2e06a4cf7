#include "engine/core/picture_facts.h"

#include <SDL.h>

#include <cstring>

namespace eng {

// Clear gaps shorter than kGap pixels stay inside a run (blending a clear pixel changes
// nothing), and opaque stretches of at least kCopy pixels are runs of their own, to be copied.
void findAlphaRuns(const uint8_t* px, int pitch, int w, int h, std::vector<uint32_t>& rowRuns,
                   std::vector<AlphaRun>& runs) {
  constexpr int kGap = 4, kCopy = 16;
  rowRuns.assign(size_t(h) + 1, 0);
  runs.clear();
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = px + size_t(y) * size_t(pitch) + 3;
    auto alpha = [p](int x) { return p[size_t(x) * 4]; };
    int x = 0;
    while (true) {
      while (x < w && alpha(x) == 0) ++x;
      if (x >= w) break;
      int end = x + 1;
      for (int j = x + 1, clear = 0; j < w && clear < kGap; ++j) {
        if (alpha(j) != 0)
          end = j + 1, clear = 0;
        else
          ++clear;
      }
      int start = x;
      for (int q = x; q < end;) {
        if (alpha(q) != 255) {
          ++q;
          continue;
        }
        int o = q;
        while (o < end && alpha(o) == 255) ++o;
        if (o - q >= kCopy) {
          if (q > start) runs.push_back({start, q, false});
          runs.push_back({q, o, true});
          start = o;
        }
        q = o;
      }
      if (start < end) runs.push_back({start, end, false});
      x = end;
    }
    rowRuns[size_t(y) + 1] = uint32_t(runs.size());
  }
}

void findOpaqueAndUniform(const SDL_Surface* s, bool& opaque, bool& uniform) {
  opaque = uniform = s && s->w > 0 && s->h > 0;
  if (!opaque) return;
  const auto* px = static_cast<const uint8_t*>(s->pixels);
  uint32_t first, all = 0xFFFFFFFFu;
  std::memcpy(&first, px, 4);
  for (int y = 0; y < s->h && (all >> 24 == 255 || uniform); ++y) {
    const uint8_t* row = px + size_t(y) * size_t(s->pitch);
    bool same = true;
    for (int x = 0; x < s->w; ++x) {
      uint32_t w;
      std::memcpy(&w, row + size_t(x) * 4, 4);
      all &= w;
      same = same && w == first;
    }
    uniform = uniform && same;
  }
  opaque = all >> 24 == 255;
}

PictureFacts PictureFacts::of(const SDL_Surface* s) {
  PictureFacts f;
  findOpaqueAndUniform(s, f.opaque, f.uniform);
  if (s && s->w > 0 && s->h > 0 && !f.opaque && !f.uniform) {
    // Found in buffers each thread keeps and copied out at their exact size: one allocation
    // each that lives as long as the picture, and no trail of freed ones left behind by
    // growing vectors (they would keep the heap from shrinking).
    thread_local std::vector<uint32_t> rowRuns;
    thread_local std::vector<AlphaRun> runs;
    findAlphaRuns(static_cast<const uint8_t*>(s->pixels), s->pitch, s->w, s->h, rowRuns, runs);
    f.rowRuns.assign(rowRuns.begin(), rowRuns.end());
    f.runs.assign(runs.begin(), runs.end());
  }
  return f;
}

}  // namespace eng
