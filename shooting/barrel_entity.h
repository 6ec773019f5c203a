#pragma once
// One explosive barrel of a level: made from the barrel template at its record's place, owned and
// destroyed with the level.

#include <memory>

#include "app/level_container.h"
#include "core/base_disposable.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "shooting/aim_targets.h"

namespace evac {

class BarrelView;

class BarrelEntity : public BaseDisposable {
 public:
  struct Ctx {
    engine::Ref<engine::SceneObject> view;  // the barrel template
    std::shared_ptr<const LevelContainer::BarrelObject> barrel;
    std::shared_ptr<AimObjectListCell> flyCamerasIamObject;
  };

  explicit BarrelEntity(Ctx ctx);

 protected:
  void OnDispose() override;

 private:
  engine::Ref<BarrelView> _view;
  Ctx _ctx;
};

}  // namespace evac
