#include "core/lifetime.h"

namespace evac {

void detail::DisposeWithObject(std::shared_ptr<IDisposable> handle, engine::SceneObject& object) {
  // Runs at once when the object is already destroyed.
  object.AddDestroyListener([handle = std::move(handle)] { handle->Dispose(); });
}

}  // namespace evac
