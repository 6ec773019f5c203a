#pragma once
// The follow camera's component: a camera centre moved every frame to the crowd's centre, and a
// virtual camera that follows that centre at the level's offset.

#include <glm/glm.hpp>
#include <memory>

#include "core/observable_value.h"
#include "engine/async/routine.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace evac {

class CameraView : public engine::Component {
 public:
  struct ctx {
    std::shared_ptr<ObservableValue<glm::vec3>> look_point;
    std::shared_ptr<ObservableValue<engine::Ref<engine::Transform>>> cam_target;
    glm::vec3 _offset{0.0f};
  };

  // Set in the template.
  engine::Ref<engine::Transform> camCenter;
  engine::Ref<engine::VirtualCamera> vcam;  // follows camCenter

  // Detaches the centre, publishes it as cam_target, sets the follow offset and starts following.
  void SetMain(ctx context);

  bool Alive() const { return alive; }

  void OnDisabled() override { alive = false; }
  // The detached centre belongs to this camera and goes with it.
  void OnDestroyed() override;

 private:
  void Follow();
  // Reads the view through `self` after every wait: it never touches a view that went away.
  static engine::Routine FollowRoutine(engine::Ref<CameraView> self);

  ctx _ctx;
  bool alive = true;
};

}  // namespace evac
