/*
 * Tears down a node of the lifetime tree and guards what may be registered on it. Pending
 * operations are cut off before anything else, so no coroutine awaiting one resumes into a
 * half-dismantled owner. The isDisposed_ flag ties the methods together: once it is set,
 * registrations are refused and the child list is left to the running teardown. Each registry is
 * created on first use, so it is tested before it is touched.
 */
#include "core/base_disposable.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

#include "core/info_log.h"
#include "core/routine_awaiter.h"
#include "engine/scene/scene_object.h"

namespace evac {

BaseDisposable::~BaseDisposable() {
#ifndef NDEBUG
  // Emptied registries do not count, so an owner whose children were all forgotten may be freed
  // without Dispose.
  const bool holdsSomething = (mainThreadDisposables_ && !mainThreadDisposables_->empty()) ||
                              (sceneObjects_ && !sceneObjects_->empty()) ||
                              (operations_ && !operations_->empty());
  if (!isDisposed_ && holdsSomething) {
    std::fputs(
        "evac: a BaseDisposable holding subscriptions or children was freed without "
        "Dispose; its subscriptions may still call into it\n",
        stderr);
    std::abort();
  }
#endif
}

void BaseDisposable::Dispose() {
  if (isDisposed_) return;
  // First, so that re-entrant calls return at once and registrations during teardown are refused.
  isDisposed_ = true;

  if (operations_) {
    auto operations = std::move(operations_);
    operations_.reset();
    // Disposing a wrapper also drops the completion handler that would erase it from this set.
    for (auto& operation : *operations) operation->Dispose();
  }

  if (mainThreadDisposables_) {
    auto& children = *mainThreadDisposables_;
    // The test comes before the decrement: three children give i = 2, 1, 0, and an empty list
    // never enters the loop.
    for (size_t i = children.size(); i-- > 0;) {
      if (i >= children.size()) continue;
      auto child = children[i];  // alive through its own Dispose
      if (child) child->Dispose();
    }
    children.clear();
  }

  // An exception must not escape here, or the attached objects below would stay undestroyed.
  try {
    OnDispose();
  } catch (const std::exception& e) {
    LogInfo("This exception can be ignored. Disposable of " + ShortTypeName(typeid(*this)) + ": " +
            e.what());
  } catch (...) {
    LogInfo("This exception can be ignored. Disposable of " + ShortTypeName(typeid(*this)) +
            ": unknown exception");
  }

  // Runs after OnDispose, so the derived clean-up can still reach the attached objects.
  if (sceneObjects_) {
    for (const auto& object : *sceneObjects_) {
      if (object) engine::Destroy(object);
    }
  }
}

void BaseDisposable::DisposeAndForget(const std::shared_ptr<IDisposable>& child) {
  if (!child) return;
  child->Dispose();
  // During this owner's own Dispose the registry is being walked and is emptied at its end.
  if (isDisposed_ || !mainThreadDisposables_) return;
  // Erases every entry equal to the child, so one registered twice goes completely.
  std::erase(*mainThreadDisposables_, child);
}

std::shared_ptr<IAwaiter<>> BaseDisposable::KeepOperation(const engine::Routine& task) {
  if (RefuseWhenDisposed()) return nullptr;
  if (task.IsEmpty()) {
    LogNullOperation();
    return nullptr;
  }
  auto wrapper = std::make_shared<DisposableAwaiter<>>(std::make_shared<RoutineAwaiter>(task));
  if (!wrapper->IsCompleted()) TrackOperation(wrapper);
  return wrapper;
}

engine::Ref<engine::SceneObject> BaseDisposable::AttachComponent(
    engine::Ref<engine::SceneObject> object) {
  if (RefuseWhenDisposed()) return {};
  if (!object) {
    LogInfo("can't add null object");
    return {};
  }
  if (!sceneObjects_) {
    sceneObjects_.emplace();
    sceneObjects_->reserve(1);
  }
  sceneObjects_->push_back(object);
  return object;
}

bool BaseDisposable::RefuseWhenDisposed() const {
  if (!isDisposed_) return false;
  LogInfo("disposed");
  return true;
}

void BaseDisposable::LogNullOperation() { LogInfo("can't keep null operation"); }

}  // namespace evac
