#pragma once
// Measures and pays one level: keeps the distance at the furthest the crowd's centre has got
// from the start place toward the finish, and, when the survivors reach the helicopter, pays a
// bonus for each of them on the move, as the level's bonus and into the coin balance. Kills are
// paid by the runners themselves.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "app/level_rewards.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "runner/crowd_lists.h"

namespace evac {

class LevelRewardsPm : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ObservableValue<GameState>> gameState;
    std::shared_ptr<ReadOnlyObservableValue<glm::vec3>> crowdCentre;  // NaN with nobody on the move
    std::shared_ptr<TouchbleListCell> survivors;
    glm::vec3 startPlace{0.0f};
    glm::vec3 finishPlace{0.0f};
    LevelRewards rewards{};
  };

  explicit LevelRewardsPm(ctx context);

  // How far `point` lies from the start place along the way to the finish, between 0 and the
  // whole way.
  static float Progress(glm::vec3 start, glm::vec3 finish, glm::vec3 point);

 private:
  void Track(glm::vec3 centre);
  void ReactGameState(GameState state);
  void PaySurvivors();

  ctx _ctx;
  float furthest = 0.0f;
  bool played = false;  // a level is built while the last one's ending still stands
  bool paid = false;
};

}  // namespace evac
