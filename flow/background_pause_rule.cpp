/*
 * Hands the answer of PausesIn to the engine's background pause whenever the game state notifies
 * its subscribers.
 */
#include "flow/background_pause_rule.h"

#include "engine/loop/engine.h"

namespace evac {

BackgroundPauseRule::BackgroundPauseRule(ctx context) : _ctx(std::move(context)) {
  AddUnsafe(_ctx.gameState->Subscribe([](GameState state) {
    engine::Engine::Current().GetBackgroundPause().SetPauseAllowed(PausesIn(state));
  }));
}

}  // namespace evac
