/*
 * Hands the component's box or mesh, placed by its object's current transform, to the bake as at
 * most one piece.
 */
#include "engine/nav/nav_mesh_source.h"

#include "engine/scene/transform.h"

namespace engine {

void NavMeshSource::AppendNavGeometry(NavGeometryBuilder& builder) const {
  const glm::mat4 toWorld = GetTransform().LocalToWorld();
  if (shape == Shape::Box) {
    builder.AddBox(toWorld, center, size, area);
  } else {
    builder.AddMesh(vertices, indices, toWorld, area);
  }
}

}  // namespace engine
