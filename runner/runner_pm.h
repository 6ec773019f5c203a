#pragma once
// The presenter of one runner: turns the game state into the runner's two end-of-level triggers.

#include <memory>

#include "app/game_enums.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
}

namespace evac {

class RunnerPm : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ObservableValue<GameState>> gameState;
    std::shared_ptr<ReadOnlyObservableValue<engine::Ref<engine::Animator>>> _anim;
    std::shared_ptr<ReactiveTrigger> ending;
    std::shared_ptr<ReactiveTrigger> gameOver;
  };

  explicit RunnerPm(ctx context);

  // The controller of the runner's active body, as its view last published it.
  const engine::Ref<engine::Animator>& anim() const { return _animator; }

  // JUMPTOHELICOPTER sends the runner off, GAMEOVER stops a zombie; other states do nothing.
  void ReactGameState(GameState state);

 private:
  ctx _ctx;
  engine::Ref<engine::Animator> _animator;
};

}  // namespace evac
