#pragma once
// When switching away from the window pauses the game: while a level is being played (PLAY, and
// the jump to the helicopter that ends it). On the start, win and loss screens nothing is running
// that a player could miss, so the game is only silent there while the window is away.

#include <memory>

#include "app/game_enums.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"

namespace evac {

class BackgroundPauseRule : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
  };

  explicit BackgroundPauseRule(ctx context);

  static bool PausesIn(GameState state) {
    return state == GameState::PLAY || state == GameState::JUMPTOHELICOPTER;
  }

 private:
  ctx _ctx;
};

}  // namespace evac
