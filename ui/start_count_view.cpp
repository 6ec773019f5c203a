/*
 * Runs the countdown as a coroutine started by PLAY, while any other state hides the owning
 * object. The two paths share no stop flag.
 */
#include "ui/start_count_view.h"

#include <string>

#include "app/game_sounds.h"
#include "core/lifetime.h"
#include "engine/scene/scene_object.h"

namespace evac {

void StartCountView::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  engine::Ref<StartCountView> self(this);
  AddTo(_ctx.gameState->Subscribe([self](GameState state) {
    if (self) self->ReactGameState(state);
  }),
        *this);
}

void StartCountView::ReactGameState(GameState state) {
  if (state == GameState::PLAY) {
    Count(engine::Ref<StartCountView>(this));
  } else {
    Owner().SetActive(false);
  }
}

engine::Routine StartCountView::Count(engine::Ref<StartCountView> self) {
  // Read once, as play begins; a later index change does not affect a running count.
  if (self->_ctx._levelIndex->Value() != 0) co_return;
  co_await engine::Delay(kStartDelayMs);
  // The component may be destroyed during a wait, hence a test after each one.
  if (!self) co_return;
  self->Owner().SetActive(true);
  for (int i = 3; i >= 1; --i) {
    self->_text->SetValue(std::to_string(i));
    PlaySound(sounds::kCountdown);
    co_await engine::Delay(kStepMs);
    if (!self) co_return;
  }
  self->_text->SetValue("GO!");
  PlaySound(sounds::kGo);
  co_await engine::Delay(kStepMs);
  if (!self) co_return;
  // Reached 7 s into play: 3 shows at 3 s, GO! at 6 s.
  self->Owner().SetActive(false);
}

}  // namespace evac
