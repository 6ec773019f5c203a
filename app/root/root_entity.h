#pragma once
// The composition root: creates every run-long channel of the game, then the content, the saved
// data, the user interface and the game, in that order, and finally fires GameOver once so that
// the game prepares the saved level.

#include <glm/glm.hpp>
#include <memory>

#include "app/cnavas_text_object.h"
#include "app/game_enums.h"
#include "app/icontent.h"
#include "app/level_rewards.h"
#include "app/player_data.h"
#include "app/prefabs_info.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "core/reactive_event.h"
#include "core/reactive_trigger.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace evac {

class GameInfoView;
class FinishTextView;
class GameEntity;
class UIEntity;
class DataModelsEntity;

class RootEntity : public BaseDisposable {
 public:
  struct ctx {
    engine::Ref<PrefabsInfo> prefabs;
    engine::Ref<GameInfoView> gameInfoView;
    engine::Ref<engine::Transform> othersParent;
    engine::Ref<engine::Transform> disposableCanvas;  // the floating texts' canvas
    engine::Ref<FinishTextView> finishTextView;       // the reward panel; may be absent
  };

  explicit RootEntity(ctx context);

 private:
  void CreateContentLoader();
  void CreateDataModelsEntity();
  void CreateUIEntity();
  void CreateGameEntity();
  // The reward panel, when the main scene has one, shows what the level paid.
  void SetUpFinishTextView();
  // What the level pays and shows, for the level and its runners.
  LevelRewards Rewards() const;
  // Every change of the state of play goes to the trace, for tools and tests outside the game.
  void TraceGameState();

  ctx _ctx;
  std::shared_ptr<GameEntity> _gameEntity;
  std::shared_ptr<UIEntity> _uIEntity;
  std::shared_ptr<DataModelsEntity> _dataModelsEntity;
  std::shared_ptr<IContent> _contentLoader;

  std::shared_ptr<ObservableValue<GameState>> _gameState;
  std::shared_ptr<ObservableValue<int>> _levelIndex;
  std::shared_ptr<ObservableValue<int>> levelCounter;
  std::shared_ptr<ReactiveTrigger> GameOver;
  std::shared_ptr<ReactiveTrigger> Finish;
  std::shared_ptr<ReactiveTrigger> _destroy;
  std::shared_ptr<ObservableValue<std::shared_ptr<const PlayerData>>> playerData;
  std::shared_ptr<ReactiveTrigger> saveGame;
  std::shared_ptr<ObservableValue<int>> shopCurrencyAmount;
  std::shared_ptr<ReactiveTrigger> onClick;
  std::shared_ptr<ObservableValue<glm::vec2>> drag;
  std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
  std::shared_ptr<ReactiveEvent<CnavasTextObject>> showCanvasText;
  std::shared_ptr<ObservableValue<int>> bonusCoinsLvl;
  std::shared_ptr<ObservableValue<float>> flyDistance;
};

}  // namespace evac
