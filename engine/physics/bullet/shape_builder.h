#pragma once
// Builds the Bullet shape of one collider at a given object scale.

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Collider;

// A Bullet shape together with the data it points into.
class ColliderShape {
 public:
  ColliderShape() = default;
  ColliderShape(const ColliderShape&) = delete;
  ColliderShape& operator=(const ColliderShape&) = delete;
  ~ColliderShape();

  btCollisionShape* Get() const { return shape_.get(); }

 private:
  friend std::unique_ptr<ColliderShape> BuildShape(const Collider&, glm::vec3);
  std::vector<btScalar> vertices_;
  std::vector<int> indices_;
  std::unique_ptr<btTriangleIndexVertexArray> triangles_;
  std::unique_ptr<btCollisionShape> shape_;
};

// nullptr when the collider has nothing to collide with (an empty mesh).
std::unique_ptr<ColliderShape> BuildShape(const Collider& collider, glm::vec3 scale);

}  // namespace engine
