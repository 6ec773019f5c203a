#pragma once
// The finish of a level: places the finish object with its helicopter at the level's finish
// record and sets up its view with the game state, the follow camera's centre and the crowd's
// lists. Disposing it destroys the object (and with it any slow motion).

#include <memory>

#include "app/game_enums.h"
#include "app/level_container.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "runner/crowd_lists.h"

namespace evac {

class FinishPm;
class FinishView;

class FinishEntity : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ObservableValue<GameState>> gameState;
    engine::Ref<engine::SceneObject> view;  // the finish template
    std::shared_ptr<const LevelContainer::FinishObject> finish;
    std::shared_ptr<ObservableValue<engine::Ref<engine::Transform>>> cam_target;
    std::shared_ptr<SceneObjectListCell> zombies;
    std::shared_ptr<TouchbleListCell> survivors;
  };

  explicit FinishEntity(ctx context);

 protected:
  void OnDispose() override;

 private:
  std::shared_ptr<FinishPm> _pm;
  engine::Ref<FinishView> _view;
  ctx _ctx;
};

}  // namespace evac
