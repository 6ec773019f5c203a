/*
 * Keeps a collider's entry in the physics world in step with the component: enabling adds it,
 * disabling or destruction removes it, and a changed trigger flag, centre or shape rebuilds it.
 */
#include "engine/physics/collider.h"

#include "engine/loop/engine.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine {

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}

Ref<Rigidbody> Collider::AttachedRigidbody() const {
  // The physics world's own record decides when there is one; otherwise the scene hierarchy is
  // searched.
  if (auto* world = GetEngine().FindSystem<PhysicsWorld>()) return world->Internal().BodyOf(*this);
  return Owner().FindComponentInParent<Rigidbody>();
}

void Collider::OnEnabled() { GetEngine().GetSystem<PhysicsWorld>().Internal().AddCollider(*this); }

void Collider::OnDisabled() {
  // FindSystem with a null check lets a collider switch off when no physics world exists.
  if (auto* world = GetEngine().FindSystem<PhysicsWorld>()) world->Internal().RemoveCollider(*this);
}

void Collider::OnDestroyed() { OnDisabled(); }

void Collider::ShapeChanged() {
  // Outside the world there is no entry to rebuild, and the setter has already stored the new
  // value.
  if (!inWorld_) return;
  if (auto* world = GetEngine().FindSystem<PhysicsWorld>())
    world->Internal().RebuildCollider(*this);
}

}  // namespace engine
