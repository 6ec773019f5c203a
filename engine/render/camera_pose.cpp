/*
 * Stateless arithmetic for moving between poses: callers turn time into a weight and hand it to
 * LerpPose, which does not clamp it.
 */
#include "engine/render/camera_pose.h"

#include <algorithm>
#include <cmath>

namespace engine {

CameraPose LerpPose(const CameraPose& from, const CameraPose& to, float t) {
  CameraPose pose;
  pose.position = glm::mix(from.position, to.position, t);
  pose.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
  pose.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * t;
  return pose;
}

// With a dampTime of 1, a 0.5 s step returns 0.9; a second one covers 0.9 of the rest, 0.99 in
// all.
float DampFactor(float deltaTime, float dampTime) {
  if (dampTime <= 0.0f) return 1.0f;
  if (deltaTime <= 0.0f) return 0.0f;
  // The gap shrinks by a constant factor per second, so steps of any size compose exactly.
  return 1.0f - std::pow(0.01f, deltaTime / dampTime);
}

float EvaluateBlend(BlendCurve curve, float progress) {
  const float t = std::clamp(progress, 0.0f, 1.0f);
  switch (curve) {
    case BlendCurve::Cut:
      return 1.0f;
    case BlendCurve::Linear:
      return t;
    case BlendCurve::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

}  // namespace engine
