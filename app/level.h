#pragma once
// The game's working copy of one level description: new lists holding the description's own
// records, so that a change to a list never reaches the description.

#include <glm/glm.hpp>
#include <memory>

#include "app/level_container.h"

namespace evac {

struct Level {
  explicit Level(const LevelContainer& container);

  LevelContainer::List<LevelContainer::RunnerObject> runners;
  std::shared_ptr<const LevelContainer::FinishObject> finish;
  LevelContainer::List<LevelContainer::PartyTriggerObject> partyTriggers;
  float speedUp = 1.0f;
  LevelContainer::List<LevelContainer::ElevatorObject> elevators;
  glm::vec3 startCamPos{0.0f};
  LevelContainer::List<LevelContainer::HelpObject> helps;
  LevelContainer::List<LevelContainer::BarrelObject> barrels;
  LevelContainer::List<LevelContainer::WreckingBallObject> wreckinBalls;
  LevelContainer::List<LevelContainer::FlyCameraObject> cameras;
  glm::vec3 cameraOffset{0.0f};
};

}  // namespace evac
