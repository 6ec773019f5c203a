/*
 * Switches the whole object on or off from the game state; the subscription holds a Ref and checks
 * it, so a destroyed prompt is not called.
 */
#include "ui/drag_to_shoot.h"

#include "core/lifetime.h"
#include "engine/scene/scene_object.h"

namespace evac {

void DragToShoot::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  engine::Ref<DragToShoot> self(this);
  AddTo(_ctx.gameState->Subscribe([self](GameState state) {
    if (self) self->ReactGameState(state);
  }),
        *this);
}

void DragToShoot::ReactGameState(GameState state) { Owner().SetActive(state == GameState::START); }

}  // namespace evac
