#pragma once
// Wraps a pending operation so that its owner can cut it off: once the wrapper is disposed, the
// continuations waiting on it are dropped and never run, so code awaiting it never resumes (an
// engine routine stuck that way is freed when the engine shuts down). Everything here runs on
// the main loop, as every operation of the engine completes there.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/awaiter.h"
#include "core/disposable.h"

namespace evac {

template <class T = void>
class DisposableAwaiter final : public IAwaiter<T>, public IDisposable {
 public:
  explicit DisposableAwaiter(std::shared_ptr<IAwaiter<T>> inner)
      : inner_(std::move(inner)), state_(std::make_shared<State>()) {
    inner_->OnCompleted([state = state_] {
      if (state->disposed) return;
      auto continuations = std::move(state->pending);
      state->pending.clear();
      for (auto& continuation : continuations) continuation();
    });
  }

  bool IsCompleted() const override { return inner_->IsCompleted(); }
  void OnCompleted(std::function<void()> continuation) override {
    if (state_->disposed || !continuation) return;
    if (inner_->IsCompleted()) {
      continuation();
    } else {
      state_->pending.push_back(std::move(continuation));
    }
  }
  T GetResult() override { return inner_->GetResult(); }

  void Dispose() override {
    if (state_->disposed) return;
    state_->disposed = true;
    state_->pending.clear();
  }
  bool IsDisposed() const { return state_->disposed; }

 protected:
  bool CanContinueNow() const override { return !state_->disposed && inner_->IsCompleted(); }

 private:
  // Shared with the completion handler on the inner operation, which may outlive the wrapper.
  struct State {
    std::vector<std::function<void()>> pending;
    bool disposed = false;
  };

  std::shared_ptr<IAwaiter<T>> inner_;
  std::shared_ptr<State> state_;
};

}  // namespace evac
