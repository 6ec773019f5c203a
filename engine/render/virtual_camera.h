#pragma once
// A camera shot that can take the view of the main camera.
//
// While its object is active and the component enabled, a virtual camera is live; the CameraBrain
// gives the view to the live one with the highest priority, the most recently activated among
// equals, and blends when that changes. Each frame a live virtual camera moves its own object:
//  - with a follow target, to the target's position plus `followOffset` (in world axes, or in the
//    target's own axes with OffsetSpace::Target), damped by `positionDamping`;
//  - with a look-at target, turned to face it, damped by `rotationDamping`.
// Without a follow target it stays where its object is; without a look-at target it keeps its
// object's rotation. Damping runs on scaled time.

#include <glm/glm.hpp>

#include "engine/render/camera_pose.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class Transform;

enum class OffsetSpace {
  World,  // the offset is added in world axes: (0, 14, -12) is above and behind whatever the target
          // faces
  Target,  // the offset turns with the follow target
};

class VirtualCamera : public Component {
 public:
  int priority = 10;
  Ref<Transform> follow;
  glm::vec3 followOffset{0.0f};
  OffsetSpace offsetSpace = OffsetSpace::World;
  Ref<Transform> lookAt;
  float positionDamping = 0.0f;  ///< seconds until 1% of a gap is left; 0 = no lag [Limit: >= 0]
  float rotationDamping = 0.0f;  ///< the same for turning towards the look-at target
  float fieldOfView = 60.0f;     ///< vertical, degrees, given to the main camera
  float blendTime = 0.5f;        ///< seconds of the blend when this camera takes the view
  BlendCurve blendCurve = BlendCurve::EaseInOut;

  bool IsLive() const { return IsActiveAndEnabled(); }
  // The pose this camera asks for, as of its last update.
  const CameraPose& Pose() const { return pose_; }

  // Moves the camera for one step of `deltaTime` scaled seconds. The first step after the camera
  // goes live, or after SnapToTargets, places it exactly, without damping.
  void UpdatePose(float deltaTime);
  void SnapToTargets() { snap_ = true; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  CameraPose pose_;
  bool snap_ = true;
};

}  // namespace engine
