#pragma once
// Turns pointer and touch input into the game's tap trigger and drag vector.
//
// A tap: every touch present in a frame in which the primary pointer went down fires onClick
// once, unless the game is in FINISH or GAMEOVER (their screens' buttons take over) or the touch
// lands on the user interface while a user-interface element is selected.
// The drag: every late frame, the primary pointer's movement since the previous frame times 1.5,
// (0, 0) in the frame it went down and whenever it is not held, always notified.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"

namespace evac {

class GameInput : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ReactiveTrigger> _onClick;
    std::shared_ptr<ObservableValue<glm::vec2>> drag;
    std::shared_ptr<ObservableValue<GameState>> gameState;
  };

  static constexpr float kDragFactor = 1.5f;

  explicit GameInput(ctx context);

 private:
  void Click();
  void Drag();

  ctx _ctx;
  glm::vec3 _lastPos{0.0f};
};

}  // namespace evac
