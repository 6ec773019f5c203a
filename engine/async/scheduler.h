#pragma once
// Runs the continuations of waiting routines on the main loop: one-shot timers in real time and
// next-frame waits. Also keeps every suspended routine frame, so that shut-down frees them.
// Real time here leaves out the time the game spent paused in the background, and a paused
// frame runs nothing: a wait that began before a pause ends as long after its start, in
// unpaused time, as it would have without the pause.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace engine {

class Log;
struct Time;

class Scheduler {
 public:
  Scheduler(Log& log, const Time& time) : log_(log), time_(time) {}
  ~Scheduler();

  // A one-shot timer: `callback` runs in the first frame whose unpaused real time reaches
  // now + seconds.
  // Cancelling the returned timer before then drops the call.
  class Timer {
   public:
    void Cancel() { cancelled = true; }
    bool cancelled = false;
    bool fired = false;
  };
  std::shared_ptr<Timer> After(double seconds, std::function<void()> callback);

  // Resumes `handle` in the routine phase of a later frame than the current one.
  void NextFrame(std::coroutine_handle<> handle);

  // The routine phase of a frame: runs due timers, then next-frame waits, in order of request.
  // Nothing while the frame is paused.
  void RunDue();

  // Routine frames register themselves while alive; DestroyAll frees the suspended ones.
  void TrackFrame(std::coroutine_handle<> handle) { frames_.insert(handle.address()); }
  void UntrackFrame(std::coroutine_handle<> handle) { frames_.erase(handle.address()); }
  void DestroyAll();
  size_t SuspendedCount() const { return frames_.size(); }

  Log& GetLog() { return log_; }
  const Time& GetTime() const { return time_; }

 private:
  struct PendingTimer {
    double due;
    uint64_t order;
    std::shared_ptr<Timer> timer;
    std::function<void()> callback;
  };
  struct PendingFrame {
    uint64_t frame;
    std::coroutine_handle<> handle;
  };

  Log& log_;
  const Time& time_;
  uint64_t nextOrder_ = 0;
  std::vector<PendingTimer> timers_;
  std::vector<PendingFrame> nextFrame_;
  std::set<void*> frames_;
  bool shuttingDown_ = false;
};

}  // namespace engine
