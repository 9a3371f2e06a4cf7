// What renderers want to know of a picture's pixels, found once where it is decoded.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace eng {

// A run of pixels of one picture row, x0 <= x < x1, none of them clear for long (a clear gap of
// a few pixels stays inside a run); opaque when every one is fully opaque.
struct AlphaRun {
  int32_t x0, x1;
  bool opaque;
};

// What renderers want to know of a picture's pixels, found once where the picture is decoded
// (on the loader's thread): whether every pixel is opaque, whether all are one colour, and
// where each row's pixels are not clear: the runs of row y are runs[rowRuns[y]] up to
// runs[rowRuns[y + 1]] (left empty for a picture opaque or of one colour all over).
struct PictureFacts {
  bool opaque = false, uniform = false;
  std::vector<uint32_t> rowRuns;
  std::vector<AlphaRun> runs;
  // The facts of an RGBA32 surface.
  static PictureFacts of(const SDL_Surface* s);
};

// Whether every pixel of an RGBA32 surface is opaque, and whether all are the same (false
// for an empty one); stops looking once both are known to be false.
void findOpaqueAndUniform(const SDL_Surface* s, bool& opaque, bool& uniform);

// Finds the runs of each row of the w x h RGBA32 picture (PictureFacts).
void findAlphaRuns(const uint8_t* px, int pitch, int w, int h, std::vector<uint32_t>& rowRuns,
                   std::vector<AlphaRun>& runs);

}  // namespace eng
