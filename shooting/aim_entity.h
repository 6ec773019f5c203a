#pragma once
// The aiming reticle's composition: binds the HUD's reticle view to the drag, the published aim
// position, the canvas and the game state. The reticle is part of the HUD and lives as long as it.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "engine/scene/ref.h"

namespace engine {
class Canvas;
}

namespace evac {

class AimView;

class AimEntity : public BaseDisposable {
 public:
  struct Ctx {
    engine::Ref<AimView> view;
    std::shared_ptr<ObservableValue<glm::vec2>> drag;
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    engine::Ref<engine::Canvas> canvas;
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
  };

  explicit AimEntity(Ctx ctx);

 private:
  Ctx _ctx;
  engine::Ref<AimView> _view;
};

}  // namespace evac
