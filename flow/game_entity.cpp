#include "flow/game_entity.h"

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
  AddUnsafe(_onFinish->Subscribe([this] { StartLevel(_ctx.levelIndex->Value() + 1); }));
  _gamePm = AddUnsafe(std::make_shared<GamePm>(
      GamePm::ctx{_ctx.gameState, _ctx.onClick, _ctx.GameOver, _ctx.Finish, _ctx._destroy, _ctx.othersParent}));
}

void GameEntity::StartLevel(int levelIndex) {
  engine::Engine::Current().GetPrefs().SetInt(kLevelKey, levelIndex);
  PreloadLevel(levelIndex);
}

void GameEntity::RestartLevel() { PreloadLevel(_ctx.levelIndex->Value()); }

void GameEntity::PreloadLevel(int levelIndex) {
  DestroyLevel();
  _ctx.levelIndex->SetValue(levelIndex);
  _ctx.saveGame->Notify();
  const auto container = _ctx.contentLoader->GetLevelContainer(levelIndex);
  CreateGameLogic(std::make_shared<const Level>(*container));
  _ctx.gameState->SetValue(GameState::START);
}

void GameEntity::DestroyLevel() {
  engine::Engine& engine = engine::Engine::Current();
  std::vector<std::string> levelScenes;
  for (const engine::Scene* scene : engine.LoadedScenes()) {
    if (scene->Name() != engine::kMainSceneName) levelScenes.push_back(scene->Name());
  }
  auto& scenes = engine.GetSystem<engine::SceneManager>();
  for (const std::string& name : levelScenes) scenes.UnloadScene(name);
  _ctx._destroy->Notify();
}

void GameEntity::CreatePlayerInput() {
  _gameInput = AddUnsafe(std::make_shared<GameInput>(GameInput::ctx{_ctx.onClick, _ctx.drag, _ctx.gameState}));
}

void GameEntity::CreateGameLogic(std::shared_ptr<const Level> level) {
  _gamelogic = AddUnsafe(std::make_shared<GameLogicEntity>(
      GameLogicEntity::ctx{_ctx.contentLoader, _ctx.gameState, _ctx._destroy, _ctx.aimPosition}, std::move(level)));
}

}  // namespace evac
