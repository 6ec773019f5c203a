#pragma once
// What an input source reports: a finger (or the mouse, as finger 0) going down, moving or going
// up, in screen pixels with the origin at the bottom-left and y up.

#include <glm/vec2.hpp>
#include <optional>

namespace engine {

enum class PointerEventType { Down, Move, Up };

struct PointerEvent {
  PointerEventType type = PointerEventType::Move;
  // Small indices: the first finger down is 0; the mouse is always finger 0.
  int fingerId = 0;
  // Where it happened. An up without a position lifts the finger where it last was; a down
  // without one presses where the finger (or the mouse) last was.
  std::optional<glm::vec2> position;
};

}  // namespace engine
