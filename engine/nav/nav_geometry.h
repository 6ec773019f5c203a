#pragma once
// What a navigation bake is made of: world-space triangles from any number of contributors, each
// piece marked as walkable surface or as obstacle.
//
// A walkable piece gives the mesh its floor wherever a triangle faces up within the slope limit.
// An obstacle piece is cut out as a solid, from its lowest point up to each of its faces: nothing
// on it or inside it is walkable, and agents keep their radius off it.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class NavArea : uint8_t { Walkable, Obstacle };

class NavGeometryBuilder {
 public:
  // One call to AddTriangle, AddMesh or AddBox is one piece.
  struct Piece {
    NavArea area;
    uint32_t firstTriangle;
    uint32_t triangleCount;
    float minY;
    float maxY;
  };

  void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, NavArea area);
  // `indices` holds three vertex indices a triangle; throws std::invalid_argument when the count
  // is not a multiple of three or an index is out of range.
  void AddMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
               const glm::mat4& toWorld, NavArea area);
  // A box of `size` around `center`, both in the local space that `toWorld` maps.
  void AddBox(const glm::mat4& toWorld, glm::vec3 center, glm::vec3 size, NavArea area);

  // Flat arrays as the baker wants them: xyz per vertex, three indices per triangle.
  const std::vector<float>& Vertices() const { return vertices_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  const std::vector<Piece>& Pieces() const { return pieces_; }
  size_t TriangleCount() const { return triangles_.size() / 3; }
  bool Empty() const { return triangles_.empty(); }

  // A fingerprint of every vertex, triangle and piece, in order: equal geometry, equal hash.
  uint64_t Hash() const;

 private:
  void AddPiece(const std::vector<glm::vec3>& world, const std::vector<uint32_t>& indices,
                NavArea area);

  std::vector<float> vertices_;
  std::vector<int> triangles_;
  std::vector<Piece> pieces_;
};

// Implemented by any component that contributes to its scene's navigation mesh.
class INavGeometry {
 public:
  virtual ~INavGeometry() = default;
  virtual void AppendNavGeometry(NavGeometryBuilder& builder) const = 0;
};

}  // namespace engine
