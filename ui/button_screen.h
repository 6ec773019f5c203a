#pragma once
// A state screen of the HUD with one button: the win screen and the loss screen. It is hidden at
// once on every change of the game state; when the state it belongs to is entered it waits, in
// real time, and shows itself, with its jingle, if no other change came meanwhile. Its button
// fires the shared onClick, which moves the game on. A screen is shown and hidden through its own
// scene object.

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/game_enums.h"
#include "app/game_sounds.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/async/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"

namespace evac {

class ButtonScreen : public engine::Component {
 public:
  struct Ctx {
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
    std::shared_ptr<ReactiveTrigger> onClick;
  };

  engine::Ref<engine::Button> _button;  // set in the scene
  Ctx _ctx;

  // Called once by the HUD, while the state is still NONE.
  void SetMain(Ctx ctx);

  GameState ShownIn() const { return shownIn_; }
  int ShowDelayMs() const { return showDelayMs_; }

 protected:
  ButtonScreen(GameState shownIn, int showDelayMs, std::string_view shownSound)
      : shownIn_(shownIn), showDelayMs_(showDelayMs), shownSound_(shownSound) {}

 private:
  static engine::Routine ReactGameState(engine::Ref<ButtonScreen> self, GameState state);

  GameState shownIn_;
  int showDelayMs_;
  std::string_view shownSound_;  // one of the game's sound names
  uint64_t stateChanges_ = 0;    // a delayed show is dropped once the state has moved on
};

// The win screen: 4000 ms after FINISH; its button goes on to the next level.
class ResultView : public ButtonScreen {
 public:
  static constexpr int kShowDelayMs = 4000;
  ResultView() : ButtonScreen(GameState::FINISH, kShowDelayMs, sounds::kWin) {}
};

// The loss screen: 2000 ms after GAMEOVER; its button replays the level.
class FailView : public ButtonScreen {
 public:
  static constexpr int kShowDelayMs = 2000;
  FailView() : ButtonScreen(GameState::GAMEOVER, kShowDelayMs, sounds::kLose) {}
};

}  // namespace evac
