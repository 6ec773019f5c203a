/*
 * Wraps the button's work in a press handler that starts the sound before the work runs.
 */
#include "ui/button_click.h"

#include "app/game_sounds.h"
#include "engine/ui/button.h"

namespace evac {

void OnPress(engine::Button& button, std::function<void()> action) {
  button.AddPressHandler([action = std::move(action)] {
    PlaySound(sounds::kButton);
    action();
  });
}

}  // namespace evac
