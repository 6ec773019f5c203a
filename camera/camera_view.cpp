#include "camera/camera_view.h"

#include <cmath>

#include "engine/scene/scene_object.h"

namespace evac {

void CameraView::SetMain(ctx context) {
  _ctx = std::move(context);
  camCenter->SetParent(nullptr, true);
  _ctx.cam_target->SetValue(camCenter);
  vcam->followOffset = _ctx._offset;
  Follow();
}

void CameraView::Follow() { FollowRoutine(engine::Ref<CameraView>(this)); }

engine::Routine CameraView::FollowRoutine(engine::Ref<CameraView> self) {
  co_await engine::Delay(100);
  while (self && self->alive) {
    try {
      const glm::vec3 point = self->_ctx.look_point->Value();
      // NaN while nobody of the crowd is on the move: the view stays where it is.
      if (!std::isnan(point.x)) self->camCenter->SetPosition(point);
    } catch (const engine::DestroyedObjectError&) {
      // A centre that went away this frame; the loop goes on. Any other failure ends the
      // routine, and the scheduler logs it.
    }
    co_await engine::NextFrame();
  }
}

void CameraView::OnDestroyed() {
  alive = false;
  if (camCenter && camCenter->Parent() == nullptr) engine::Destroy(camCenter->Owner());
}

}  // namespace evac
