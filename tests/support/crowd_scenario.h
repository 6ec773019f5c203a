#pragma once
// A level on the headless engine for the crowd's, the props' and the shooting's scenario tests:
// the game's templates and physics settings from the repository's content, a straight course
// whose ground bakes the navigation mesh, and a LevelPm built from a hand-made list of runners and
// props (every level has its finish and its gun).
//
//   CrowdScenario s;
//   auto& level = s.Build({{.position = {0, 0, 10}}, {.position = {0, 0, 0}, .type =
//   RunnerType::zombie}}); s.gameState->SetValue(GameState::PLAY); s.engine.RunMs(500);

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_enums.h"
#include "app/level_container.h"
#include "app/level_rewards.h"
#include "core/observable_value.h"
#include "engine/scene/ref.h"
#include "level/level_pm.h"
#include "runner/runner_view.h"
#include "tests/support/headless_engine.h"

namespace evac::test {

struct RunnerPlan {
  glm::vec3 position{0.0f};
  RunnerType type = RunnerType::man;
  StartState state = StartState::rinning;
  int party = 0;
};

// A barrel or a wrecking ball.
struct PropPlan {
  glm::vec3 position{0.0f};
  int aimIndex = 0;
};

struct LevelPlan {
  std::vector<RunnerPlan> runners;
  std::vector<PropPlan> barrels{};
  std::vector<PropPlan> wreckingBalls{};
  glm::vec3 finish{0.0f, 0.0f, 150.0f};
  float speedUp = 1.0f;
  // "OneBodyRunner" has only the zombie body: a content error for any civilian.
  std::string runnerTemplate = "Runner";
  std::vector<LevelContainer::PartyTriggerObject> partyTriggers{};
  std::vector<LevelContainer::ElevatorObject> elevators{};
  std::vector<LevelContainer::HelpObject> helps{};
  std::vector<LevelContainer::FlyCameraObject> cameras{};
};

class CrowdScenario {
 public:
  // The state the level is built in: the previous level's final one, or the first start's.
  explicit CrowdScenario(GameState initial = GameState::START);
  ~CrowdScenario();
  CrowdScenario(const CrowdScenario&) = delete;
  CrowdScenario& operator=(const CrowdScenario&) = delete;

  LevelPm& Build(const LevelPlan& plan);
  LevelPm& Level() { return *level; }

  // The runner views of the level, in the order of their records.
  std::vector<engine::Ref<RunnerView>> Runners() const;
  engine::Ref<RunnerView> Runner(size_t index) const { return Runners().at(index); }

  // Trace records of one type, in order.
  std::vector<nlohmann::ordered_json> TraceOf(const std::string& type) const;

 private:
  TempDir content_;

 public:
  HeadlessEngine engine;
  std::shared_ptr<ObservableValue<GameState>> gameState;
  std::shared_ptr<ObservableValue<glm::vec3>> lookPoint;
  std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;  // the reticle's place, for the gun
  LevelRewards rewards;  // what the level pays and shows, with fresh channels
  std::vector<nlohmann::ordered_json> trace;
  std::vector<std::string> errors;  // error lines of the engine log
  std::shared_ptr<LevelPm> level;
};

}  // namespace evac::test
