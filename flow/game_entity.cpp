/*
 * Runs the cycle of levels from two triggers: GameOver and Finish both lead to PreloadLevel, the
 * one place that replaces a level. The constructor only wires things up, so no level exists until
 * one of them fires. Input, taps, the pause rule and the level logic meet through the observables
 * and triggers of the shared ctx.
 */
#include "flow/game_entity.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/level.h"
#include "engine/content/scene_manager.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"

namespace evac {

GameEntity::GameEntity(ctx context)
    : _ctx(std::move(context)), _onGameOver(_ctx.GameOver), _onFinish(_ctx.Finish) {
  CreatePlayerInput();
  AddUnsafe(_onGameOver->Subscribe([this] { RestartLevel(); }));
  AddUnsafe(_onFinish->Subscribe([this] { StartLevel(NextLevelIndex(_ctx.levelIndex->Value())); }));
  _gamePm = AddUnsafe(std::make_shared<GamePm>(GamePm::ctx{
      ._gameState = _ctx.gameState,
      ._onClick = _ctx.onClick,
      .GameOver = _ctx.GameOver,
      .Finish = _ctx.Finish,
      ._destroy = _ctx._destroy,
      .othersParent = _ctx.othersParent,
  }));
  _pauseRule = AddUnsafe(
      std::make_shared<BackgroundPauseRule>(BackgroundPauseRule::ctx{.gameState = _ctx.gameState}));
}

// Stores the index before preparing the level; a restart goes straight to PreloadLevel and leaves
// the stored setting alone.
void GameEntity::StartLevel(int levelIndex) {
  engine::Engine::Current().GetPrefs().SetInt(kLevelKey, levelIndex);
  PreloadLevel(levelIndex);
}

int GameEntity::NextLevelIndex(int levelIndex) const {
  if (levelIndex < std::numeric_limits<int>::max()) return levelIndex + 1;
  // The content cycles through the level set, so stepping back by whole passes keeps the order
  // of the levels; the index stays as high as it can.
  const int levels =
      engine::Engine::Current().GetSystem<engine::SceneManager>().SceneCountInBuild() - 1;
  if (levels <= 0) return levelIndex;
  // Summed in 64 bits because the int would overflow here. With 10 levels, 2147483647 becomes
  // 2147483647 + 1 - 10 = 2147483638.
  return static_cast<int>(int64_t{levelIndex} + 1 - levels);
}

void GameEntity::RestartLevel() { PreloadLevel(_ctx.levelIndex->Value()); }

void GameEntity::PreloadLevel(int levelIndex) {
  DestroyLevel();
  // Set before saveGame fires, so a save that reads the index gets the new one.
  _ctx.levelIndex->SetValue(levelIndex);
  _ctx.saveGame->Notify();
  const auto container = _ctx.contentLoader->GetLevelContainer(levelIndex);
  CreateGameLogic(std::make_shared<const Level>(*container));
  // Comes last, so whoever reacts to START finds the new level's logic already built.
  _ctx.gameState->SetValue(GameState::START);
}

void GameEntity::DestroyLevel() {
  engine::Engine& engine = engine::Engine::Current();
  // The names are collected first, so that no scene is unloaded while the engine's list of loaded
  // scenes is being walked.
  std::vector<std::string> levelScenes;
  for (const engine::Scene* scene : engine.LoadedScenes()) {
    if (scene->Name() != engine::kMainSceneName) levelScenes.push_back(scene->Name());
  }
  auto& scenes = engine.GetSystem<engine::SceneManager>();
  for (const std::string& name : levelScenes) scenes.UnloadScene(name);
  // On this trigger the old logic drops its level and camera, and GamePm empties othersParent.
  _ctx._destroy->Notify();
}

void GameEntity::CreatePlayerInput() {
  _gameInput = AddUnsafe(std::make_shared<GameInput>(
      GameInput::ctx{._onClick = _ctx.onClick, .drag = _ctx.drag, .gameState = _ctx.gameState}));
}

void GameEntity::CreateGameLogic(std::shared_ptr<const Level> level) {
  _gamelogic = AddUnsafe(std::make_shared<GameLogicEntity>(
      GameLogicEntity::ctx{
          .contentLoader = _ctx.contentLoader,
          .gameState = _ctx.gameState,
          .destroy = _ctx._destroy,
          .aimPosition = _ctx.aimPosition,
          .rewards = _ctx.rewards,
      },
      std::move(level)));
}

}  // namespace evac
