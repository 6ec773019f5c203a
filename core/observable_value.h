#pragma once
// A cell of shared state. Writing a value that differs from the current one (ValueEquality)
// notifies every subscriber, synchronously and in subscription order; a new subscriber is called
// at once with the current value. Channels are held by shared_ptr; the owner keeps the
// ObservableValue and hands the ReadOnlyObservableValue view to those who only listen.
//
//   auto state = std::make_shared<ObservableValue<GameState>>(GameState::NONE);
//   AddUnsafe(state->Subscribe([](GameState s) { ... }));   // runs now with NONE
//   state->SetValue(GameState::START);                       // runs again with START

#include <functional>
#include <memory>
#include <utility>

#include "core/disposable.h"
#include "core/subject.h"
#include "core/value_equality.h"

namespace evac {

template <class T>
class ReadOnlyObservableValue {
 public:
  using Action = std::function<void(const T&)>;

  virtual ~ReadOnlyObservableValue() = default;
  ReadOnlyObservableValue(const ReadOnlyObservableValue&) = delete;
  ReadOnlyObservableValue& operator=(const ReadOnlyObservableValue&) = delete;

  const T& Value() const { return value_; }

  // Calls `action` with the current value before returning, then on every notification. On a
  // disposed cell nothing is called and the handle does nothing.
  std::shared_ptr<IDisposable> Subscribe(Action action) {
    if (subject_.IsDisposed()) return subject_.Subscribe(nullptr);
    if (action) {
      const T current = value_;  // the action may write to the cell
      action(current);
    }
    return subject_.Subscribe(std::move(action));
  }

 protected:
  ReadOnlyObservableValue() = default;
  explicit ReadOnlyObservableValue(T initial) : value_(std::move(initial)) {}

  void Publish() {
    // Subscribers get the value of this write even if one of them writes again meanwhile.
    const T delivered = value_;
    subject_.Notify(delivered);
  }

  T value_{};
  Subject<T> subject_;
};

template <class T>
class ObservableValue final : public ReadOnlyObservableValue<T>, public IDisposable {
 public:
  ObservableValue() = default;
  explicit ObservableValue(T initial) : ReadOnlyObservableValue<T>(std::move(initial)) {}

  // Stores and notifies, unless `value` equals the current value.
  void SetValue(T value) {
    if (ValueEquality<T>::Equal(this->value_, value)) return;
    this->value_ = std::move(value);
    this->Publish();
  }

  // Stores and notifies every subscriber, equal or not.
  void SetValueAndForceNotify(T value) {
    this->value_ = std::move(value);
    this->Publish();
  }

  // Ends every subscription; later writes still store but notify nobody.
  void Dispose() override { this->subject_.Dispose(); }
};

}  // namespace evac
