#pragma once
// Tells which collider pairs began to touch. A pair begins when it touches after a step and did
// not touch after the step before; within one frame a pair begins at most once, however many
// fixed steps the frame has.
//
// Each pair is looked up by its key, so a step costs as many look-ups as there are touching
// pairs; only the pairs that began are sorted, to be told in the same order every run.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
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
  void BeginFrame() { ++frame_; }
  // Takes the pairs touching after one step (any order, duplicates allowed) and returns those
  // that began, sorted. The list holds until the next call.
  const std::vector<ColliderPairKey>& Update(const std::vector<ColliderPairKey>& touching);
  // A collider left the world: its pairs begin afresh if it comes back touching.
  void Forget(uint64_t collider);

 private:
  struct PairState {
    uint64_t touchedStep = 0;  // the last step after which it touched
    uint64_t begunFrame = 0;   // the last frame in which it began
  };
  struct KeyHash {
    size_t operator()(const ColliderPairKey& key) const {
      return std::hash<uint64_t>{}(key.first * 0x9E3779B97F4A7C15ull ^ key.second);
    }
  };

  // Pairs touching after the last step, and those that began this frame.
  std::unordered_map<ColliderPairKey, PairState, KeyHash> pairs_;
  std::vector<ColliderPairKey> began_;
  uint64_t step_ = 0;
  uint64_t frame_ = 1;
};

}  // namespace engine
