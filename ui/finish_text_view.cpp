/*
 * Fills and shows the reward panel as the game state changes. PLAY clears the bonus and notes the
 * balance; GAMEOVER and FINISH subtract that note from the current balance to find what the level
 * earned. The confirm button only notifies onClick, and the panel stays up until the state becomes
 * NONE or START.
 */
#include "ui/finish_text_view.h"

#include <algorithm>
#include <cmath>

#include "core/lifetime.h"
#include "ui/button_click.h"

namespace evac {

void FinishTextView::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  engine::Ref<FinishTextView> self(this);
  AddTo(_ctx.gameState->Subscribe([self](GameState state) {
    if (self) self->ShowFinish(state);
  }),
        *this);
  OnPress(*confirmButton, [onClick = _ctx.onClick] { onClick->Notify(); });
}

std::string FinishTextView::FormatDistance(float worldUnits) {
  // Far beyond any course: the rounding stays defined whatever the value.
  constexpr double kLongest = 1e9;
  // Clamping would let NaN through, and rounding it has no defined result.
  if (!std::isfinite(worldUnits)) return "0m";
  return std::to_string(std::llround(std::clamp(double{worldUnits}, -kLongest, kLongest))) + "m";
}

void FinishTextView::ShowFinish(GameState state) {
  switch (state) {
    case GameState::PLAY:
      _ctx.bonusCoinsLvl->SetValue(0);
      startTotalCoins = _ctx.shopCurrencyAmount->Value();
      break;
    case GameState::GAMEOVER:
      ShowInfo();
      break;
    case GameState::FINISH:
      ShowInfo();
      lvlComplite->SetActive(true);
      break;
    case GameState::NONE:
    case GameState::START:
      HideInfo();  // a new level begins
      break;
    case GameState::JUMPTOHELICOPTER:
      break;
  }
}

void FinishTextView::ShowInfo() {
  screen->SetActive(true);
  // Worked out in 64 bits: a saved balance may sit anywhere in the 32-bit range.
  const int64_t earned = int64_t{_ctx.shopCurrencyAmount->Value()} - startTotalCoins;
  const int64_t levelBonus = _ctx.bonusCoinsLvl->Value();
  distance->SetValue(FormatDistance(_ctx.flyDistance->Value()));
  // The bonus counts as already paid into the balance. From 100 at the start to 150 now with a
  // bonus of 20, coins shows 30, bonus 20 and total 50.
  coins->SetValue(std::to_string(earned - levelBonus));
  bonus->SetValue(std::to_string(levelBonus));
  total->SetValue(std::to_string(earned));
}

void FinishTextView::HideInfo() {
  screen->SetActive(false);
  lvlComplite->SetActive(false);
}

}  // namespace evac
