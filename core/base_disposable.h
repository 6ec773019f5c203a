#pragma once
// The base of every entity and presenter: a node of the lifetime tree. A parent registers each
// child and subscription handle it creates with AddUnsafe; Dispose then tears the subtree down,
// newest registration first, before the parent's own OnDispose.
//
//   class LevelEntity : public BaseDisposable {
//    public:
//     explicit LevelEntity(Ctx ctx) : _ctx(std::move(ctx)) {
//       _pm = AddUnsafe(std::make_shared<LevelPm>(...));
//       AddUnsafe(_ctx.gameState->Subscribe([this](GameState s) { ... }));
//     }
//    protected:
//     void OnDispose() override { BaseDisposable::OnDispose(); /* destroy the view */ }
//   };
//
// Besides children it keeps pending operations (KeepOperation: an awaiting coroutine never
// resumes once the owner is disposed) and engine objects (AttachComponent: destroyed on Dispose).
// Refusals never throw: they write one information line to the log and return nothing.

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/awaiter.h"
#include "core/disposable.h"
#include "core/disposable_awaiter.h"
#include "engine/async/routine.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace evac {

class BaseDisposable : public IDisposable {
 public:
  BaseDisposable(const BaseDisposable&) = delete;
  BaseDisposable& operator=(const BaseDisposable&) = delete;
  // A debug build aborts, with a message, when one that holds registrations is freed before
  // Dispose ran: its subscriptions may capture `this` and would call into freed memory.
  ~BaseDisposable() override;

  // 1. returns at once if already disposed; 2. marks the object disposed; 3. disposes the kept
  // operations; 4. disposes the children, last registered first; 5. OnDispose (an exception is
  // logged and swallowed); 6. destroys the attached objects that still exist.
  void Dispose() final;

 protected:
  BaseDisposable() = default;

  // Clean-up of the derived class; every child is disposed already.
  virtual void OnDispose() {}

  bool IsDisposed() const { return isDisposed_; }

  // Registers a child or subscription handle and returns it. An empty one returns nullptr
  // silently; on a disposed owner it logs "disposed", returns nullptr and leaves it undisposed.
  template <class T>
  requires std::derived_from<T, IDisposable> std::shared_ptr<T> AddUnsafe(
      std::shared_ptr<T> child) {
    if (RefuseWhenDisposed()) return nullptr;
    if (!child) return nullptr;
    if (!mainThreadDisposables_) {
      mainThreadDisposables_.emplace();
      mainThreadDisposables_->reserve(1);
    }
    mainThreadDisposables_->push_back(child);
    return child;
  }

  // Disposes a registered child and drops it from the registry, so that a subtree torn down
  // before its owner (a level at a restart) is freed now, not when the owner goes.
  void DisposeAndForget(const std::shared_ptr<IDisposable>& child);

  // Runs a constructor's building steps. When one throws, what was built so far is disposed, so
  // that no subscription of the half-made object outlives it, and the error goes on to the caller.
  template <class Steps>
  void BuildOrDispose(Steps&& steps) {
    try {
      std::forward<Steps>(steps)();
    } catch (...) {
      Dispose();
      throw;
    }
  }

  // Keeps a pending operation only as long as this owner: the result, when not completed yet,
  // is a wrapper that is disposed with the owner. A completed one comes back unchanged and is not
  // tracked. Refused (nullptr) on a disposed owner or for an empty operation.
  template <class T>
  std::shared_ptr<IAwaiter<T>> KeepOperation(std::shared_ptr<IAwaiter<T>> awaiter) {
    if (RefuseWhenDisposed()) return nullptr;
    if (!awaiter) {
      LogNullOperation();
      return nullptr;
    }
    if (awaiter->IsCompleted()) return awaiter;
    auto wrapper = std::make_shared<DisposableAwaiter<T>>(std::move(awaiter));
    TrackOperation(wrapper);
    return wrapper;
  }

  // The same for a shared_ptr to a concrete awaiter class.
  template <class A, class R = decltype(std::declval<A&>().GetResult())>
  requires std::derived_from<A, IAwaiter<R>> std::shared_ptr<IAwaiter<R>> KeepOperation(
      std::shared_ptr<A> awaiter) {
    return KeepOperation(std::shared_ptr<IAwaiter<R>>(std::move(awaiter)));
  }

  // The same over an engine routine; an empty (default-constructed) routine is refused. The
  // result is always a wrapper, tracked while the routine runs.
  std::shared_ptr<IAwaiter<>> KeepOperation(const engine::Routine& task);

  // Attaches an engine object that is destroyed when this owner is disposed (unless it is gone
  // by then). Refused (empty Ref) on a disposed owner, or for an empty or destroyed object.
  engine::Ref<engine::SceneObject> AttachComponent(engine::Ref<engine::SceneObject> object);

  // How many kept operations are still pending.
  size_t PendingOperationCount() const { return operations_ ? operations_->size() : 0; }

 private:
  using OperationSet = std::vector<std::shared_ptr<IDisposable>>;  // in order of tracking

  bool RefuseWhenDisposed() const;
  static void LogNullOperation();

  // Tracks `wrapper` until its operation completes.
  template <class T>
  void TrackOperation(const std::shared_ptr<DisposableAwaiter<T>>& wrapper) {
    if (!operations_) operations_ = std::make_shared<OperationSet>();
    operations_->push_back(wrapper);
    std::weak_ptr<OperationSet> set = operations_;  // gone once the owner is disposed
    const IDisposable* key = wrapper.get();
    wrapper->OnCompleted([set, key] {
      if (auto operations = set.lock()) {
        std::erase_if(*operations, [key](const auto& op) { return op.get() == key; });
      }
    });
  }

  bool isDisposed_ = false;
  std::optional<std::vector<std::shared_ptr<IDisposable>>> mainThreadDisposables_;
  std::optional<std::vector<engine::Ref<engine::SceneObject>>> sceneObjects_;
  std::shared_ptr<OperationSet> operations_;
};

}  // namespace evac
