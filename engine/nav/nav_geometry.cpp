/*
 * Gathers triangles in world space into flat arrays for the baker and gives them a consistent
 * winding. A box is turned into a mesh, a mesh is checked and transformed, and both, like a single
 * triangle, end in AddPiece, which judges the winding, shifts the indices past the vertices
 * already stored and records the piece's triangle and height range. Data is only appended, so
 * recorded ranges stay valid. Hash then fingerprints the result, which lets a caller recognise
 * geometry it has baked before.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

glm::vec3 Normal(glm::vec3 a, glm::vec3 b, glm::vec3 c) { return glm::cross(b - a, c - a); }

// Whether a piece's triangles are wound the other way round from what the baker expects
// (cross(b - a, c - a) pointing out of a solid, or up from a surface). Sources differ in
// handedness, so the piece as a whole is judged, never a single triangle: a closed mesh faces
// up and down in equal measure and is judged by its signed volume instead.
bool IsInsideOut(const std::vector<glm::vec3>& v, const std::vector<uint32_t>& indices) {
  // The normals are not normalised, so large triangles weigh more than small ones. The floor
  // triangle (0,0,0), (1,0,0), (0,0,1) has the normal (0,-1,0): upward is -1, absUpward 1, and the
  // piece is flipped.
  double upward = 0.0;
  double absUpward = 0.0;
  double volume = 0.0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3 a = v[indices[i]], b = v[indices[i + 1]], c = v[indices[i + 2]];
    const glm::vec3 n = Normal(a, b, c);
    upward += n.y;
    absUpward += std::abs(n.y);
    // Adds six times the signed volume of the tetrahedron from the origin to this triangle. Over a
    // closed mesh the parts outside the solid cancel, so the sign does not depend on where the
    // solid stands.
    volume += glm::dot(glm::dvec3(a), glm::cross(glm::dvec3(b), glm::dvec3(c)));
  }
  if (absUpward <= 0.0) return false;                            // only vertical faces
  // The 1% margin absorbs rounding: a closed unit cube sums to about 0 upward against 4 absolute,
  // and so falls through to the volume.
  if (std::abs(upward) > 0.01 * absUpward) return upward < 0.0;  // an open surface
  return volume < 0.0;                                           // a closed solid
}

// Continues from the hash passed in, so successive calls act as one stream and their order
// matters. It works on raw bytes: 0.0 and -0.0 give different hashes.
void HashBytes(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;  // FNV-1a prime
  }
}

}  // namespace

void NavGeometryBuilder::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, NavArea area) {
  AddPiece({a, b, c}, {0, 1, 2}, area);
}

void NavGeometryBuilder::AddMesh(const std::vector<glm::vec3>& vertices,
                                 const std::vector<uint32_t>& indices, const glm::mat4& toWorld,
                                 NavArea area) {
  // Both checks come before anything is stored, so a mesh that throws leaves the builder as it
  // was.
  if (indices.size() % 3 != 0) {
    throw std::invalid_argument("a navigation mesh needs three indices a triangle, got " +
                                std::to_string(indices.size()));
  }
  for (uint32_t index : indices) {
    if (index >= vertices.size()) {
      throw std::invalid_argument("navigation mesh index " + std::to_string(index) +
                                  " is out of range (" + std::to_string(vertices.size()) +
                                  " vertices)");
    }
  }
  std::vector<glm::vec3> world;
  world.reserve(vertices.size());
  for (const glm::vec3& v : vertices) world.emplace_back(toWorld * glm::vec4(v, 1.0f));
  AddPiece(world, indices, area);
}

void NavGeometryBuilder::AddBox(const glm::mat4& toWorld, glm::vec3 center, glm::vec3 size,
                                NavArea area) {
  // A negative size gives the same box as a positive one.
  const glm::vec3 h = glm::abs(size) * 0.5f;
  std::vector<glm::vec3> corners;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the side on x, y and z: corner 5, binary 101, lies at +x, -y, +z.
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corners.push_back(center + sign * h);
  }
  // Each face as a quad of corner indices, with its outward direction.
  struct Face {
    // The corners run around the face, so the diagonal from the first to the third splits it into
    // two triangles that do not overlap.
    std::array<uint32_t, 4> quad;
    glm::vec3 outward;
  };
  const Face faces[6] = {
      {{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}},  {{0, 1, 5, 4}, {0, -1, 0}},
      {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},
  };
  std::vector<uint32_t> indices;
  for (const Face& f : faces) {
    for (const auto& tri : {std::array<uint32_t, 3>{f.quad[0], f.quad[1], f.quad[2]},
                            std::array<uint32_t, 3>{f.quad[0], f.quad[2], f.quad[3]}}) {
      // The quads are not all listed with the same winding. In the top face the triangle 2, 3, 7
      // points down, so it is stored as 2, 7, 3. This holds in local space; if toWorld mirrors the
      // box, AddPiece turns the whole piece back.
      const bool outward =
          glm::dot(Normal(corners[tri[0]], corners[tri[1]], corners[tri[2]]), f.outward) > 0.0f;
      indices.insert(indices.end(), {tri[0], outward ? tri[1] : tri[2], outward ? tri[2] : tri[1]});
    }
  }
  AddMesh(corners, indices, toWorld, area);
}

void NavGeometryBuilder::AddPiece(const std::vector<glm::vec3>& world,
                                  const std::vector<uint32_t>& indices, NavArea area) {
  // Without indices there is no piece, and the lookup of indices[0] below would be invalid.
  // Callers guarantee whole triangles and indices in range.
  if (indices.empty()) return;
  const bool flip = IsInsideOut(world, indices);
  // Must be taken before the vertices are appended: with 8 vertices stored, local index 2 becomes
  // 10.
  const int base = static_cast<int>(vertices_.size() / 3);
  Piece piece{area, static_cast<uint32_t>(triangles_.size() / 3),
              static_cast<uint32_t>(indices.size() / 3), world[indices[0]].y, world[indices[0]].y};
  for (const glm::vec3& v : world) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  for (size_t i = 0; i < indices.size(); i += 3) {
    const uint32_t a = indices[i];
    // Swapping two corners reverses the winding. The choice is made once for the piece, so its
    // triangles stay consistent with each other.
    const uint32_t b = flip ? indices[i + 2] : indices[i + 1];
    const uint32_t c = flip ? indices[i + 1] : indices[i + 2];
    triangles_.insert(triangles_.end(), {base + static_cast<int>(a), base + static_cast<int>(b),
                                         base + static_cast<int>(c)});
    // The height range covers only vertices that a triangle uses, though unused ones are stored as
    // well.
    for (uint32_t k : {a, b, c}) {
      piece.minY = std::min(piece.minY, world[k].y);
      piece.maxY = std::max(piece.maxY, world[k].y);
    }
  }
  pieces_.push_back(piece);
}

uint64_t NavGeometryBuilder::Hash() const {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a offset basis
  HashBytes(hash, vertices_.data(), vertices_.size() * sizeof(float));
  HashBytes(hash, triangles_.data(), triangles_.size() * sizeof(int));
  // The fields are hashed one by one because the struct has padding after its one-byte area, whose
  // content is undefined. The heights follow from vertices and triangles and need no hashing.
  for (const Piece& p : pieces_) {
    HashBytes(hash, &p.area, sizeof(p.area));
    HashBytes(hash, &p.firstTriangle, sizeof(p.firstTriangle));
    HashBytes(hash, &p.triangleCount, sizeof(p.triangleCount));
  }
  return hash;
}

}  // namespace engine
