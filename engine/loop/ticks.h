#pragma once
// Per-frame and late-frame tick lists: callbacks run once a frame in their phase, in the order
// they were added, until their handle is cancelled. Added during a tick: first run next frame.
// A callback that throws stays in the list (one bad frame must not stop the drag, the tap or the
// camera for good); its failures are reported, the first at once and then at most one report per
// kReportEveryFrames frames, with the count of those left unreported in between.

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
    uint64_t unreported_ = 0;  // failures since the last report
    uint64_t nextReportFrame_ = 0;
  };

  static constexpr uint64_t kReportEveryFrames = 300;

  // `unreported`: how many failures of the same callback went unreported before this one.
  using ErrorHandler = std::function<void(const std::exception&, uint64_t unreported)>;

  std::shared_ptr<Handle> Add(Callback callback);
  void Fire(uint64_t frame, const ErrorHandler& onError);
  size_t Size() const { return entries_.size(); }

 private:
  std::vector<std::shared_ptr<Handle>> entries_;
};

}  // namespace engine
