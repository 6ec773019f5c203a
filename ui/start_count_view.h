#pragma once
// The start countdown of the very first level: 3 s into play it shows 3, 2, 1 and "GO!", one
// second each, each with its beep, then hides itself. Every change of the state hides it at
// once, but a countdown that has begun runs to its end. At any other level index nothing is
// shown.

#include <memory>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "engine/async/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace evac {

class StartCountView : public engine::Component {
 public:
  static constexpr int kStartDelayMs = 3000;
  static constexpr int kStepMs = 1000;

  struct Ctx {
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
    std::shared_ptr<ReadOnlyObservableValue<int>> _levelIndex;
  };

  Ctx _ctx;
  engine::Ref<engine::Text> _text;  // set in the scene

  // Called once by the HUD, while the state is still NONE.
  void SetMain(Ctx ctx);

 private:
  void ReactGameState(GameState state);
  static engine::Routine Count(engine::Ref<StartCountView> self);
};

}  // namespace evac
