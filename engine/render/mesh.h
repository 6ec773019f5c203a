#pragma once
// Triangle meshes: the built-in primitive shapes and custom geometry.
//
// Every primitive fits the unit cube [-0.5, 0.5]^3 and is sized by its object's scale. Triangles
// are counter-clockwise seen from outside, so they are counter-clockwise on screen too and
// OpenGL's default front face applies. With our left-handed axes that means cross(b - a, c - a)
// of a triangle points into the mesh.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class MeshShape {
  Box,       // unit cube
  Sphere,    // diameter 1
  Capsule,   // along Y: radius 0.25, height 1 (hemispheres included)
  Cylinder,  // along Y: diameter 1, height 1
  Cone,      // base of diameter 1 at y = -0.5, apex at y = +0.5
  Plane,     // 1 x 1 in the XZ plane, facing +Y
  Quad,      // 1 x 1 in the XY plane, facing -Z (towards a camera looking along +Z)
  Custom,    // the renderer's own mesh
};

std::string_view MeshShapeName(MeshShape shape);
std::optional<MeshShape> ParseMeshShape(std::string_view name);

struct Mesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // one per position, unit length
  std::vector<uint32_t> indices;   // three per triangle
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};

  size_t TriangleCount() const { return indices.size() / 3; }
  void RecalculateBounds();
  // Flat normals from the triangles, for custom geometry that comes without normals.
  void RecalculateNormals();
  // Throws std::invalid_argument naming the first problem: an index out of range, a partial
  // triangle, or normals that do not match the positions.
  void Validate() const;
};

// How finely round shapes are made: Small has half the segments and rings, for shapes that
// cover a few pixels (a figure's head) and come by the thousand.
enum class MeshDetail { Full, Small };
constexpr size_t kMeshDetailCount = 2;

// The geometry of a primitive shape (not Custom), built fresh on each call; the GL renderer
// keeps one copy per shape and detail.
Mesh BuildPrimitiveMesh(MeshShape shape, MeshDetail detail = MeshDetail::Full);

}  // namespace engine
