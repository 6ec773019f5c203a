/*
 * Two subscriptions made in the constructor do all the work: one keeps the latest published
 * animator for anim(), the other fires the ending or game-over trigger when a matching state
 * arrives.
 */
#include "runner/runner_pm.h"

#include <utility>

namespace evac {

RunnerPm::RunnerPm(ctx context) : _ctx(std::move(context)) {
  AddUnsafe(
      _ctx._anim->Subscribe([this](const engine::Ref<engine::Animator>& a) { _animator = a; }));
  AddUnsafe(_ctx.gameState->Subscribe([this](GameState state) { ReactGameState(state); }));
}

void RunnerPm::ReactGameState(GameState state) {
  switch (state) {
    case GameState::JUMPTOHELICOPTER:
      _ctx.ending->Notify();
      break;
    case GameState::GAMEOVER:
      _ctx.gameOver->Notify();
      break;
    default:
      break;
  }
}

}  // namespace evac
