#pragma once
// One follow camera per level: made from the camera template at the level's start position,
// destroyed with the level.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "camera/camera_pm.h"
#include "camera/camera_view.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace evac {

class CameraEntity : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ObservableValue<GameState>> gameState;
    engine::Ref<CameraView> view;  // the template
    std::shared_ptr<ObservableValue<glm::vec3>> look_point;
    glm::vec3 start_position{0.0f};
    std::shared_ptr<ObservableValue<engine::Ref<engine::Transform>>> cam_target;
    glm::vec3 _offset{0.0f};
  };

  explicit CameraEntity(ctx context);

  // The camera made for this level (empty once it is gone).
  const engine::Ref<CameraView>& View() const { return _view; }

 protected:
  void OnDispose() override;

 private:
  ctx _ctx;
  engine::Ref<CameraView> _view;
  std::shared_ptr<CameraPm> _pm;
};

}  // namespace evac
