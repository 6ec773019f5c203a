#pragma once
// The presenter of one running level: owns the level's shared crowd state, spawns every object of
// the level description, and keeps the crowd's order, centre and lose condition current.
//
// All of the wiring happens in the constructor, in an order the level relies on: the finish
// before the runners (they take its place by value), the rescue order once every runner exists,
// the aim targets of the props before the fly cameras that read them.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "app/aim_object.h"
#include "app/game_enums.h"
#include "app/icontent.h"
#include "app/level.h"
#include "app/level_rewards.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "core/reactive_event.h"
#include "core/reactive_trigger.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "runner/crowd_lists.h"

namespace evac {

class LevelPm : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<IContent> content;
    std::shared_ptr<ObservableValue<GameState>> gameState;
    std::shared_ptr<const evac::Level> Level;
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    std::shared_ptr<ObservableValue<glm::vec3>> look_point;
    std::shared_ptr<ObservableValue<engine::Ref<engine::Transform>>> cam_target;
    LevelRewards rewards{};  // what the level pays and shows; may be left empty
  };

  using AimObjectList = std::vector<AimObject>;

  explicit LevelPm(ctx context);

  // The mean position of the survivors on the move. With none (no survivor, or only waiting
  // ones) every component is NaN: the follow camera then holds still.
  glm::vec3 CenterOfCrowd(const TouchbleList& survivors) const;

  // ---- the level's crowd state, created here and handed to the level's objects
  std::shared_ptr<TouchbleListCell> menToRescue;  // waiting civilians, in rescue order
  std::shared_ptr<TouchbleListCell> survivors;    // uncaught civilians, hindmost first
  std::shared_ptr<SceneObjectListCell> zombies;
  std::shared_ptr<ObservableValue<bool>> lookAtCrowd;
  std::shared_ptr<ObservableValue<int>> rescueManIndex;
  std::shared_ptr<ReactiveTrigger> oneRescued;
  std::shared_ptr<ReactiveTrigger> oneCatched;
  std::shared_ptr<ReactiveEvent<int>> party;
  std::shared_ptr<ObservableValue<std::shared_ptr<AimObjectList>>> flyCamerasIamObject;
  glm::vec3 finishPlace{0.0f};
  glm::vec3 startPlace{0.0f};

 private:
  // Everything the constructor does, in order.
  void Build();

  // ---- spawning
  void SpawnFinsh();
  void SpawnRunners();
  void SpawnPartyTriggers();
  void SpawnElevators();
  void SpawnBarrels();
  void SpawnWreckingBalls();
  void SpawnGun();
  void SpawnHelps();
  void FlyCameras();

  // ---- crowd tracking
  void CalcDistancesRescue();
  void CalcDistanceSurvivors();
  void ReactGameState(GameState state);
  void Go();
  void FormingCrowdCenter();

  ctx _ctx;
};

}  // namespace evac
