#pragma once
// One runner of a level, civilian or zombie: places the runner's object, makes its end-of-level
// triggers and its presenter, and sets up its view. Disposing it destroys the runner's object.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "app/level_container.h"
#include "app/level_rewards.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "core/reactive_event.h"
#include "core/reactive_trigger.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "runner/crowd_lists.h"

namespace engine {
class Animator;
}

namespace evac {

class RunnerPm;
class RunnerView;

class RunnerEntity : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ObservableValue<GameState>> gameState;
    engine::Ref<engine::SceneObject> view;  // the runner template
    std::shared_ptr<const LevelContainer::RunnerObject> runner;
    glm::vec3 finishPlace{0.0f};
    std::shared_ptr<TouchbleListCell> menToRescue;
    std::shared_ptr<ObservableValue<int>> rescueManIndex;
    std::shared_ptr<ReactiveTrigger> oneRescued;
    std::shared_ptr<TouchbleListCell> survivors;
    std::shared_ptr<ReactiveTrigger> oneCatched;
    std::shared_ptr<ReactiveEvent<int>> party;
    float SpeedUp = 0.0f;
    std::shared_ptr<SceneObjectListCell> zombies;
    LevelRewards rewards{};
  };

  explicit RunnerEntity(ctx context);

 protected:
  void OnDispose() override;

 private:
  void SetUpView();

  ctx _ctx;
  std::shared_ptr<RunnerPm> _pm;
  engine::Ref<RunnerView> _view;
  engine::Ref<engine::SceneObject> _object;
  std::shared_ptr<ObservableValue<engine::Ref<engine::Animator>>> _anim;
  std::shared_ptr<ReactiveTrigger> ending;
  std::shared_ptr<ReactiveTrigger> gameOver;
};

}  // namespace evac
