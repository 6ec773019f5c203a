#pragma once
// The heads-up display of the main scene. For now it shows the level label, "Level 3" for level
// index 2 (the raw index plus one, growing past the size of the level set).

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace evac {

class GameInfoView : public engine::Component {
 public:
  struct ctx {
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
    std::shared_ptr<ReadOnlyObservableValue<int>> _levelIndex;
    std::shared_ptr<ObservableValue<int>> levelCounter;
    std::shared_ptr<ObservableValue<glm::vec2>> drag;
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    std::shared_ptr<ReactiveTrigger> onClick;
  };

  engine::Ref<engine::Text> levelnumText;  // set in the scene

  // Called once by the user interface entity, while the state is still NONE.
  void SetMain(ctx context);

  int SceneCount() const { return sceneCount; }

 private:
  void LevelConunter(int i);

  ctx _ctx;
  int sceneCount = 0;  // level scenes in the build
};

}  // namespace evac
