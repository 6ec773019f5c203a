#pragma once
// A button: an image that runs its press handlers when a pointer that went down on it is released
// over it, as touch-screen buttons do. Sliding off before letting go cancels the press. While a
// finger holds it, it shows a pressed tint; a button that is not interactable shows a dimmed tint
// and ignores presses.

#include <functional>
#include <vector>

#include "engine/ui/image.h"

namespace engine {

class Button : public Image {
 public:
  void AddPressHandler(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);

  glm::vec4 PressedTint() const { return pressedTint_; }
  void SetPressedTint(glm::vec4 tint) { pressedTint_ = tint; }
  glm::vec4 DisabledTint() const { return disabledTint_; }
  void SetDisabledTint(glm::vec4 tint) { disabledTint_ = tint; }

  bool IsPressed() const { return heldBy_ > 0; }
  // Interactable, enabled and active.
  bool CanBePressed() const { return interactable_ && IsActiveAndEnabled(); }

  glm::vec4 DisplayColor() const override;

  // Runs the press handlers now, as a completed press does; nothing when it cannot be pressed.
  // A handler that throws is logged and the others still run.
  void Press();

  void OnDisabled() override;

 private:
  friend class EventSystem;
  void Hold() { ++heldBy_; }
  void Release() {
    if (heldBy_ > 0) --heldBy_;
  }
  void ForgetPresses();

  std::vector<std::function<void()>> handlers_;
  bool interactable_ = true;
  int heldBy_ = 0;  // fingers holding it down
  glm::vec4 pressedTint_{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledTint_{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace engine
