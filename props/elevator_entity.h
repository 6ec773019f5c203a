#pragma once
// One elevator of a level: places the elevator's object at its record and sets up its view with
// the record's party and the level's party event. Disposing it destroys the object.

#include <memory>

#include "app/level_container.h"
#include "core/base_disposable.h"
#include "core/reactive_event.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace evac {

class ElevatorView;

class ElevatorEntity : public BaseDisposable {
 public:
  struct ctx {
    engine::Ref<engine::SceneObject> view;  // the elevator template of the record's type and index
    std::shared_ptr<const LevelContainer::ElevatorObject> elevator;
    std::shared_ptr<ReactiveEvent<int>> party;
  };

  explicit ElevatorEntity(ctx context);

 protected:
  void OnDispose() override;

 private:
  engine::Ref<ElevatorView> _view;
  ctx _ctx;
};

}  // namespace evac
