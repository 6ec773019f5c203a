#pragma once
// The content provider: level descriptions by level index (cycling through the set and asking for
// the matching level scene) and the template objects every level object is made from. The getters
// never instantiate anything; the receiving entity does.

#include <memory>

#include "app/game_enums.h"
#include "app/level_container.h"
#include "core/disposable.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace evac {

class CameraView;
class CanvasTextView;

class IContent : public IDisposable {
 public:
  virtual std::shared_ptr<const LevelContainer> GetLevelContainer(int levelIndex) = 0;
  virtual engine::Ref<CameraView> GetCamera() = 0;
  virtual engine::Ref<engine::SceneObject> GetFinishObj() = 0;
  virtual engine::Ref<CanvasTextView> GetCanvasText() = 0;
  virtual engine::Ref<engine::SceneObject> GetRunner() = 0;
  virtual engine::Ref<engine::SceneObject> GetPartyTrigger() = 0;
  virtual engine::Ref<engine::SceneObject> GetElevator(ElevtorType type, int index) = 0;
  virtual engine::Ref<engine::SceneObject> GetBarrel() = 0;
  virtual engine::Ref<engine::SceneObject> GetGun() = 0;
  virtual engine::Ref<engine::SceneObject> GetHelp() = 0;
  virtual engine::Ref<engine::SceneObject> GetWreckingBall() = 0;
  virtual engine::Ref<engine::SceneObject> GetFlyCamera() = 0;
};

}  // namespace evac
