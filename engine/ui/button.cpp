/*
 * Chooses the drawn tint from the button's state, runs the press handlers, and drops held presses
 * when the button is disabled or made non-interactable.
 */
#include "engine/ui/button.h"

#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  // Otherwise a finger still down could complete its press if the button became interactable again
  // before the release.
  if (!interactable) ForgetPresses();
}

glm::vec4 Button::DisplayColor() const {
  if (!interactable_) return Color() * disabledTint_;
  if (IsPressed()) return Color() * pressedTint_;
  return Color();
}

void Button::Press() {
  if (!CanBePressed()) return;
  Engine& engine = GetEngine();
  // Copied up front because a handler may destroy the owner, and the error message below still
  // needs the name.
  const std::string name = Owner().Name();
  // A copy: a handler may add handlers, or destroy this button.
  const auto handlers = handlers_;
  for (const auto& handler : handlers) {
    try {
      handler();
    } catch (const std::exception& e) {
      engine.GetLog().Error("a press handler of " + name + " failed: " + e.what());
    }
  }
}

void Button::OnDisabled() { ForgetPresses(); }

void Button::ForgetPresses() {
  heldBy_ = 0;
  // The event system keeps its own record for each holding finger; resetting heldBy_ alone would
  // leave that record able to press on release.
  if (auto* events = GetEngine().FindSystem<EventSystem>()) events->Forget(*this);
}

}  // namespace engine
