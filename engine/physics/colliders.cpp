/*
 * Setters for the collider shapes. Each one validates its input, stores it, and then calls
 * ShapeChanged so that a collider already in the world is rebuilt from the new value. Bad input
 * throws std::invalid_argument before anything is stored, so the previous shape stays.
 */
#include "engine/physics/colliders.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

float CheckedLength(float value, const char* what) {
  if (!std::isfinite(value) || value < 0.0f) {
    throw std::invalid_argument(std::string(what) + " must be a finite number >= 0");
  }
  return value;
}

}  // namespace

void BoxCollider::SetSize(glm::vec3 size) {
  // All three edges are checked before size_ is assigned, so one bad edge cannot leave a
  // half-changed size.
  for (int i = 0; i < 3; ++i) CheckedLength(size[i], "a box collider's size");
  size_ = size;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = CheckedLength(radius, "a sphere collider's radius");
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = CheckedLength(radius, "a capsule collider's radius");
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = CheckedLength(height, "a capsule collider's height");
  ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
  if (mesh) {
    if (mesh->indices.size() % 3 != 0) {
      throw std::invalid_argument("a mesh collider needs three indices per triangle, got " +
                                  std::to_string(mesh->indices.size()));
    }
    for (uint32_t index : mesh->indices) {
      // With 4 vertices the valid indices are 0 to 3; an index of 4 throws.
      if (index >= mesh->vertices.size()) {
        throw std::invalid_argument("a mesh collider's index " + std::to_string(index) +
                                    " is past its " + std::to_string(mesh->vertices.size()) +
                                    " vertices");
      }
    }
    for (const glm::vec3& v : mesh->vertices) {
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        throw std::invalid_argument("a mesh collider's vertices must be finite");
      }
    }
  }
  // A null mesh skips the checks and clears the current one.
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
  // Wraps both arrays in one shared, immutable mesh and leaves the validation to the other
  // overload.
  SetMesh(
      std::make_shared<const TriangleMesh>(TriangleMesh{std::move(vertices), std::move(indices)}));
}

}  // namespace engine
