#pragma once
// One wrecking ball of a level: made from the wrecking-ball template at its record's place, owned
// and destroyed with the level.

#include <memory>

#include "app/level_container.h"
#include "core/base_disposable.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "shooting/aim_targets.h"

namespace evac {

class WreckingBallView;

class WreckingBallEntity : public BaseDisposable {
 public:
  struct Ctx {
    engine::Ref<engine::SceneObject> view;  // the wrecking-ball template
    std::shared_ptr<const LevelContainer::WreckingBallObject> wreckinBall;
    std::shared_ptr<AimObjectListCell> flyCamerasIamObject;
  };

  explicit WreckingBallEntity(Ctx ctx);

 protected:
  void OnDispose() override;

 private:
  Ctx _ctx;
  engine::Ref<WreckingBallView> _view;
};

}  // namespace evac
