#pragma once
// Ties a subscription handle to a lifetime: a scene object (the handle is disposed when the
// object is destroyed, or at once if it already was) or a DisposableBag. Views use the first for
// their subscriptions:
//
//   AddTo(gameState->Subscribe([ref](GameState s) { ref->ReactGameState(s); }), *this);
//
// Each returns the handle, so that it can still be kept; an empty handle is passed through.

#include <memory>

#include "core/disposable.h"
#include "core/disposable_bag.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace evac {

namespace detail {
void DisposeWithObject(std::shared_ptr<IDisposable> handle, engine::SceneObject& object);
}  // namespace detail

// Disposed when the scene object is destroyed.
template <class T>
std::shared_ptr<T> AddTo(std::shared_ptr<T> handle, engine::SceneObject& object) {
  if (handle) detail::DisposeWithObject(handle, object);
  return handle;
}

// Disposed when the scene object that carries `component` is destroyed.
template <class T>
std::shared_ptr<T> AddTo(std::shared_ptr<T> handle, const engine::Component& component) {
  return AddTo(std::move(handle), component.Owner());
}

template <class T>
std::shared_ptr<T> AddTo(std::shared_ptr<T> handle, DisposableBag& bag) {
  if (handle) bag.Add(handle);
  return handle;
}

}  // namespace evac
