/*
 * Stamps each touching pair with the number of the running step; a pair whose stamp is not the
 * step before has newly touched.
 */
#include "engine/physics/bullet/contact_tracker.h"

#include <algorithm>

namespace engine {

const std::vector<ColliderPairKey>& ContactTracker::Update(
    const std::vector<ColliderPairKey>& touching) {
  ++step_;
  began_.clear();
  for (const ColliderPairKey& key : touching) {
    auto [it, inserted] = pairs_.try_emplace(key);
    PairState& pair = it->second;
    if (pair.touchedStep == step_) continue;  // told twice this step
    // At step 1 a new entry's zero stamp would look like a touch in the step before, hence the
    // check on inserted.
    const bool touchedBefore = !inserted && pair.touchedStep + 1 == step_;
    pair.touchedStep = step_;
    if (touchedBefore || pair.begunFrame == frame_) continue;
    pair.begunFrame = frame_;
    began_.push_back(key);
  }
  // Pairs that began this frame stay even once parted, so that touching again in a later step of
  // the frame is not told twice.
  std::erase_if(pairs_, [this](const auto& entry) {
    return entry.second.touchedStep != step_ && entry.second.begunFrame != frame_;
  });
  std::sort(began_.begin(), began_.end());
  return began_;
}

void ContactTracker::Forget(uint64_t collider) {
  for (auto& [key, pair] : pairs_) {
    if (key.first == collider || key.second == collider) pair.touchedStep = 0;
  }
}

}  // namespace engine
