#pragma once
// One fly camera of a level: places the camera's object at its record and sets it up with the
// record's aim index and delay, the game state and the level's aim targets. Disposing it destroys
// the object.

#include <memory>
#include <vector>

#include "app/aim_object.h"
#include "app/game_enums.h"
#include "app/level_container.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace evac {

class FlyCameraView;

class FlyCameraEntity : public BaseDisposable {
 public:
  struct ctx {
    engine::Ref<engine::SceneObject> view;  // the fly camera template
    std::shared_ptr<const LevelContainer::FlyCameraObject> camera;
    std::shared_ptr<ObservableValue<GameState>> gameState;
    std::shared_ptr<ObservableValue<std::shared_ptr<std::vector<AimObject>>>> flyCamerasIamObject;
  };

  explicit FlyCameraEntity(ctx context);

 protected:
  void OnDispose() override;

 private:
  engine::Ref<FlyCameraView> _view;
  ctx _ctx;
};

}  // namespace evac
