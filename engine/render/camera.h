#pragma once
// The camera that draws the scene: a perspective projection over the whole canvas.
//
// Screen points are pixels with the origin at the bottom-left corner of the canvas and y up. The
// camera looks along its object's forward axis (+Z) with +Y up; view space is left-handed like
// world space, and the projection maps depth to OpenGL's -1..1 range.

#include <glm/glm.hpp>

#include "engine/render/ray.h"
#include "engine/scene/component.h"

namespace engine {

class Engine;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees [Limit: 1..179]
  float nearClip = 0.3f;      ///< distance of the near plane [Limit: > 0]
  float farClip = 1000.0f;    ///< distance of the far plane [Limit: > nearClip]
  bool isMain = false;        ///< the camera that game code means by "the main camera"
  glm::vec4 backgroundColour{0.53f, 0.70f, 0.86f, 1.0f};

  // The first enabled camera of an active object that is flagged main, or nullptr.
  static Camera* Main(Engine& engine);

  glm::vec2 CanvasSize() const;  // pixels, from the engine's canvas
  float Aspect() const;          // width / height

  glm::mat4 ViewMatrix() const;        // world -> view space
  glm::mat4 ProjectionMatrix() const;  // view space -> clip space

  // The ray from the near plane through a pixel; through the canvas centre it is the forward axis.
  Ray ScreenRay(glm::vec2 pixel) const;
  // Pixel x and y of a world point, and its depth in world units along the forward axis. A point
  // behind the camera has a negative depth (and mirrored pixel coordinates).
  glm::vec3 WorldToScreen(glm::vec3 world) const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  float ClampedFov() const;
  float TanHalfFov() const;
};

}  // namespace engine
