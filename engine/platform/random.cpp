// The one uniform random integer generator.
#include "engine/platform/random.h"

namespace eng {

// The mapping from the generator's 64-bit output to a range is done here rather than with a
// standard distribution, whose algorithm differs between standard libraries: a seed must give
// the same game on every build.
int Random::between(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;  // <= 2^32
  // Reject the lowest (2^64 mod span) outputs so every residue is equally likely.
  const uint64_t threshold = (0 - span) % span;
  uint64_t x = gen_();
  while (x < threshold) x = gen_();
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(x % span));
}

float Random::unit() {
  // The top 24 bits give every float step in [0, 1) with equal weight; 1 itself is never drawn.
  return static_cast<float>(gen_() >> 40) * (1.0f / 16777216.0f);
}

float Random::signedUnit() { return unit() * 2.0f - 1.0f; }

}  // namespace eng
