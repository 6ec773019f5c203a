#pragma once
// A scene component that puts a box or a triangle mesh into its scene's navigation bake, as
// walkable surface or as obstacle. Sizes and vertices are in the object's local space.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "engine/scene/component.h"

namespace engine {

class NavMeshSource : public Component, public INavGeometry {
 public:
  enum class Shape { Box, Mesh };

  Shape shape = Shape::Box;
  NavArea area = NavArea::Walkable;
  glm::vec3 center{0.0f};           // box centre
  glm::vec3 size{1.0f};             // box edge lengths
  std::vector<glm::vec3> vertices;  // mesh
  std::vector<uint32_t> indices;    // mesh, three a triangle

  void AppendNavGeometry(NavGeometryBuilder& builder) const override;
};

}  // namespace engine
