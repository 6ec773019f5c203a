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
  const bool holdsSomething = (_mainThreadDisposables && !_mainThreadDisposables->empty()) ||
                              (_sceneObjects && !_sceneObjects->empty()) ||
                              (_operations && !_operations->empty());
  if (!_isDisposed && holdsSomething) {
    std::fputs("evac: a BaseDisposable holding subscriptions or children was freed without "
               "Dispose; its subscriptions may still call into it\n",
               stderr);
    std::abort();
  }
#endif
}

void BaseDisposable::Dispose() {
  if (_isDisposed) return;
  // First, so that re-entrant calls return at once and registrations during teardown are refused.
  _isDisposed = true;

  if (_operations) {
    auto operations = std::move(_operations);
    _operations.reset();
    for (auto& operation : *operations) operation->Dispose();
  }

  if (_mainThreadDisposables) {
    auto& children = *_mainThreadDisposables;
    for (size_t i = children.size(); i-- > 0;) {
      if (i >= children.size()) continue;
      auto child = children[i];  // alive through its own Dispose
      if (child) child->Dispose();
    }
    children.clear();
  }

  try {
    OnDispose();
  } catch (const std::exception& e) {
    LogInfo("This exception can be ignored. Disposable of " + ShortTypeName(typeid(*this)) + ": " +
            e.what());
  } catch (...) {
    LogInfo("This exception can be ignored. Disposable of " + ShortTypeName(typeid(*this)) +
            ": unknown exception");
  }

  if (_sceneObjects) {
    for (const auto& object : *_sceneObjects) {
      if (object) engine::Destroy(object);
    }
  }
}

void BaseDisposable::DisposeAndForget(const std::shared_ptr<IDisposable>& child) {
  if (!child) return;
  child->Dispose();
  // During this owner's own Dispose the registry is being walked and is emptied at its end.
  if (_isDisposed || !_mainThreadDisposables) return;
  std::erase(*_mainThreadDisposables, child);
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
  if (!_sceneObjects) {
    _sceneObjects.emplace();
    _sceneObjects->reserve(1);
  }
  _sceneObjects->push_back(object);
  return object;
}

bool BaseDisposable::RefuseWhenDisposed() const {
  if (!_isDisposed) return false;
  LogInfo("disposed");
  return true;
}

void BaseDisposable::LogNullOperation() { LogInfo("can't keep null operation"); }

}  // namespace evac
