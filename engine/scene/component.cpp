/*
 * Reaches the transform and engine through the owning object, and sends the enable and disable
 * hooks when the flag changes.
 */
#include "engine/scene/component.h"

#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const { return owner_->GetEngine(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Before OnCreate has run no hook is sent; SceneTree::Activate then calls OnEnabled if the flag
  // is still set. Testing live_ first also keeps a null owner_ from being read.
  const bool hooked = live_ && created_ && !destroying_ && owner_->ActiveInHierarchy();
  enabled_ = enabled;
  if (!hooked) return;
  Engine& engine = GetEngine();
  if (enabled) {
    engine.Guarded(*this, "OnEnabled", [&] { OnEnabled(); });
  } else {
    engine.Guarded(*this, "OnDisabled", [&] { OnDisabled(); });
  }
}

}  // namespace engine
