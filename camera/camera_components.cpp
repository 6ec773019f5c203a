/*
 * Binds CameraView's content name to the type and its two required fields, the centre and the
 * virtual camera.
 */
#include "camera/camera_components.h"

#include "camera/camera_view.h"
#include "engine/content/component_registry.h"

namespace evac {

void RegisterCameraComponents(engine::ComponentRegistry& registry) {
  registry.Register<CameraView>("CameraView")
      .RequiredField("camCenter", &CameraView::camCenter)
      .RequiredField("vcam", &CameraView::vcam);
}

}  // namespace evac
