#pragma once
// The start prompt: shown exactly while a level waits for the first tap (START).

#include <memory>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "engine/scene/component.h"

namespace evac {

class DragToShoot : public engine::Component {
 public:
  struct Ctx {
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
  };

  Ctx _ctx;

  // Called once by the HUD, while the state is still NONE.
  void SetMain(Ctx ctx);

 private:
  void ReactGameState(GameState state);
};

}  // namespace evac
