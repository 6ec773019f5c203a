#pragma once
// One party trigger of a level: places the trigger's object at its record and sets up its view
// with the level's party event. Disposing it destroys the object.

#include <memory>

#include "app/level_container.h"
#include "core/base_disposable.h"
#include "core/reactive_event.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace evac {

class PartyTriggerPm;
class PartyTriggerView;

class PartyTriggerEntity : public BaseDisposable {
 public:
  struct ctx {
    engine::Ref<engine::SceneObject> view;  // the party trigger template
    std::shared_ptr<const LevelContainer::PartyTriggerObject> trigger;
    std::shared_ptr<ReactiveEvent<int>> party;
  };

  explicit PartyTriggerEntity(ctx context);

 protected:
  void OnDispose() override;

 private:
  std::shared_ptr<PartyTriggerPm> _pm;
  engine::Ref<PartyTriggerView> _view;
  ctx _ctx;
};

}  // namespace evac
