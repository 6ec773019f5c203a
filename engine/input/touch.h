#pragma once
// One finger on the screen, as the game sees it during a frame.

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase {
  Began,       // went down this frame
  Moved,       // held, and moved this frame
  Stationary,  // held, and did not move this frame
  Ended,       // went up this frame; the touch is gone next frame
};

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // pixels, origin bottom-left, y up
  glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
