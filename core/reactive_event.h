#pragma once
// A happening with one to four arguments (party 3 starts, show this floating text). The event
// keeps its latest arguments: Subscribe delivers them at once, SubscribeWithSkip only later
// notifications, SubscribeOnceWithSkip only the next one. Notify always delivers, also when the
// arguments equal the previous ones.
//
//   auto party = std::make_shared<ReactiveEvent<int>>();
//   AddUnsafe(party->SubscribeWithSkip([](int n) { ... }));
//   party->Notify(0);

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/disposable.h"
#include "core/observable_value.h"

namespace evac {

template <class... Args>
class IReadOnlyReactiveEvent {
  static_assert(sizeof...(Args) >= 1 && sizeof...(Args) <= 4, "an event has one to four arguments");

 public:
  using Action = std::function<void(const Args&...)>;

  virtual ~IReadOnlyReactiveEvent() = default;
  virtual std::shared_ptr<IDisposable> Subscribe(Action action) = 0;
  virtual std::shared_ptr<IDisposable> SubscribeWithSkip(Action action) = 0;
  virtual std::shared_ptr<IDisposable> SubscribeOnceWithSkip(Action action) = 0;
};

namespace detail {
// The stored arguments of the two- to four-argument events, as ReactiveEvent<...>::Entry.
template <class... Args>
struct EventEntry;

template <class A1, class A2>
struct EventEntry<A1, A2> {
  A1 arg1{};
  A2 arg2{};
  auto Tie() const { return std::tie(arg1, arg2); }
  bool operator==(const EventEntry&) const = default;
};

template <class A1, class A2, class A3>
struct EventEntry<A1, A2, A3> {
  A1 arg1{};
  A2 arg2{};
  A3 arg3{};
  auto Tie() const { return std::tie(arg1, arg2, arg3); }
  bool operator==(const EventEntry&) const = default;
};

template <class A1, class A2, class A3, class A4>
struct EventEntry<A1, A2, A3, A4> {
  A1 arg1{};
  A2 arg2{};
  A3 arg3{};
  A4 arg4{};
  auto Tie() const { return std::tie(arg1, arg2, arg3, arg4); }
  bool operator==(const EventEntry&) const = default;
};

template <class... Args>
struct EventStorage {
  using Type = EventEntry<Args...>;
  static Type Make(const Args&... args) { return Type{args...}; }
  template <class F>
  static void Deliver(const F& action, const Type& entry) {
    std::apply(action, entry.Tie());
  }
};

template <class A>
struct EventStorage<A> {
  using Type = A;
  static Type Make(const A& arg) { return Type(arg); }
  template <class F>
  static void Deliver(const F& action, const Type& arg) {
    action(arg);
  }
};
}  // namespace detail

template <class... Args>
class ReactiveEvent final : public IReadOnlyReactiveEvent<Args...>, public IDisposable {
  using Storage = detail::EventStorage<Args...>;
  using Stored = typename Storage::Type;

 public:
  using Action = typename IReadOnlyReactiveEvent<Args...>::Action;
  // The record that holds the latest arguments (two to four arguments only).
  using Entry = detail::EventEntry<Args...>;

  // The latest arguments start as the types' defaults (0, false, empty).
  ReactiveEvent() = default;
  explicit ReactiveEvent(const Args&... initial) : property_(Storage::Make(initial...)) {}

  // Stores the arguments as the latest and runs every subscriber with them, always.
  void Notify(const Args&... args) { property_.SetValueAndForceNotify(Storage::Make(args...)); }

  // Runs `action` at once with the latest arguments, then for every later Notify.
  std::shared_ptr<IDisposable> Subscribe(Action action) override {
    return property_.Subscribe(Unpacking(std::move(action)));
  }

  // Runs `action` for every later Notify only.
  std::shared_ptr<IDisposable> SubscribeWithSkip(Action action) override {
    auto skipping = std::make_shared<bool>(true);
    return property_.Subscribe(
        [skipping, unpack = Unpacking(std::move(action))](const Stored& value) {
          if (*skipping) {
            *skipping = false;  // the delivery at subscription time
            return;
          }
          unpack(value);
        });
  }

  // Runs `action` for the next Notify only; the subscription then ends by itself.
  std::shared_ptr<IDisposable> SubscribeOnceWithSkip(Action action) override {
    auto self = std::make_shared<std::shared_ptr<IDisposable>>();
    auto once = std::make_shared<Action>(std::move(action));
    auto handle = SubscribeWithSkip([self, once](const Args&... args) {
      auto act = std::move(*once);
      *once = nullptr;
      if (*self) (*self)->Dispose();
      if (act) act(args...);
    });
    *self = handle;
    return handle;
  }

  // Ends every subscription; later Notify calls reach nobody and later subscribers are not run.
  void Dispose() override { property_.Dispose(); }

 private:
  static std::function<void(const Stored&)> Unpacking(Action action) {
    if (!action) return nullptr;
    return [action = std::move(action)](const Stored& value) { Storage::Deliver(action, value); };
  }

  ObservableValue<Stored> property_;
};

}  // namespace evac
