#pragma once
// A pending operation that a coroutine can await: it reports whether it has completed, runs
// continuations on completion and gives its result. Awaiting works on the awaiter itself
// (co_await *op) and on a shared_ptr to one (co_await op); awaiting an empty shared_ptr (an
// operation that was refused) throws std::logic_error inside the awaiting routine, which ends it.

#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace evac {

template <class T = void>
class IAwaiter {
 public:
  virtual ~IAwaiter() = default;

  virtual bool IsCompleted() const = 0;
  // Runs `continuation` once when the operation completes; at once if it already has.
  virtual void OnCompleted(std::function<void()> continuation) = 0;
  // The result; call only once the operation has completed.
  virtual T GetResult() = 0;
  IAwaiter& GetAwaiter() { return *this; }

  bool await_ready() const { return CanContinueNow(); }
  bool await_suspend(std::coroutine_handle<> waiting) {
    // A continuation that runs inside OnCompleted means there is nothing to wait for.
    auto phase = std::make_shared<int>(kSuspending);
    OnCompleted([waiting, phase] {
      if (*phase == kSuspending) {
        *phase = kRanInline;
      } else {
        waiting.resume();
      }
    });
    if (*phase == kRanInline) return false;
    *phase = kSuspended;
    return true;
  }
  T await_resume() { return GetResult(); }

 protected:
  // Whether an awaiting coroutine may go on without suspending.
  virtual bool CanContinueNow() const { return IsCompleted(); }

 private:
  static constexpr int kSuspending = 0;
  static constexpr int kSuspended = 1;
  static constexpr int kRanInline = 2;
};

namespace detail {
template <class T>
class SharedAwait {
 public:
  explicit SharedAwait(std::shared_ptr<IAwaiter<T>> operation) : operation_(std::move(operation)) {}
  bool await_ready() const {
    if (!operation_) throw std::logic_error("awaited an operation that was not kept");
    return operation_->await_ready();
  }
  bool await_suspend(std::coroutine_handle<> waiting) { return operation_->await_suspend(waiting); }
  T await_resume() { return operation_->await_resume(); }

 private:
  std::shared_ptr<IAwaiter<T>> operation_;  // alive while the coroutine waits on it
};
}  // namespace detail

template <class T>
detail::SharedAwait<T> operator co_await(std::shared_ptr<IAwaiter<T>> operation) {
  return detail::SharedAwait<T>(std::move(operation));
}

}  // namespace evac
