#pragma once
// The reward panel: sums a level up when it ends, with the distance the crowd got, the coins
// earned during the level, the level's bonus and their total, a level-complete banner after a
// win, and a confirm button that moves the game on as the win and loss screens' buttons do. It is
// hidden while a level waits for its first tap.

#include <cstdint>
#include <memory>
#include <string>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace evac {

class FinishTextView : public engine::Component {
 public:
  struct Ctx {
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
    std::shared_ptr<ReadOnlyObservableValue<int>> shopCurrencyAmount;  // the coin balance
    std::shared_ptr<ReadOnlyObservableValue<float>> flyDistance;  // world units, shown as metres
    std::shared_ptr<ObservableValue<int>> bonusCoinsLvl;          // cleared here when play begins
    std::shared_ptr<ReactiveTrigger> onClick;
  };

  Ctx _ctx;
  // Set in the scene.
  engine::Ref<engine::SceneObject> screen;
  engine::Ref<engine::SceneObject> lvlComplite;
  engine::Ref<engine::Text> distance;
  engine::Ref<engine::Text> coins;
  engine::Ref<engine::Text> bonus;
  engine::Ref<engine::Text> total;
  engine::Ref<engine::Button> confirmButton;
  int startTotalCoins = 0;  // the balance when play began

  void SetMain(Ctx ctx);

  // "12m" for 12.4: whole metres, rounded to the nearest.
  static std::string FormatDistance(float worldUnits);

 private:
  void ShowFinish(GameState state);
  void ShowInfo();
  void HideInfo();
};

}  // namespace evac
