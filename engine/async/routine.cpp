/*
 * Connects coroutine frames to the scheduler and reports how they end. A frame is tracked from its
 * creation until its body ends; the shared RoutineState lives on for Routine handles. Both endings
 * untrack the frame first, then call Complete.
 */
#include "engine/async/routine.h"

#include <cstdio>
#include <stdexcept>

#include "engine/async/scheduler.h"
#include "engine/loop/engine.h"
#include "engine/services/log.h"

namespace engine {

namespace {
Scheduler* CurrentScheduler() {
  return Engine::HasCurrent() ? &Engine::Current().GetScheduler() : nullptr;
}

Scheduler& RequireScheduler() {
  Scheduler* scheduler = CurrentScheduler();
  // Thrown while suspending, this surfaces inside the waiting routine and ends it like any other
  // exception.
  if (!scheduler) throw std::logic_error("a routine waited while no engine is running");
  return *scheduler;
}
}  // namespace

void detail::RoutineState::Complete() {
  // Set first, so a callback registered from here on runs at once instead of joining a list that
  // was already taken. Callbacks run before waiters resume.
  done = true;
  auto resume = std::move(waiters);
  auto notify = std::move(callbacks);
  for (auto& callback : notify) callback();
  for (auto handle : resume) handle.resume();
}

Routine::promise_type::promise_type() : scheduler(CurrentScheduler()) {
  if (scheduler) {
    scheduler->TrackFrame(std::coroutine_handle<promise_type>::from_promise(*this));
  }
}

Routine::promise_type::~promise_type() {
  if (scheduler) {
    scheduler->UntrackFrame(std::coroutine_handle<promise_type>::from_promise(*this));
  }
}

Routine Routine::promise_type::get_return_object() { return Routine(state); }

void Routine::promise_type::return_void() {
  // A finished routine no longer belongs to the scheduler, even while its waiters run.
  if (scheduler) scheduler->UntrackFrame(std::coroutine_handle<promise_type>::from_promise(*this));
  auto keep = state;  // the frame goes away at final suspend; the state outlives it
  keep->Complete();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    // Rethrows the current exception to reach its message; other types keep the default text.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (scheduler) scheduler->UntrackFrame(std::coroutine_handle<promise_type>::from_promise(*this));
  auto keep = state;
  // The failure is recorded before Complete, so callbacks and waiters can already read it.
  keep->failed = true;
  keep->error = what;
  if (scheduler) {
    scheduler->GetLog().Error("routine ended by an exception: " + what);
  } else {
    std::fprintf(stderr, "routine ended by an exception: %s\n", what.c_str());
  }
  keep->Complete();
}

const std::string& Routine::Error() const {
  static const std::string none;
  return state_ ? state_->error : none;
}

void Routine::OnCompleted(std::function<void()> callback) const {
  // Also true for an empty routine, so state_ is never null in the other branch.
  if (IsCompleted()) {
    callback();
  } else {
    state_->callbacks.push_back(std::move(callback));
  }
}

void Delay::await_suspend(std::coroutine_handle<> handle) const {
  // Dividing by 1000.0 keeps fractions: 200 becomes 0.2.
  RequireScheduler().After(milliseconds_ / 1000.0, [handle] { handle.resume(); });
}

void NextFrame::await_suspend(std::coroutine_handle<> handle) const {
  RequireScheduler().NextFrame(handle);
}

}  // namespace engine
