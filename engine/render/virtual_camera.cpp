/*
 * Moves a virtual camera towards its targets, and enters it with the CameraBrain while it is live.
 * UpdatePose moves the object first and then copies the result into pose_, which Pose() hands out.
 * OnEnabled and SnapToTargets set snap_, which makes the next update undamped.
 */
#include "engine/render/virtual_camera.h"

#include "engine/loop/engine.h"
#include "engine/render/camera_brain.h"
#include "engine/scene/transform.h"

namespace engine {

void VirtualCamera::UpdatePose(float deltaTime) {
  Transform& self = GetTransform();
  const float positionStep = snap_ ? 1.0f : DampFactor(deltaTime, positionDamping);
  const float rotationStep = snap_ ? 1.0f : DampFactor(deltaTime, rotationDamping);
  snap_ = false;

  if (const Transform* target = follow.TryGet()) {
    const glm::vec3 offset =
        offsetSpace == OffsetSpace::Target ? target->Rotation() * followOffset : followOffset;
    const glm::vec3 desired = target->Position() + offset;
    const glm::vec3 current = self.Position();
    // A step of 1 lands on the target; with 0.25, a gap of 8 units shrinks to 6.
    self.SetPosition(current + (desired - current) * positionStep);
  }
  if (const Transform* target = lookAt.TryGet()) {
    // Measured after the move above, so the camera turns from its new position.
    const glm::vec3 toTarget = target->Position() - self.Position();
    // This is a squared length: within 0.00001 units of the target there is no usable direction,
    // and the rotation is kept.
    if (glm::dot(toTarget, toTarget) > 1e-10f) {
      const glm::quat desired = LookRotation(toTarget);
      self.SetRotation(glm::slerp(self.Rotation(), desired, rotationStep));
    }
  }
  pose_.position = self.Position();
  pose_.rotation = self.Rotation();
  pose_.fieldOfView = fieldOfView;
}

void VirtualCamera::OnEnabled() {
  snap_ = true;
  GetEngine().GetSystem<CameraBrain>().AddVirtualCamera(*this);
}

void VirtualCamera::OnDisabled() {
  GetEngine().GetSystem<CameraBrain>().RemoveVirtualCamera(*this);
}

}  // namespace engine
