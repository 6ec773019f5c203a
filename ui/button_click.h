#pragma once
// The game's buttons click when pressed: OnPress(button, action) adds a press handler that plays
// the click and then does the button's work.

#include <functional>

namespace engine {
class Button;
}

namespace evac {

void OnPress(engine::Button& button, std::function<void()> action);

}  // namespace evac
