/*
 * Holds a rigid body's settings and, while it is in the physics world, keeps the matching Bullet
 * body in line with them. Changes of mass, kinematic state and gravity go through
 * PropertiesChanged, which has the body rebuilt, while drag and velocity are written straight to
 * the live body. Enabling puts the body into the world; disabling or destroying takes it out.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/loop/engine.h"
#include "engine/physics/bullet/bullet_math.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Null when the body is out of the world, there is no physics system or no Bullet body is found;
// callers then rely on the stored fields.
btRigidBody* BodyInWorld(const Rigidbody& body) {
  if (!body.InWorld()) return nullptr;
  auto* world = body.GetEngine().FindSystem<PhysicsWorld>();
  return world ? world->Internal().FindBody(body) : nullptr;
}

float Damping(float value) {
  // Checked before the clamp, which would let NaN through and turn infinity into 1. A finite 1.5
  // becomes 1, and -0.2 becomes 0.
  if (!std::isfinite(value)) throw std::invalid_argument("a rigid body's drag must be finite");
  return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void Rigidbody::SetMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0.0f) {
    throw std::invalid_argument("a rigid body's mass must be a finite number > 0");
  }
  mass_ = mass;
  PropertiesChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  PropertiesChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  PropertiesChanged();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = Damping(drag);
  // Bullet takes both dampings in one call, so the unchanged one is passed along.
  if (btRigidBody* body = BodyInWorld(*this)) body->setDamping(drag_, angularDrag_);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = Damping(angularDrag);
  if (btRigidBody* body = BodyInWorld(*this)) body->setDamping(drag_, angularDrag_);
}

glm::vec3 Rigidbody::Velocity() const {
  if (btRigidBody* body = BodyInWorld(*this)) return ToGlm(body->getLinearVelocity());
  return velocity_;
}

glm::vec3 Rigidbody::AngularVelocity() const {
  if (btRigidBody* body = BodyInWorld(*this)) return ToGlm(body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  if (kinematic_) return;
  if (btRigidBody* body = BodyInWorld(*this)) {
    body->setLinearVelocity(ToBullet(velocity));
    // Setting a velocity does not wake a sleeping Bullet body; without this it could stay at rest.
    body->activate(true);
  } else {
    velocity_ = velocity;
  }
}

void Rigidbody::SetAngularVelocity(glm::vec3 angularVelocity) {
  if (kinematic_) return;
  if (btRigidBody* body = BodyInWorld(*this)) {
    body->setAngularVelocity(ToBullet(angularVelocity));
    body->activate(true);
  } else {
    angularVelocity_ = angularVelocity;
  }
}

void Rigidbody::AddVelocityChange(glm::vec3 change) { SetVelocity(Velocity() + change); }

// SetMass refuses zero, so the division is defined. An impulse of 6 on a mass of 2 changes the
// velocity by 3.
void Rigidbody::AddImpulse(glm::vec3 impulse) { AddVelocityChange(impulse / mass_); }

void Rigidbody::AddAngularVelocityChange(glm::vec3 change) {
  SetAngularVelocity(AngularVelocity() + change);
}

void Rigidbody::OnEnabled() { GetEngine().GetSystem<PhysicsWorld>().Internal().AddBody(*this); }

void Rigidbody::OnDisabled() {
  if (auto* world = GetEngine().FindSystem<PhysicsWorld>()) world->Internal().RemoveBody(*this);
}

void Rigidbody::OnDestroyed() { OnDisabled(); }

void Rigidbody::PropertiesChanged() {
  if (!inWorld_) return;
  if (auto* world = GetEngine().FindSystem<PhysicsWorld>()) world->Internal().RebuildBody(*this);
}

}  // namespace engine
