#pragma once
// A rigid body. Its colliders are those on its object and below it (down to another rigid body).
//
// Kinematic: follows its object's transform every step and pushes dynamic bodies out of its way.
// Dynamic: moved by gravity and contacts; its object's transform is written back after each step.
// The centre of mass is the centre of its collider, or the object's origin when it has several.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class BulletWorld;

class Rigidbody : public Component {
 public:
  float Mass() const { return mass_; }
  // Throws std::invalid_argument unless the mass is positive and finite.
  void SetMass(float mass);

  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);

  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);

  // The fraction of velocity lost per second, 0 (none) to 1.
  float Drag() const { return drag_; }
  float AngularDrag() const { return angularDrag_; }
  void SetDrag(float drag);
  void SetAngularDrag(float angularDrag);

  // World units per second; radians per second about each world axis. A kinematic body reports
  // the velocity of its last step.
  glm::vec3 Velocity() const;
  glm::vec3 AngularVelocity() const;
  void SetVelocity(glm::vec3 velocity);
  void SetAngularVelocity(glm::vec3 angularVelocity);

  // Pushes on a dynamic body; a kinematic one ignores them.
  void AddVelocityChange(glm::vec3 change);
  void AddImpulse(glm::vec3 impulse);  // mass-dependent: the change is impulse / mass
  void AddAngularVelocityChange(glm::vec3 change);

  bool InWorld() const { return inWorld_; }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class BulletWorld;
  void PropertiesChanged();

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  // Kept while the body is out of the world, handed over when it enters.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  uint64_t serial_ = 0;
  bool inWorld_ = false;
};

}  // namespace engine
