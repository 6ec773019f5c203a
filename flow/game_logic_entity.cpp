/*
 * Creates look_point and cam_target itself and gives the same two objects to the level and to the
 * camera, which is how they work together without knowing each other. The destroy trigger then
 * takes down the level first and the camera after it.
 */
#include "flow/game_logic_entity.h"

namespace evac {

GameLogicEntity::GameLogicEntity(ctx context, std::shared_ptr<const Level> level)
    : look_point(std::make_shared<ObservableValue<glm::vec3>>(glm::vec3(0.0f))),
      cam_target(std::make_shared<ObservableValue<engine::Ref<engine::Transform>>>()),
      _ctx(std::move(context)) {
  // If the level or the camera throws while being built, the parts already added are disposed.
  BuildOrDispose([&] {
    AddUnsafe(_ctx.destroy->Subscribe([this] { DestroyEverything(); }));
    CreateLevelEntity(level);
    CreateCameraEntity(*level);
  });
}

void GameLogicEntity::CreateLevelEntity(const std::shared_ptr<const Level>& level) {
  _levelEntity = AddUnsafe(std::make_shared<LevelEntity>(LevelEntity::ctx{
      .content = _ctx.contentLoader,
      .Level = level,
      .gameState = _ctx.gameState,
      .aimPosition = _ctx.aimPosition,
      .look_point = look_point,
      .cam_target = cam_target,
      .rewards = _ctx.rewards,
  }));
}

void GameLogicEntity::CreateCameraEntity(const Level& level) {
  _cameraEntity = AddUnsafe(std::make_shared<CameraEntity>(CameraEntity::ctx{
      .gameState = _ctx.gameState,
      .view = _ctx.contentLoader->GetCamera(),
      .look_point = look_point,
      .start_position = level.startCamPos,
      .cam_target = cam_target,
      ._offset = level.cameraOffset,
  }));
}

void GameLogicEntity::DestroyEverything() {
  DestroyLevelEntity();
  DestroyCameraEntity();
}

void GameLogicEntity::DestroyLevelEntity() {
  // The subscription outlives the level, so later teardowns reach this entity again and must find
  // nothing to do.
  if (!_levelEntity) return;
  DisposeAndForget(_levelEntity);
  // From here on HasLevel returns false.
  _levelEntity.reset();
}

void GameLogicEntity::DestroyCameraEntity() {
  if (!_cameraEntity) return;
  DisposeAndForget(_cameraEntity);
  _cameraEntity.reset();
}

}  // namespace evac
