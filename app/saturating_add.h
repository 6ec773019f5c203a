#pragma once
// Counts that the game keeps growing (level index, level starts, coins) and that a saved record
// may already hold near the top of the 32-bit range: a + b, held inside that range.

#include <cstdint>
#include <limits>

namespace evac {

inline int SaturatingAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace evac
