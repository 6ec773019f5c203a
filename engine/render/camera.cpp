/*
 * Converts between world space and canvas pixels for a camera that looks along its local +z axis.
 * The field of view is vertical; the aspect ratio of the canvas widens it horizontally. Matrices,
 * rays and projected points are computed from the current transform and canvas size on each call,
 * so nothing is cached. Enabling and disabling register the camera with the CameraBrain and remove
 * it.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/loop/engine.h"
#include "engine/render/camera_brain.h"
#include "engine/scene/transform.h"

namespace engine {

Camera* Camera::Main(Engine& engine) { return engine.GetSystem<CameraBrain>().MainCamera(); }

glm::vec2 Camera::CanvasSize() const {
  const auto& options = GetEngine().Options();
  return {static_cast<float>(options.width), static_cast<float>(options.height)};
}

float Camera::Aspect() const {
  const glm::vec2 size = CanvasSize();
  // An empty canvas counts as square, which avoids a division by zero.
  return size.x > 0.0f && size.y > 0.0f ? size.x / size.y : 1.0f;
}

// Keeps the half angle between 0.5 and 89.5 degrees, where the tangent is positive and finite.
float Camera::ClampedFov() const { return std::clamp(fieldOfView, 1.0f, 179.0f); }

float Camera::TanHalfFov() const { return std::tan(glm::radians(ClampedFov()) * 0.5f); }

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Scale is left out, so a scaled object does not distort the view.
  const glm::mat4 world =
      glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float near = std::max(nearClip, 1e-4f);
  // Far always ends up beyond near: with both set to 0 they become 0.0001 and 0.0011.
  const float far = std::max(farClip, near + 1e-3f);
  return glm::perspectiveLH_NO(glm::radians(ClampedFov()), Aspect(), near, far);
}

// The middle of the canvas maps to (0, 0), so its ray runs straight ahead. The origin lies on the
// near plane, not at the camera.
Ray Camera::ScreenRay(glm::vec2 pixel) const {
  const glm::vec2 size = CanvasSize();
  const float tanHalf = TanHalfFov();
  const float ndcX = size.x > 0.0f ? pixel.x / size.x * 2.0f - 1.0f : 0.0f;
  const float ndcY = size.y > 0.0f ? pixel.y / size.y * 2.0f - 1.0f : 0.0f;
  // Direction in view space with depth 1; scaled by the near distance it lies on the near plane.
  const glm::vec3 local(ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f);
  const Transform& t = GetTransform();
  const glm::quat rotation = t.Rotation();
  Ray ray;
  ray.origin = t.Position() + rotation * (local * std::max(nearClip, 1e-4f));
  ray.direction = glm::normalize(rotation * local);
  return ray;
}

glm::vec3 Camera::WorldToScreen(glm::vec3 world) const {
  const Transform& t = GetTransform();
  const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  float depth = local.z;
  // Avoids dividing by zero in the camera's own plane while keeping the sign.
  if (std::abs(depth) < 1e-6f) depth = depth < 0.0f ? -1e-6f : 1e-6f;
  const float tanHalf = TanHalfFov();
  const float ndcX = local.x / (depth * tanHalf * Aspect());
  const float ndcY = local.y / (depth * tanHalf);
  const glm::vec2 size = CanvasSize();
  // On a canvas 540 wide, an ndcX of 0.5 gives x = 405. The z is the unadjusted depth, negative
  // behind the camera.
  return {(ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, local.z};
}

void Camera::OnEnabled() { GetEngine().GetSystem<CameraBrain>().AddCamera(*this); }

void Camera::OnDisabled() { GetEngine().GetSystem<CameraBrain>().RemoveCamera(*this); }

}  // namespace engine
