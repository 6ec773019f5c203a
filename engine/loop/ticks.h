#pragma once
// Per-frame and late-frame tick lists: callbacks run once a frame in their phase, in the order
// they were added, until their handle is cancelled. Added during a tick: first run next frame.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class TickList {
 public:
  using Callback = std::function<void(uint64_t frame)>;

  class Handle {
   public:
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

   private:
    friend class TickList;
    explicit Handle(Callback callback) : callback_(std::move(callback)) {}
    Callback callback_;
    bool cancelled_ = false;
  };

  using ErrorHandler = std::function<void(const std::exception&)>;

  std::shared_ptr<Handle> Add(Callback callback);
  // A callback that throws is reported to `onError` and removed, as a failed stream ends.
  void Fire(uint64_t frame, const ErrorHandler& onError);
  size_t Size() const { return entries_.size(); }

 private:
  std::vector<std::shared_ptr<Handle>> entries_;
};

}  // namespace engine
