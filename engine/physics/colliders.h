#pragma once
// The collider shapes. Sizes are in the object's local space and scale with it.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  void AppendShape(NavGeometryBuilder& builder, const glm::mat4& toWorld,
                   NavArea area) const override;
  glm::vec3 Size() const { return size_; }
  // Full edge lengths, each >= 0.
  void SetSize(glm::vec3 size);

 private:
  glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  void AppendShape(NavGeometryBuilder& builder, const glm::mat4& toWorld,
                   NavArea area) const override;
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_ = 0.5f;
};

// Upright along the local Y axis; the height includes both rounded ends.
class CapsuleCollider : public Collider {
 public:
  void AppendShape(NavGeometryBuilder& builder, const glm::mat4& toWorld,
                   NavArea area) const override;
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  void SetRadius(float radius);
  void SetHeight(float height);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

// Triangles in the object's local space.
struct TriangleMesh {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// A fixed triangle mesh for level geometry. On a rigid body it follows the body without taking
// part in its dynamics.
class MeshCollider : public Collider {
 public:
  void AppendShape(NavGeometryBuilder& builder, const glm::mat4& toWorld,
                   NavArea area) const override;
  const std::shared_ptr<const TriangleMesh>& Mesh() const { return mesh_; }
  // Throws std::invalid_argument when an index is out of range or the count is not a multiple
  // of three. An empty mesh collides with nothing.
  void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);

 private:
  std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
