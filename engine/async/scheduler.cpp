#include "engine/async/scheduler.h"

#include <algorithm>

#include "engine/services/log.h"
#include "engine/time/time.h"

namespace engine {

namespace {
// Real time is a double of seconds; a wait of exactly N frames must not miss by a rounding error.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

Scheduler::~Scheduler() { DestroyAll(); }

std::shared_ptr<Scheduler::Timer> Scheduler::After(double seconds, std::function<void()> callback) {
  auto timer = std::make_shared<Timer>();
  if (shuttingDown_) {
    timer->cancelled = true;
    return timer;
  }
  timers_.push_back({time_.unpausedRealtime + seconds, nextOrder_++, timer, std::move(callback)});
  return timer;
}

void Scheduler::NextFrame(std::coroutine_handle<> handle) {
  if (shuttingDown_) return;
  nextFrame_.push_back({time_.frameCount, handle});
}

void Scheduler::RunDue() {
  if (time_.paused) return;  // a paused game resumes nothing
  // Timers that are due, earliest first; timers added while running wait for a later frame.
  auto notDue = [&](const PendingTimer& t) {
    return !t.timer->cancelled && t.due > time_.unpausedRealtime + kTimeTolerance;
  };
  auto split = std::stable_partition(timers_.begin(), timers_.end(), notDue);
  std::vector<PendingTimer> due(std::make_move_iterator(split),
                                std::make_move_iterator(timers_.end()));
  timers_.erase(split, timers_.end());
  std::sort(due.begin(), due.end(), [](const PendingTimer& a, const PendingTimer& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& t : due) {
    if (t.timer->cancelled) continue;
    t.timer->fired = true;
    t.callback();
  }

  std::vector<PendingFrame> waiting;
  waiting.swap(nextFrame_);
  for (auto& w : waiting) {
    if (w.frame < time_.frameCount) {
      w.handle.resume();
    } else {
      nextFrame_.push_back(w);
    }
  }
}

void Scheduler::DestroyAll() {
  shuttingDown_ = true;
  timers_.clear();
  nextFrame_.clear();
  while (!frames_.empty()) {
    void* address = *frames_.begin();
    frames_.erase(frames_.begin());
    std::coroutine_handle<>::from_address(address).destroy();
  }
}

}  // namespace engine
