#pragma once
// Where a camera stands and what it sees, and the helpers that move one pose towards another:
// frame-rate independent damping and blend curves.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
};

// Position and field of view interpolate linearly, rotation along the shorter arc.
CameraPose LerpPose(const CameraPose& from, const CameraPose& to, float t);

// The fraction of the remaining gap to cover in a step of `deltaTime` seconds, such that after
// `dampTime` seconds only 1% of a gap is left, whatever the frame rate. 1 when dampTime <= 0.
float DampFactor(float deltaTime, float dampTime);

enum class BlendCurve {
  Cut,  // jump at once
  Linear,
  EaseInOut,  // slow start, slow end
};

// Maps blend progress 0..1 (clamped) to the weight of the incoming camera.
float EvaluateBlend(BlendCurve curve, float progress);

}  // namespace engine
