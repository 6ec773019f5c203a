// How static colliders feed the navigation bake: level geometry needs no second description of
// its floors and walls.
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Filters out what must not shape the mesh, then leaves the geometry to the subclass's
// AppendShape, giving it the object's local-to-world matrix.
void Collider::AppendNavGeometry(NavGeometryBuilder& builder) const {
  if (navArea == NavContribution::None || IsTrigger() || !IsActiveAndEnabled()) return;
  if (AttachedRigidbody()) return;  // bodies move; the mesh is baked once
  // None has already returned above, so whatever is not Walkable here is Obstacle.
  const NavArea area = navArea == NavContribution::Walkable ? NavArea::Walkable : NavArea::Obstacle;
  AppendShape(builder, GetTransform().LocalToWorld(), area);
}

void BoxCollider::AppendShape(NavGeometryBuilder& builder, const glm::mat4& toWorld,
                              NavArea area) const {
  builder.AddBox(toWorld, Center(), Size(), area);
}

void SphereCollider::AppendShape(NavGeometryBuilder& builder, const glm::mat4& toWorld,
                                 NavArea area) const {
  // The box encloses the sphere: a radius of 0.5 gives edges of 1 x 1 x 1.
  builder.AddBox(toWorld, Center(), glm::vec3(2.0f * Radius()), area);
}

void CapsuleCollider::AppendShape(NavGeometryBuilder& builder, const glm::mat4& toWorld,
                                  NavArea area) const {
  // Height already includes the rounded ends, so no radius is added to it: radius 0.5 and height 2
  // give a 1 x 2 x 1 box.
  builder.AddBox(toWorld, Center(), glm::vec3(2.0f * Radius(), Height(), 2.0f * Radius()), area);
}

void MeshCollider::AppendShape(NavGeometryBuilder& builder, const glm::mat4& toWorld,
                               NavArea area) const {
  // A collider without a mesh adds nothing to the bake.
  if (Mesh()) builder.AddMesh(Mesh()->vertices, Mesh()->indices, toWorld, area);
}

}  // namespace engine
