/*
 * Builds the primitive shapes as indexed triangle meshes and maintains the bounds, normals and
 * validity of any mesh. BuildPrimitiveMesh picks a shape function, which composes its surface from
 * flat quads, discs and surfaces of revolution; these append to the same Mesh, so parts can be
 * combined in sequence. All triangles pass through AddTriangle, which fixes their winding from an
 * outward direction, so the builders need not care about corner order. Bounds are computed once,
 * at the end.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Serves both directions of the name lookup. The array size is explicit, so a new shape needs both
// an entry here and a larger count.
constexpr std::array<std::pair<MeshShape, std::string_view>, 8> kShapeNames{{
    {MeshShape::Box, "Box"},
    {MeshShape::Sphere, "Sphere"},
    {MeshShape::Capsule, "Capsule"},
    {MeshShape::Cylinder, "Cylinder"},
    {MeshShape::Cone, "Cone"},
    {MeshShape::Plane, "Plane"},
    {MeshShape::Quad, "Quad"},
    {MeshShape::Custom, "Custom"},
}};

// Appends a triangle, counter-clockwise seen from the side `outward` points to.
void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward) {
  const glm::vec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
  // In these left-handed axes the cross product of a correctly wound triangle points inwards, so a
  // positive dot product means the order must be flipped. For the plane's first triangle the edges
  // (1,0,0) and (1,0,1) give (0,-1,0), which is against the upward normal, so it stays as it is.
  if (glm::dot(glm::cross(pb - pa, pc - pa), outward) > 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Normalises the normal, which therefore must not be zero, and returns the index of the new
// vertex.
uint32_t AddVertex(Mesh& mesh, glm::vec3 position, glm::vec3 normal) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(glm::normalize(normal));
  return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// A flat quad with corners in order around its edge.
void AddQuad(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
  // The four vertices belong to this quad alone, so neighbouring faces keep their own normals and
  // the edge between them stays sharp.
  const uint32_t ia = AddVertex(mesh, a, normal), ib = AddVertex(mesh, b, normal);
  const uint32_t ic = AddVertex(mesh, c, normal), id = AddVertex(mesh, d, normal);
  AddTriangle(mesh, ia, ib, ic, normal);
  AddTriangle(mesh, ia, ic, id, normal);
}

// Each of the six faces is spanned by the two axes that follow its normal's axis. For axis 0 and
// sign +1, the centre is (0.5, 0, 0), u is half of Y and v is half of Z. The result has 24
// vertices and 12 triangles.
Mesh Box() {
  Mesh mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = sign;
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const glm::vec3 c = n * 0.5f;
      AddQuad(mesh, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  }
  return mesh;
}

// A surface of revolution around Y from a profile of (radius, height, normal) rings, bottom to top.
struct Ring {
  float radius;
  float y;
  glm::vec2 normal;  // (outward, up)
};

// Places segments + 1 vertices on each ring, the last at the same position as the first, and joins
// neighbouring rings with two triangles per segment. A full sphere has 13 rings of 17 vertices, so
// the stride is 17. Rings must come in order along the profile, and existing geometry in the mesh
// is left alone because indices start at first.
void AddRevolution(Mesh& mesh, const std::vector<Ring>& rings, int segments) {
  const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
  for (const Ring& ring : rings) {
    for (int s = 0; s <= segments; ++s) {
      const float angle =
          glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 around(std::cos(angle), 0.0f, std::sin(angle));
      AddVertex(mesh, around * ring.radius + glm::vec3(0.0f, ring.y, 0.0f),
                around * ring.normal.x + glm::vec3(0.0f, ring.normal.y, 0.0f));
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // a and b lie on the lower ring, c and d directly above them on the next one.
      const uint32_t a = first + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
      // The sum of the corner normals serves only to choose the winding, so its length does not
      // matter.
      const glm::vec3 outward =
          mesh.normals[a] + mesh.normals[b] + mesh.normals[c] + mesh.normals[d];
      // Degenerate triangles at the poles are skipped.
      if (rings[r].radius > 1e-6f) AddTriangle(mesh, a, b, d, outward);
      // When the upper ring is a pole, c and d coincide and this triangle has no area; the one
      // above is skipped likewise when a and b coincide. The tolerance is needed because the
      // cosine of a rounded quarter turn is not exactly 0.
      if (rings[r + 1].radius > 1e-6f) AddTriangle(mesh, a, d, c, outward);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(Mesh& mesh, float radius, float y, float facing, int segments) {
  // The disc has its own rim vertices, separate from those of an adjoining side, because their
  // normals point up or down.
  const glm::vec3 normal(0.0f, facing, 0.0f);
  const uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal);
  const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
  for (int s = 0; s < segments; ++s) {
    const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(mesh, {std::cos(angle) * radius, y, std::sin(angle) * radius}, normal);
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    // The modulo closes the fan by returning to the first rim vertex: with 8 segments, s = 7 joins
    // rim vertices 7 and 0. No doubled seam vertex is needed, as the whole disc shares one normal.
    AddTriangle(mesh, centre, first + s, first + (s + 1) % segments, normal);
  }
}

// Returns rings + 1 entries from bottom to top for either half, so a lower and an upper half can
// be appended to each other as one profile. The normal is the direction from the half sphere's
// centre, independent of the radius.
std::vector<Ring> HemisphereRings(float radius, float centreY, int rings, bool top) {
  std::vector<Ring> out;
  for (int i = 0; i <= rings; ++i) {
    // From the equator to the pole, or from the pole to the equator for the bottom half.
    const float t = static_cast<float>(top ? i : rings - i) / static_cast<float>(rings);
    const float angle = t * glm::half_pi<float>();
    const float sign = top ? 1.0f : -1.0f;
    out.push_back({std::cos(angle) * radius,
                   centreY + sign * std::sin(angle) * radius,
                   {std::cos(angle), sign * std::sin(angle)}});
  }
  return out;
}

// Segments around, and rings per half sphere, by detail.
int Segments(MeshDetail detail) { return detail == MeshDetail::Full ? 16 : 8; }
// Halves the count for small shapes and rounds up: 6 becomes 3, and 4 becomes 2.
int Rings(MeshDetail detail, int full) {
  return detail == MeshDetail::Full ? full : (full + 1) / 2;
}

Mesh Sphere(MeshDetail detail) {
  Mesh mesh;
  std::vector<Ring> rings = HemisphereRings(0.5f, 0.0f, Rings(detail, 6), false);
  std::vector<Ring> upper = HemisphereRings(0.5f, 0.0f, Rings(detail, 6), true);
  // Both halves contain the equator, so the upper one starts at its second ring; otherwise a band
  // of zero height would be built there.
  rings.insert(rings.end(), upper.begin() + 1, upper.end());
  AddRevolution(mesh, rings, Segments(detail));
  return mesh;
}

Mesh Capsule(MeshDetail detail) {
  Mesh mesh;
  const float radius = 0.25f, half = 0.5f - radius;
  std::vector<Ring> rings = HemisphereRings(radius, -half, Rings(detail, 4), false);
  std::vector<Ring> upper = HemisphereRings(radius, half, Rings(detail, 4), true);
  // Here both equators are kept, since they lie at y = -0.25 and y = 0.25 and the band between
  // them is the capsule's straight wall.
  rings.insert(rings.end(), upper.begin(), upper.end());
  AddRevolution(mesh, rings, Segments(detail));
  return mesh;
}

Mesh Cylinder(MeshDetail detail) {
  Mesh mesh;
  // Both rings have purely sideways normals, and the caps add their own vertices, which gives the
  // rim a hard edge.
  AddRevolution(mesh, {{0.5f, -0.5f, {1.0f, 0.0f}}, {0.5f, 0.5f, {1.0f, 0.0f}}}, Segments(detail));
  AddDisc(mesh, 0.5f, -0.5f, -1.0f, Segments(detail));
  AddDisc(mesh, 0.5f, 0.5f, 1.0f, Segments(detail));
  return mesh;
}

Mesh Cone(MeshDetail detail) {
  Mesh mesh;
  // The side's normal leans up by the slope angle: radius 0.5 over height 1.
  const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
  // The apex is a ring of radius 0 rather than a single vertex, so each segment keeps its own side
  // normal right up to the tip.
  AddRevolution(mesh, {{0.5f, -0.5f, n}, {0.0f, 0.5f, n}}, Segments(detail));
  AddDisc(mesh, 0.5f, -0.5f, -1.0f, Segments(detail));
  return mesh;
}

Mesh Plane() {
  Mesh mesh;
  AddQuad(mesh, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f},
          {0.0f, 1.0f, 0.0f});
  return mesh;
}

Mesh Quad() {
  Mesh mesh;
  AddQuad(mesh, {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f},
          {0.0f, 0.0f, -1.0f});
  return mesh;
}

}  // namespace

std::string_view MeshShapeName(MeshShape shape) {
  for (const auto& [s, name] : kShapeNames) {
    if (s == shape) return name;
  }
  return "Custom";
}

// Case-sensitive, and accepts "Custom" too; other text gives nullopt.
std::optional<MeshShape> ParseMeshShape(std::string_view name) {
  for (const auto& [shape, n] : kShapeNames) {
    if (n == name) return shape;
  }
  return std::nullopt;
}

void Mesh::RecalculateBounds() {
  // A mesh without positions gets a zero-sized box at the origin instead of reading a missing
  // first element.
  if (positions.empty()) {
    boundsMin = boundsMax = glm::vec3(0.0f);
    return;
  }
  boundsMin = boundsMax = positions.front();
  for (const glm::vec3& p : positions) {
    boundsMin = glm::min(boundsMin, p);
    boundsMax = glm::max(boundsMax, p);
  }
}

// Each triangle adds its unnormalised cross product to its three corners, so a larger triangle
// weighs more where corners are shared, and a corner used by a single triangle gets that
// triangle's flat normal. Existing normals are discarded. An index past the positions throws
// std::out_of_range from at(), and leftover indices after the last whole triangle are ignored.
void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3 a = positions.at(indices[i]), b = positions.at(indices[i + 1]);
    const glm::vec3 c = positions.at(indices[i + 2]);
    // Counter-clockwise from outside: in left-handed axes the cross product points inwards.
    const glm::vec3 outward = -glm::cross(b - a, c - a);
    for (size_t k = 0; k < 3; ++k) normals[indices[i + k]] += outward;
  }
  for (glm::vec3& n : normals) {
    const float length = glm::length(n);
    // A vertex that belongs to no triangle, or only to triangles without area, has no direction to
    // normalise and is given the up vector instead of a division by zero.
    n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

// Checks run from whole counts to single indices, and the first failure throws. Bounds are not
// checked.
void Mesh::Validate() const {
  if (indices.size() % 3 != 0) {
    throw std::invalid_argument("the index count " + std::to_string(indices.size()) +
                                " is not a multiple of 3");
  }
  if (normals.size() != positions.size()) {
    throw std::invalid_argument(std::to_string(normals.size()) + " normals for " +
                                std::to_string(positions.size()) + " positions");
  }
  for (size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= positions.size()) {
      throw std::invalid_argument("index " + std::to_string(i) + " is " +
                                  std::to_string(indices[i]) + ", past the " +
                                  std::to_string(positions.size()) + " positions");
    }
  }
}

// Box, Plane and Quad ignore the detail. Custom gives an empty mesh with zero bounds.
Mesh BuildPrimitiveMesh(MeshShape shape, MeshDetail detail) {
  Mesh mesh;
  switch (shape) {
    case MeshShape::Box:
      mesh = Box();
      break;
    case MeshShape::Sphere:
      mesh = Sphere(detail);
      break;
    case MeshShape::Capsule:
      mesh = Capsule(detail);
      break;
    case MeshShape::Cylinder:
      mesh = Cylinder(detail);
      break;
    case MeshShape::Cone:
      mesh = Cone(detail);
      break;
    case MeshShape::Plane:
      mesh = Plane();
      break;
    case MeshShape::Quad:
      mesh = Quad();
      break;
    case MeshShape::Custom:
      break;
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace engine
