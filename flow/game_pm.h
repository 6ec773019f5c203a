#pragma once
// Turns the player's taps into state changes by the state of play, and empties the main scene's
// container of loose objects at every level teardown.

#include <memory>

#include "app/game_enums.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace evac {

class GamePm : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ObservableValue<GameState>> _gameState;
    std::shared_ptr<IReadOnlyReactiveTrigger> _onClick;
    std::shared_ptr<ReactiveTrigger> GameOver;
    std::shared_ptr<ReactiveTrigger> Finish;
    std::shared_ptr<ReactiveTrigger> _destroy;
    engine::Ref<engine::Transform> othersParent;
  };

  explicit GamePm(ctx context);

 private:
  // START: play; FINISH: the next level; GAMEOVER: the same level again; otherwise nothing.
  void GetClick();
  void ClearothersParent();

  ctx _ctx;
  GameState currenGameState = GameState::NONE;
};

}  // namespace evac
