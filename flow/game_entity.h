#pragma once
// Moves the game from level to level: prepares a level (tears the last one down, records and
// saves the index, asks for the level's scene and description, builds its logic, sets START),
// restarts it after GameOver and goes on to the next one after Finish. Switching away from the
// window pauses a level in play.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "app/icontent.h"
#include "app/level_rewards.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "flow/background_pause_rule.h"
#include "flow/game_input.h"
#include "flow/game_logic_entity.h"
#include "flow/game_pm.h"

namespace evac {

class GameEntity : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<IContent> contentLoader;
    std::shared_ptr<ObservableValue<int>> levelIndex;
    std::shared_ptr<ObservableValue<GameState>> gameState;
    std::shared_ptr<ReactiveTrigger> GameOver;
    std::shared_ptr<ReactiveTrigger> Finish;
    std::shared_ptr<ReactiveTrigger> _destroy;
    engine::Ref<engine::Transform> othersParent;
    std::shared_ptr<ReactiveTrigger> saveGame;
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    std::shared_ptr<ReactiveTrigger> onClick;
    std::shared_ptr<ObservableValue<glm::vec2>> drag;
    LevelRewards rewards{};  // what every level pays and shows
  };

  // The stored setting written with the index of every level started after a win.
  static constexpr const char* kLevelKey = "level";

  explicit GameEntity(ctx context);

  // The logic of the level prepared last (for tools and tests).
  const std::shared_ptr<GameLogicEntity>& CurrentLogic() const { return _gamelogic; }

 private:
  void StartLevel(int levelIndex);
  // The index after `levelIndex`: one more, or, past the largest index, the next level of the
  // set one whole pass through it earlier.
  int NextLevelIndex(int levelIndex) const;
  void RestartLevel();
  void PreloadLevel(int levelIndex);
  void DestroyLevel();
  void CreatePlayerInput();
  void CreateGameLogic(std::shared_ptr<const Level> level);

  ctx _ctx;
  std::shared_ptr<GameInput> _gameInput;
  std::shared_ptr<BackgroundPauseRule> _pauseRule;
  std::shared_ptr<GamePm> _gamePm;
  std::shared_ptr<GameLogicEntity> _gamelogic;
  std::shared_ptr<IReadOnlyReactiveTrigger> _onGameOver;
  std::shared_ptr<IReadOnlyReactiveTrigger> _onFinish;
};

}  // namespace evac
