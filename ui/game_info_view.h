#pragma once
// The heads-up display of the main scene. It shows the level label, "Level 3" for level index 2
// (the raw index plus one, growing past the size of the level set), and hosts the reticle.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace evac {

class AimEntity;
class AimView;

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

  // ---- set in the scene
  engine::Ref<engine::Text> levelnumText;
  engine::Ref<AimView> aimView;         // the reticle
  engine::Ref<engine::Canvas> canvas;  // the HUD's canvas, which bounds the reticle

  // Called once by the user interface entity, while the state is still NONE.
  void SetMain(ctx context);

  int SceneCount() const { return sceneCount; }

 private:
  void LevelConunter(int i);
  void CreateAim();

  ctx _ctx;
  int sceneCount = 0;  // level scenes in the build
  std::shared_ptr<AimEntity> _aim;
};

}  // namespace evac
