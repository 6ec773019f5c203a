#pragma once
// The shared random source. Seeded once per run, so a headless run repeats exactly.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : generator_(seed) {}
  void Seed(uint32_t seed) { generator_.seed(seed); }

  // A whole number from minInclusive up to but excluding maxExclusive (minInclusive if empty).
  int Range(int minInclusive, int maxExclusive);
  // A float from minInclusive to maxInclusive, both ends included.
  float Range(float minInclusive, float maxInclusive);
  // A float from 0 to 1, both included.
  float Value();

 private:
  std::mt19937 generator_;
};

}  // namespace engine
