/*
 * Turns a collider into a Bullet shape with the object's scale worked into its dimensions.
 * BuildShape tries the collider kinds in turn and returns a ColliderShape that owns the result.
 * For a mesh it also owns the scaled vertices and the indices, which Bullet reads in place, so
 * they have to live as long as the shape.
 */
#include "engine/physics/bullet/shape_builder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/physics/bullet/bullet_math.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"

namespace engine {

namespace {

// Bullet rounds boxes by their margin; keep it below the smallest half extent so that thin
// boxes keep their size.
constexpr btScalar kBoxMargin = 0.04f;

// Bullet's capsule height runs between the centres of the two caps, while the height given here is
// the full one. Height 2 with radius 0.5 leaves 1 between the centres; a height under two radii
// leaves 0, a plain sphere.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height) {
  const float cylinder = std::max(0.0f, height - 2.0f * radius);
  return std::make_unique<btCapsuleShape>(radius, cylinder);
}

}  // namespace

ColliderShape::~ColliderShape() {
  shape_.reset();  // the mesh shape points into the triangle arrays
  triangles_.reset();
}

std::unique_ptr<ColliderShape> BuildShape(const Collider& collider, glm::vec3 scale) {
  scale = glm::abs(scale);
  auto built = std::make_unique<ColliderShape>();
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    const glm::vec3 half = box->Size() * scale * 0.5f;
    auto shape = std::make_unique<btBoxShape>(ToBullet(half));
    // A plate 0.02 thick has a smallest half extent of 0.01 and gets a margin of 0.005; from a
    // half extent of 0.08 up, the full 0.04 applies.
    const float smallest = std::min({half.x, half.y, half.z});
    shape->setMargin(std::min(kBoxMargin, smallest * 0.5f));
    built->shape_ = std::move(shape);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    // A Bullet sphere has a single radius, so the largest axis decides: radius 0.5 at scale (1, 3,
    // 2) becomes 1.5.
    built->shape_ =
        std::make_unique<btSphereShape>(sphere->Radius() * std::max({scale.x, scale.y, scale.z}));
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    built->shape_ =
        MakeCapsule(capsule->Radius() * std::max(scale.x, scale.z), capsule->Height() * scale.y);
  } else if (auto* mover = dynamic_cast<const CharacterController*>(&collider)) {
    // The mover keeps its own size: it stays upright and unscaled whatever its object does.
    built->shape_ = MakeCapsule(mover->Radius(), mover->Height());
  } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
    const auto& mesh = meshCollider->Mesh();
    if (!mesh || mesh->indices.empty()) return nullptr;
    built->vertices_.reserve(mesh->vertices.size() * 3);
    for (const glm::vec3& v : mesh->vertices) {
      const glm::vec3 scaled = v * scale;
      built->vertices_.insert(built->vertices_.end(), {scaled.x, scaled.y, scaled.z});
    }
    built->indices_.assign(mesh->indices.begin(), mesh->indices.end());
    // Bullet keeps these pointers and copies nothing, so neither vector may grow or be reassigned
    // from here on. Three indices make a triangle: 36 of them give 12.
    built->triangles_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(built->indices_.size() / 3), built->indices_.data(),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices.size()),
        built->vertices_.data(), static_cast<int>(3 * sizeof(btScalar)));
    built->shape_ = std::make_unique<btBvhTriangleMeshShape>(built->triangles_.get(), true);
  } else {
    throw std::logic_error("a collider of an unknown kind");
  }
  return built;
}

}  // namespace engine
