/*
 * Holds a level and its camera, both filled in by the constructor and emptied when ctx.destroy
 * fires. The accessors let a caller see which of the two stages it is in. The two observables are
 * kept apart from the parts that use them, so they remain readable after the teardown.
 */
#pragma once
// The composition of one prepared level: its level logic, then its follow camera. Both go at the
// next teardown; this entity itself stays, empty, until the game goes.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "app/icontent.h"
#include "app/level.h"
#include "app/level_rewards.h"
#include "camera/camera_entity.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "flow/level_entity.h"

namespace evac {

class GameLogicEntity : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<IContent> contentLoader;
    std::shared_ptr<ObservableValue<GameState>> gameState;
    std::shared_ptr<IReadOnlyReactiveTrigger> destroy;  // the teardown
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    LevelRewards rewards{};
  };

  // The level entity keeps a share of the description, while the camera only takes its start
  // position and offset.
  GameLogicEntity(ctx context, std::shared_ptr<const Level> level);

  bool HasLevel() const { return _levelEntity != nullptr; }
  // Null after the teardown, so ask HasLevel before using it.
  const std::shared_ptr<LevelEntity>& CurrentLevel() const { return _levelEntity; }
  bool HasCamera() const { return _cameraEntity != nullptr; }
  const std::shared_ptr<ObservableValue<glm::vec3>>& LookPoint() const { return look_point; }
  const std::shared_ptr<ObservableValue<engine::Ref<engine::Transform>>>& CamTarget() const {
    return cam_target;
  }

 private:
  void CreateLevelEntity(const std::shared_ptr<const Level>& level);
  void CreateCameraEntity(const Level& level);
  void DestroyEverything();
  void DestroyLevelEntity();
  void DestroyCameraEntity();

  std::shared_ptr<LevelEntity> _levelEntity;
  std::shared_ptr<CameraEntity> _cameraEntity;
  // Starts at the origin; the level presenter then writes the centre of the crowd to it.
  std::shared_ptr<ObservableValue<glm::vec3>> look_point;
  // Passed through the level to its finish as well as to the camera.
  std::shared_ptr<ObservableValue<engine::Ref<engine::Transform>>> cam_target;
  ctx _ctx;
};

}  // namespace evac
