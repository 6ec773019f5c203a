/*
 * Polls the engine's input in two places of the frame: Click in the frame update when the pointer
 * has just gone down, Drag in the late update. Drag remembers the pointer's place in _lastPos
 * between frames. Both only publish through ctx.
 */
#include "flow/game_input.h"

#include "core/ticks.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/ui/event_system.h"

namespace evac {

namespace {
engine::Input& PlayerInput() { return engine::Engine::Current().GetSystem<engine::Input>(); }
}  // namespace

GameInput::GameInput(ctx context) : _ctx(std::move(context)) {
  PlayerInput();  // polled from the first frame on
  AddUnsafe(Ticks::EveryFrame()
                .Where([](uint64_t) { return PlayerInput().PointerDown(); })
                .Subscribe([this](uint64_t) { Click(); }));
  AddUnsafe(Ticks::EveryLateFrame().Subscribe([this](uint64_t) { Drag(); }));
}

void GameInput::Click() {
  // Read once, before the loop: a state change caused by the first touch does not hold back the
  // taps of the others.
  const GameState state = _ctx.gameState->Value();
  if (state == GameState::FINISH || state == GameState::GAMEOVER) return;
  auto& events = engine::Engine::Current().GetSystem<engine::EventSystem>();
  // Copied: a tap may rebuild the level, and whatever that touches must not move this list.
  const std::vector<engine::Touch> touches = PlayerInput().Touches();
  for (const engine::Touch& touch : touches) {
    if (!events.IsPointerOverUI(touch.fingerId) || !events.SelectedObject())
      _ctx._onClick->Notify();
  }
}

void GameInput::Drag() {
  const engine::Input& input = PlayerInput();
  const glm::vec2 position = input.PointerPosition();
  // Moves the reference point to the press, so the drag does not jump from where the pointer was
  // last released.
  if (input.PointerDown()) _lastPos = glm::vec3(position, 0.0f);
  if (input.PointerHeld()) {
    // A move from x = 100 to x = 110 gives a drag of 15.
    _ctx.drag->SetValueAndForceNotify(
        {(position.x - _lastPos.x) * kDragFactor, (position.y - _lastPos.y) * kDragFactor});
    _lastPos = glm::vec3(position, 0.0f);
  } else {
    _ctx.drag->SetValueAndForceNotify({0.0f, 0.0f});
  }
}

}  // namespace evac
