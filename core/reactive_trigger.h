#pragma once
// A signal without arguments (the level is over, save now, the player tapped). It remembers
// nothing: a subscriber hears only the notifications fired after it subscribed. The owner holds
// the ReactiveTrigger; listeners get the IReadOnlyReactiveTrigger view.

#include <functional>
#include <memory>

#include "core/disposable.h"
#include "core/object_disposed_error.h"
#include "core/subject.h"

namespace evac {

class IReadOnlyReactiveTrigger {
 public:
  virtual ~IReadOnlyReactiveTrigger() = default;
  // `action` runs for every later Notify; an empty action is accepted and never run.
  virtual std::shared_ptr<IDisposable> Subscribe(std::function<void()> action) = 0;
};

class ReactiveTrigger final : public IReadOnlyReactiveTrigger, public IDisposable {
 public:
  ReactiveTrigger() = default;

  std::shared_ptr<IDisposable> Subscribe(std::function<void()> action) override {
    ThrowIfDisposed();
    return subject_.Subscribe(std::move(action));
  }

  // Runs every current subscriber now, in subscription order.
  void Notify() {
    ThrowIfDisposed();
    subject_.Notify();
  }

  // Ends every subscription; afterwards Notify and Subscribe throw ObjectDisposedError.
  void Dispose() override { subject_.Dispose(); }

 private:
  void ThrowIfDisposed() const {
    if (subject_.IsDisposed()) throw ObjectDisposedError("the trigger was disposed");
  }

  Subject<> subject_;
};

}  // namespace evac
