/*
 * Builds the camera from its template at the start position, unrotated, passes the level's shared
 * cells to the view, and destroys the view's object on disposal.
 */
#include "camera/camera_entity.h"

#include "engine/content/instantiate.h"
#include "engine/scene/scene_object.h"

namespace evac {

CameraEntity::CameraEntity(ctx context) : _ctx(std::move(context)) {
  BuildOrDispose([&] {  // a camera that fails to set up leaves no object behind
    _view = engine::Instantiate(_ctx.view, _ctx.start_position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                nullptr);
    _pm = AddUnsafe(std::make_shared<CameraPm>(CameraPm::ctx{}));
    _view->SetMain(
        {.look_point = _ctx.look_point, .cam_target = _ctx.cam_target, ._offset = _ctx._offset});
  });
}

void CameraEntity::OnDispose() {
  BaseDisposable::OnDispose();
  // Empty when Instantiate threw, because BuildOrDispose runs Dispose then too.
  if (_view) engine::Destroy(_view->Owner());
}

}  // namespace evac
