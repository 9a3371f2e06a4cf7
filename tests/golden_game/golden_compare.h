// Comparing a picture with a committed golden picture within a tolerance, and the halving used
// to keep the committed pictures small.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace golden {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// How close two pictures must be: a pixel differs when any channel is off by more than
// channelTolerance; at most maxDifferingFraction of the pixels may differ.
struct Tolerance {
  int channelTolerance = 24;
  double maxDifferingFraction = 0.002;
};

// The outcome of one comparison.
struct Comparison {
  bool sameSize = false;
  long differing = 0;  // pixels off by more than the tolerance
  long pixels = 0;
  int worst = 0;  // the largest channel difference seen
  bool passes(const Tolerance& t) const {
    return sameSize && double(differing) <= t.maxDifferingFraction * double(pixels);
  }
};

// Compares two RGBA32 surfaces. With diff non-null and the sizes equal, *diff becomes a new
// picture of the differences: black where equal, brighter where further apart, red where a
// pixel is past the tolerance (the caller frees it).
Comparison compare(SDL_Surface* got, SDL_Surface* want, const Tolerance& t,
                   SDL_Surface** diff = nullptr);

// A new RGBA32 surface of half the width and height, each pixel the mean of a 2 x 2 block.
SDL_Surface* halve(SDL_Surface* s);

// Loads a PNG as RGBA32; null when it cannot be read.
SDL_Surface* loadRgba(const std::string& path);

// Whether BISCUIT_UPDATE_GOLDEN=1 asks for the committed pictures to be written anew.
bool updating();

// Compares got with the committed picture dir/name.png. Returns "" when it matches (or, when
// updating, once it has been written there); otherwise writes name.new.png and name.diff.png
// into outDir and returns what differs, with their paths.
std::string matchGolden(SDL_Surface* got, const std::string& dir, const std::string& outDir,
                        const std::string& name, const Tolerance& t);

}  // namespace golden
