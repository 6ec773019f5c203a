#pragma once
// Tells which collider pairs began to touch. A pair begins when it touches after a step and did
// not touch after the step before; within one frame a pair begins at most once, however many
// fixed steps the frame has.

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Two colliders by their world ids, the smaller first.
using ColliderPairKey = std::pair<uint64_t, uint64_t>;

inline ColliderPairKey MakePairKey(uint64_t a, uint64_t b) {
  return a < b ? ColliderPairKey{a, b} : ColliderPairKey{b, a};
}

class ContactTracker {
 public:
  void BeginFrame() { begunThisFrame_.clear(); }
  // Takes the pairs touching after one step (any order, duplicates allowed) and returns those
  // that began, sorted.
  std::vector<ColliderPairKey> Update(std::vector<ColliderPairKey> touching);
  // A collider left the world: its pairs begin afresh if it comes back touching.
  void Forget(uint64_t collider);

 private:
  std::vector<ColliderPairKey> touching_;        // sorted
  std::vector<ColliderPairKey> begunThisFrame_;  // sorted
};

}  // namespace engine
