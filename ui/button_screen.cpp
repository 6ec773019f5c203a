/*
 * Runs one coroutine for each state change: it hides the screen, and only the one for the screen's
 * own state goes on to wait and show it.
 */
#include "ui/button_screen.h"

#include "app/game_sounds.h"
#include "core/lifetime.h"
#include "engine/scene/scene_object.h"
#include "ui/button_click.h"

namespace evac {

void ButtonScreen::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  engine::Ref<ButtonScreen> self(this);
  AddTo(_ctx.gameState->Subscribe([self](GameState state) {
    if (self) ReactGameState(self, state);
  }),
        *this);
  OnPress(*_button, [onClick = _ctx.onClick] { onClick->Notify(); });
}

engine::Routine ButtonScreen::ReactGameState(engine::Ref<ButtonScreen> self, GameState state) {
  // If FINISH takes number 5 and another change makes it 6 during the wait, the comparison below
  // fails and nothing appears.
  const uint64_t change = ++self->stateChanges_;
  self->Owner().SetActive(false);
  if (state != self->shownIn_) co_return;
  co_await engine::Delay(self->showDelayMs_);
  if (!self || self->stateChanges_ != change) co_return;
  self->Owner().SetActive(true);
  PlaySound(self->shownSound_);
}

}  // namespace evac
