/*
 * Runs a list of per-frame callbacks, containing what they throw and limiting how often each one's
 * failures are reported; cancelled entries leave the list only after the pass.
 */
#include "engine/loop/ticks.h"

#include <algorithm>

namespace engine {

std::shared_ptr<TickList::Handle> TickList::Add(Callback callback) {
  auto handle = std::shared_ptr<Handle>(new Handle(std::move(callback)));
  entries_.push_back(handle);
  return handle;
}

void TickList::Fire(uint64_t frame, const ErrorHandler& onError) {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    auto entry = entries_[i];  // keeps it alive if the callback cancels it
    if (entry->cancelled_ || !entry->callback_) continue;
    try {
      entry->callback_(frame);
    } catch (const std::exception& e) {
      // A callback throwing every frame from 0 is reported at frame 0, counted for frames 1 to
      // 299, and reported again at 300 with 299 unreported.
      if (frame < entry->nextReportFrame_) {
        ++entry->unreported_;
        continue;
      }
      onError(e, entry->unreported_);
      entry->unreported_ = 0;
      entry->nextReportFrame_ = frame + kReportEveryFrames;
    }
  }
  std::erase_if(entries_, [](const std::shared_ptr<Handle>& e) { return e->cancelled_; });
}

}  // namespace engine
