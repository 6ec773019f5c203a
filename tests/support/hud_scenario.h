#pragma once
// The game's user interface composed by hand, as the root composes it, but with every channel in
// the test's hands: the main scene without its entry component, the content provider, the
// user-interface entity with the HUD and its screens, and the reward panel. With a level, the
// game entity joins too and prepares the saved level, so that the state can be forced where no
// level leads yet (a win).
//
//   HudScenario s;
//   s.gameState->SetValue(GameState::GAMEOVER);
//   s.Game().Headless().RunMs(2000);
//   EXPECT_TRUE(s.Shown("HUD/GameInfo/FailScreen"));

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/cnavas_text_object.h"
#include "app/game_enums.h"
#include "app/icontent.h"
#include "core/observable_value.h"
#include "core/reactive_event.h"
#include "core/reactive_trigger.h"
#include "engine/scene/scene_object.h"
#include "tests/support/game_run.h"

namespace evac {
class GameEntity;
class UIEntity;
}  // namespace evac

namespace evac::test {

class HudScenario {
 public:
  enum class With { HudOnly, Level };

  explicit HudScenario(With with = With::HudOnly);
  ~HudScenario();
  HudScenario(const HudScenario&) = delete;
  HudScenario& operator=(const HudScenario&) = delete;

  GameRun& Game() { return *game_; }
  void RunMs(double ms) { game_->Headless().RunMs(ms); }

  // The object at a path of the main scene ("HUD/GameInfo/FailScreen").
  engine::SceneObject& Object(const std::string& path);
  bool Shown(const std::string& path) { return Object(path).ActiveInHierarchy(); }
  std::string TextOf(const std::string& path);
  // Presses the button at that path as a finger would.
  void Press(const std::string& path);

  // The reported analytics events, in order: {"name": ..., "params": {...}}.
  std::vector<nlohmann::ordered_json> Events() const;

  std::shared_ptr<ObservableValue<GameState>> gameState;
  std::shared_ptr<ObservableValue<int>> levelIndex;
  std::shared_ptr<ObservableValue<int>> levelCounter;
  std::shared_ptr<ObservableValue<glm::vec2>> drag;
  std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
  std::shared_ptr<ReactiveTrigger> onClick;
  std::shared_ptr<ReactiveTrigger> destroy;
  std::shared_ptr<ReactiveTrigger> gameOver;
  std::shared_ptr<ReactiveTrigger> finish;
  std::shared_ptr<ReactiveTrigger> saveGame;
  std::shared_ptr<ObservableValue<int>> shopCurrencyAmount;
  std::shared_ptr<ObservableValue<int>> bonusCoinsLvl;
  std::shared_ptr<ObservableValue<float>> flyDistance;
  std::shared_ptr<ReactiveEvent<CnavasTextObject>> showCanvasText;
  int clicks = 0;  // onClick notifications so far

 private:
  ContentCopy content_;
  std::unique_ptr<GameRun> game_;
  std::shared_ptr<IContent> contentLoader_;
  std::shared_ptr<UIEntity> ui_;
  std::shared_ptr<GameEntity> gameEntity_;
  std::shared_ptr<IDisposable> clickCount_;
};

}  // namespace evac::test
