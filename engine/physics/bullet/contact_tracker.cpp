#include "engine/physics/bullet/contact_tracker.h"

#include <algorithm>

namespace engine {

std::vector<ColliderPairKey> ContactTracker::Update(std::vector<ColliderPairKey> touching) {
  std::sort(touching.begin(), touching.end());
  touching.erase(std::unique(touching.begin(), touching.end()), touching.end());

  std::vector<ColliderPairKey> fresh;
  std::set_difference(touching.begin(), touching.end(), touching_.begin(), touching_.end(),
                      std::back_inserter(fresh));
  std::vector<ColliderPairKey> began;
  std::set_difference(fresh.begin(), fresh.end(), begunThisFrame_.begin(), begunThisFrame_.end(),
                      std::back_inserter(began));

  if (!began.empty()) {
    std::vector<ColliderPairKey> merged;
    merged.reserve(begunThisFrame_.size() + began.size());
    std::merge(begunThisFrame_.begin(), begunThisFrame_.end(), began.begin(), began.end(),
               std::back_inserter(merged));
    begunThisFrame_ = std::move(merged);
  }
  touching_ = std::move(touching);
  return began;
}

void ContactTracker::Forget(uint64_t collider) {
  std::erase_if(touching_, [&](const ColliderPairKey& key) {
    return key.first == collider || key.second == collider;
  });
}

}  // namespace engine
