#pragma once
// The gun in the lower part of the view. It does not shoot (the reticle does): it stays glued to
// the main camera, one unit below and 1.5 ahead, points along the camera's ray through the
// reticle, plays its animation while the pointer is held and freezes when it is lifted, and is
// hidden once the run is over.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
}

namespace evac {

class GunView : public engine::Component {
 public:
  struct Ctx {
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
  };

  // Where the gun sits, in the camera's own axes.
  static constexpr glm::vec3 kCameraOffset{0.0f, -1.0f, 1.5f};

  void SetMain(Ctx ctx);
  void Track(glm::vec2 aimPosition);

  void OnFrame() override;

  Ctx _ctx;
  engine::Ref<engine::Animator> _animator;
};

}  // namespace evac
