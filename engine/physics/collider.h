#pragma once
// The base of every collider component. A collider takes part in contacts, rays and overlaps
// while it is enabled and its object is active; switching either off takes it out at once.
//
// A collider on an object with a Rigidbody, or below one, is part of that body. Any other
// collider is static: it follows its object's transform when that moves, but nothing pushes it.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/nav/nav_geometry.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class BulletWorld;
class Rigidbody;

// Whether a static collider shapes its scene's navigation mesh, and how.
enum class NavContribution { None, Walkable, Obstacle };

class Collider : public Component, public INavGeometry {
 public:
  // Level geometry marks its floors walkable and its walls obstacles; the rest stays out.
  NavContribution navArea = NavContribution::None;
  // Static, solid, switched on and marked: its shape in world space.
  void AppendNavGeometry(NavGeometryBuilder& builder) const final;

  // A trigger reports OnTriggerBegin and pushes nothing.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  // The shape's centre in the object's local space.
  glm::vec3 Center() const { return center_; }
  void SetCenter(glm::vec3 center);

  // The rigid body this collider is part of: the nearest active one on its object or above.
  Ref<Rigidbody> AttachedRigidbody() const;
  // Whether it takes part in contacts and queries right now.
  bool InWorld() const { return inWorld_; }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 protected:
  // Subclasses call this after changing a shape parameter.
  void ShapeChanged();
  // The shape for the navigation bake (a bounding box where the shape is round).
  virtual void AppendShape(NavGeometryBuilder& builder, const glm::mat4& toWorld,
                           NavArea area) const = 0;

 private:
  friend class BulletWorld;
  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  uint64_t serial_ = 0;  // the world's id for it, given on first entry
  bool inWorld_ = false;
};

}  // namespace engine
