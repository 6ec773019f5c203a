/*
 * Wires the game together by shared channels: the constructor makes each observable and trigger
 * once, and the build steps copy the same pointers into the contexts of the data, interface and
 * game entities. Those entities therefore meet through the channels and not through each other; a
 * value written by one is seen by the others that hold the same channel. The order of the steps
 * matters, because contexts are filled by copy at the moment each entity is made.
 */
#include "app/root/root_entity.h"

#include "app/content_loader.h"
#include "app/data_models_entity.h"
#include "engine/loop/engine.h"
#include "flow/game_entity.h"
#include "ui/finish_text_view.h"
#include "ui/ui_entity.h"

namespace evac {

// The channels exist before the body runs, so any step may copy them. The content loader is
// different: a step fills it in, and an entity made before that step would keep a null pointer.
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
      aimPosition(std::make_shared<ObservableValue<glm::vec2>>(glm::vec2(0.0f))),
      showCanvasText(std::make_shared<ReactiveEvent<CnavasTextObject>>()),
      bonusCoinsLvl(std::make_shared<ObservableValue<int>>(0)),
      flyDistance(std::make_shared<ObservableValue<float>>(0.0f)) {
  BuildOrDispose([this] {
    // Subscribed ahead of the other steps, so that state changes made while they build reach the
    // trace too.
    TraceGameState();
    CreateContentLoader();
    CreateDataModelsEntity();
    CreateUIEntity();
    SetUpFinishTextView();
    CreateGameEntity();
    GameOver->Notify();
  });
}

void RootEntity::CreateContentLoader() {
  auto loader = std::make_shared<ContentLoader>(ContentLoader::ctx{.prefabs = _ctx.prefabs});
  // Held twice: the disposable base ties the loader's lifetime to this entity, while the member
  // offers it as plain content.
  AddUnsafe(std::static_pointer_cast<BaseDisposable>(loader));
  _contentLoader = loader;
}

void RootEntity::CreateDataModelsEntity() {
  _dataModelsEntity = AddUnsafe(std::make_shared<DataModelsEntity>(DataModelsEntity::ctx{
      .playerData = playerData,
      ._levelIndex = _levelIndex,
      .levelCounter = levelCounter,
      .saveGame = saveGame,
      .shopCurrencyAmount = shopCurrencyAmount,
  }));
}

void RootEntity::CreateUIEntity() {
  _uIEntity = AddUnsafe(std::make_shared<UIEntity>(UIEntity::ctx{
      .contentLoader = _contentLoader,
      .gameState = _gameState,
      .gameInfoView = _ctx.gameInfoView,
      ._levelIndex = _levelIndex,
      .levelCounter = levelCounter,
      ._destroy = _destroy,
      .drag = drag,
      .aimPosition = aimPosition,
      .onClick = onClick,
      .disposableCanvas = _ctx.disposableCanvas,
      .showCanvasText = showCanvasText,
  }));
}

void RootEntity::SetUpFinishTextView() {
  if (!_ctx.finishTextView) return;
  _ctx.finishTextView->SetMain({
      .gameState = _gameState,
      .shopCurrencyAmount = shopCurrencyAmount,
      .flyDistance = flyDistance,
      .bonusCoinsLvl = bonusCoinsLvl,
      .onClick = onClick,
  });
}

// The same four channels that the reward panel reads, so amounts written during a level appear
// there without a further link. They are filled in even when the scene has no panel.
LevelRewards RootEntity::Rewards() const {
  return {
      .showCanvasText = showCanvasText,
      .shopCurrencyAmount = shopCurrencyAmount,
      .bonusCoinsLvl = bonusCoinsLvl,
      .flyDistance = flyDistance,
  };
}

void RootEntity::CreateGameEntity() {
  _gameEntity = AddUnsafe(std::make_shared<GameEntity>(GameEntity::ctx{
      .contentLoader = _contentLoader,
      .levelIndex = _levelIndex,
      .gameState = _gameState,
      .GameOver = GameOver,
      .Finish = Finish,
      ._destroy = _destroy,
      .othersParent = _ctx.othersParent,
      .saveGame = saveGame,
      .aimPosition = aimPosition,
      .onClick = onClick,
      .drag = drag,
      .rewards = Rewards(),
  }));
}

void RootEntity::TraceGameState() {
  // The flag lives on the heap because the lambda's captures are const and copies of the callback
  // must share it. The first call brings NONE and is dropped; the next value is recorded.
  auto first = std::make_shared<bool>(true);
  AddUnsafe(_gameState->Subscribe([first](GameState state) {
    if (*first) {  // the value it starts with is no change
      *first = false;
      return;
    }
    engine::Engine::Current().GetTrace().Record("state", {{"value", ToString(state)}});
  }));
}

}  // namespace evac
