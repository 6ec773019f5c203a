/*
 * Creates the channels once and hands the same pointers to the data, interface and game entities,
 * which communicate through them. The content loader comes before the entities that copy its
 * pointer, and GameOver fires only after the game entity has been built.
 */
#include "app/root_entity.h"

#include "app/content_loader.h"
#include "app/data_models_entity.h"
#include "engine/loop/engine.h"
#include "flow/game_entity.h"
#include "ui/ui_entity.h"

namespace evac {

RootEntity::RootEntity(ctx context)
    : _ctx(std::move(context)),
      _gameState(std::make_shared<ObservableValue<GameState>>(GameState::NONE)),
      _levelIndex(std::make_shared<ObservableValue<int>>(0)),
      levelCounter(std::make_shared<ObservableValue<int>>(0)),
      GameOver(std::make_shared<ReactiveTrigger>()),
      Finish(std::make_shared<ReactiveTrigger>()),
      _destroy(std::make_shared<ReactiveTrigger>()),
      playerData(std::make_shared<ObservableValue<std::shared_ptr<const PlayerData>>>()),
      saveGame(std::make_shared<ReactiveTrigger>()),
      shopCurrencyAmount(std::make_shared<ObservableValue<int>>(0)),
      onClick(std::make_shared<ReactiveTrigger>()),
      drag(std::make_shared<ObservableValue<glm::vec2>>(glm::vec2(0.0f))),
      aimPosition(std::make_shared<ObservableValue<glm::vec2>>(glm::vec2(0.0f))) {
  BuildOrDispose([this] {
    TraceGameState();
    CreateContentLoader();
    CreateDataModelsEntity();
    CreateUIEntity();
    CreateGameEntity();
    GameOver->Notify();
  });
}

void RootEntity::CreateContentLoader() {
  auto loader = std::make_shared<ContentLoader>(ContentLoader::ctx{_ctx.prefabs});
  AddUnsafe(std::static_pointer_cast<BaseDisposable>(loader));
  _contentLoader = loader;
}

void RootEntity::CreateDataModelsEntity() {
  // These contexts are filled by position, so the order must follow the fields' declaration. The
  // level index, level counter and currency share one type: swapping two of them would still
  // compile.
  _dataModelsEntity = AddUnsafe(std::make_shared<DataModelsEntity>(
      DataModelsEntity::ctx{playerData, _levelIndex, levelCounter, saveGame, shopCurrencyAmount}));
}

void RootEntity::CreateUIEntity() {
  // Here drag comes before aimPosition, both being vectors of the same type; the game entity's
  // context below takes aimPosition first and drag last.
  _uIEntity = AddUnsafe(std::make_shared<UIEntity>(UIEntity::ctx{
      _contentLoader, _gameState, _ctx.gameInfoView, _levelIndex, levelCounter, _destroy, drag, aimPosition,
      onClick}));
}

void RootEntity::CreateGameEntity() {
  _gameEntity = AddUnsafe(std::make_shared<GameEntity>(GameEntity::ctx{
      _contentLoader, _levelIndex, _gameState, GameOver, Finish, _destroy, _ctx.othersParent, saveGame,
      aimPosition, onClick, drag}));
}

void RootEntity::TraceGameState() {
  auto first = std::make_shared<bool>(true);
  // The callback captures only the flag, not this entity, and finds the trace through the current
  // engine when it runs.
  AddUnsafe(_gameState->Subscribe([first](GameState state) {
    if (*first) {  // the value it starts with is no change
      *first = false;
      return;
    }
    engine::Engine::Current().GetTrace().Record("state", {{"value", ToString(state)}});
  }));
}

}  // namespace evac
