/*
 * Maps the generator's 32-bit draws to ranges; a call takes at most one draw, so results depend on
 * the order of calls as well as on the seed.
 */
#include "engine/services/random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiplies and keeps the high half: with span 6, a draw of 2147483648 gives 3 and the largest
  // draw gives 5.
  const uint64_t draw = (static_cast<uint64_t>(generator_()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(draw));
}

float Random::Value() {
  return static_cast<float>(static_cast<double>(generator_()) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
