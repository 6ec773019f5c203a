#pragma once
// Routines: C++20 coroutines that run on the main loop.
//
//   engine::Routine Blink(engine::Ref<Image> image) {
//     image->Show();
//     co_await engine::Delay(200);   // real milliseconds; slow motion does not stretch it
//     image->Hide();                 // throws DestroyedObjectError if the image went away
//   }
//
// A routine starts at its call and runs to its first wait; the caller goes on from there. An
// exception ends the routine and writes one error line to the log; nothing else is affected.
// Routines that are still waiting when the engine shuts down are freed without resuming.
// Never keep a raw pointer or `this` across a wait: pass Refs and dereference them after it.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler;

namespace detail {
struct RoutineState {
  bool done = false;
  bool failed = false;
  std::string error;
  std::vector<std::coroutine_handle<>> waiters;
  std::vector<std::function<void()>> callbacks;
  void Complete();
};
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    promise_type();
    ~promise_type();
    Routine get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void();
    void unhandled_exception();

    std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();
    Scheduler* scheduler = nullptr;
  };

  Routine() = default;

  bool IsCompleted() const { return !state_ || state_->done; }
  // A default-constructed routine stands for no routine at all.
  bool IsEmpty() const { return !state_; }
  bool Failed() const { return state_ && state_->failed; }
  const std::string& Error() const;
  // Runs `callback` when the routine ends (at once if it already has).
  void OnCompleted(std::function<void()> callback) const;

  // A routine can await another one; it resumes when that one ends, however it ends.
  bool await_ready() const noexcept { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<> waiter) const { state_->waiters.push_back(waiter); }
  void await_resume() const noexcept {}

 private:
  explicit Routine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::RoutineState> state_;
};

// co_await Delay(ms): resumes after `ms` real milliseconds, on the main loop. Zero or less does
// not suspend at all. Time paused in the background does not count.
class Delay {
 public:
  explicit Delay(int milliseconds) : milliseconds_(milliseconds) {}
  bool await_ready() const noexcept { return milliseconds_ <= 0; }
  void await_suspend(std::coroutine_handle<> handle) const;
  void await_resume() const noexcept {}

 private:
  int milliseconds_;
};

// co_await NextFrame(): resumes in the routine phase of the next frame that is not paused.
class NextFrame {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
