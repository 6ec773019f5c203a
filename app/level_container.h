#pragma once
// One level description, as stored in content/Levels/*.json (field names as written there).
// The records are shared, never modified: a Level copies the lists but keeps the same records.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/game_enums.h"

namespace evac {

struct LevelContainer {
  struct RunnerObject {
    glm::vec3 position{0.0f};
    glm::quat roatation{1.0f, 0.0f, 0.0f, 0.0f};
    RunnerType type = RunnerType::man;
    StartState state = StartState::rinning;
    int32_t party = 0;
  };
  struct FinishObject {
    glm::vec3 position{0.0f};
    glm::quat roatation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct PartyTriggerObject {
    glm::vec3 position{0.0f};
    glm::quat roatation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t partyNum = 0;
  };
  struct ElevatorObject {
    glm::vec3 position{0.0f};
    glm::quat roatation{1.0f, 0.0f, 0.0f, 0.0f};
    ElevtorType type = ElevtorType::red;
    int32_t party = 0;
    int32_t index = 0;
  };
  struct BarrelObject {
    glm::vec3 position{0.0f};
    glm::quat roatation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t aimIndex = 0;
  };
  struct HelpObject {
    glm::vec3 position{0.0f};
    glm::quat roatation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct WreckingBallObject {
    glm::vec3 position{0.0f};
    glm::quat roatation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t aimIndex = 0;
  };
  struct FlyCameraObject {
    glm::vec3 position{0.0f};
    glm::quat roatation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t AimIndex = 0;
    int32_t delay = 0;  // milliseconds
  };

  template <class T>
  using List = std::vector<std::shared_ptr<const T>>;

  glm::vec3 cameraOffset{0.0f};
  float enemySpeedUp = 1.0f;
  List<RunnerObject> runners;
  std::shared_ptr<const FinishObject> finish;
  List<PartyTriggerObject> partyTriggers;
  List<ElevatorObject> elevators;
  List<BarrelObject> barrels;
  List<WreckingBallObject> wreckinBalls;
  glm::vec3 cameraStartPos{0.0f};
  List<HelpObject> helps;
  List<FlyCameraObject> cameras;
};

// What one description may hold (the README's content section lists these with the engine's).
constexpr size_t kMaxLevelRunners = 5000;
constexpr size_t kMaxLevelProps = 1000;  // in each other list: party triggers, elevators...

// Reads a description; a missing or malformed field, a list longer than its limit, a position
// beyond the world bound or a level without a civilian is an engine::ContentError naming `file`
// and the field.
LevelContainer ParseLevelContainer(const nlohmann::json& document, const std::string& file);

}  // namespace evac
