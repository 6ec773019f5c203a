/*
 * Mirrors the game state in a member and chooses the reaction to a tap from it. The reaction goes
 * out as a new state or as a trigger, and the subscribers do the actual work. Separately, the
 * teardown trigger empties othersParent.
 */
#include "flow/game_pm.h"

#include <exception>
#include <vector>

#include "core/info_log.h"
#include "engine/scene/scene_object.h"

namespace evac {

GamePm::GamePm(ctx context) : _ctx(std::move(context)) {
  AddUnsafe(_ctx._gameState->Subscribe([this](GameState state) { currenGameState = state; }));
  AddUnsafe(_ctx._onClick->Subscribe([this] { GetClick(); }));
  AddUnsafe(_ctx._destroy->Subscribe([this] { ClearothersParent(); }));
}

void GamePm::GetClick() {
  // A failure here ends this tap's reaction only.
  try {
    switch (currenGameState) {
      case GameState::START:
        // LevelPm answers PLAY by setting party 0 going.
        _ctx._gameState->SetValue(GameState::PLAY);
        break;
      case GameState::FINISH:
        _ctx.Finish->Notify();
        break;
      case GameState::GAMEOVER:
        _ctx.GameOver->Notify();
        break;
      case GameState::NONE:
      case GameState::PLAY:
      case GameState::JUMPTOHELICOPTER:
        break;
    }
  } catch (const std::exception& e) {
    LogError(std::string("GamePm.GetClick failed: ") + e.what());
  }
}

void GamePm::ClearothersParent() {
  if (!_ctx.othersParent) return;
  // Collected before destroying, so the list of children is not changed while it is walked; those
  // already destroyed are left out.
  std::vector<engine::SceneObject*> children;
  for (const auto& child : _ctx.othersParent->Owner().Children()) {
    if (!child->IsDestroyed()) children.push_back(child.get());
  }
  for (engine::SceneObject* child : children) engine::Destroy(*child);
}

}  // namespace evac
