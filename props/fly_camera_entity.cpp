/*
 * Builds a fly camera in two steps, placing the object and then wiring its view; disposal runs the
 * base class first and then destroys the object.
 */
#include "props/fly_camera_entity.h"

#include <utility>

#include "app/prop_object.h"
#include "props/fly_camera_view.h"

namespace evac {

FlyCameraEntity::FlyCameraEntity(ctx context) : _ctx(std::move(context)) {
  // Read through `_ctx` because `context` has been moved from; `_ctx` shares ownership, so the
  // reference stays valid.
  const LevelContainer::FlyCameraObject& record = *_ctx.camera;
  _view = PlaceProp<FlyCameraView>(_ctx.view, record.position, record.roatation, "fly camera");
  BuildOrDispose([&] {  // a camera that cannot be set up leaves no object behind
    _view->SetMain({._aimIndex = record.AimIndex,
                    ._delay = record.delay,
                    .gameState = _ctx.gameState,
                    .flyCamerasIamObject = _ctx.flyCamerasIamObject});
  });
}

void FlyCameraEntity::OnDispose() {
  BaseDisposable::OnDispose();
  DestroyProp(_view);
}

}  // namespace evac
