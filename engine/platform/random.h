// The one uniform random integer generator.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

// Uniform integers with both bounds included; seedable for tests and replays.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  int between(int lo, int hi);
  // Uniform in [0, 1): 0 can come up, 1 never does.
  float unit();
  // Uniform in [-1, 1).
  float signedUnit();

 private:
  std::mt19937_64 gen_;
};

}  // namespace eng
