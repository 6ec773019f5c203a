/*
 * Sets up a Bullet world directly and steps it without the engine around it. The constructor
 * builds all the bodies; after that the caller places each runner and then steps the world. Bullet
 * keeps raw pointers to shapes, mesh and bodies, so this class owns them and their lifetimes
 * follow the member order and the destructor.
 */
#pragma once
// The benchmark street on bare Bullet: static boxes and the ramp, and one kinematic capsule per
// runner that follows the crowd's agents, with the engine's capsule size and runner layer.

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "bench/nav_course.h"

namespace evac::bench {

constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 1.8f;
constexpr int kRunnerLayer = 9;

// Static boxes and the ramp, kinematic capsules that follow the crowd's agents.
class BareBullet {
 public:
  explicit BareBullet(size_t runnerCount) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    for (const CourseBox& box : CourseBoxes()) {
      // Bullet takes half extents, so a box 4 wide is passed as 2.
      auto shape =
          std::make_unique<btBoxShape>(btVector3(box.size.x / 2, box.size.y / 2, box.size.z / 2));
      const btQuaternion yaw(btVector3(0, 1, 0), glm::radians(box.yawDegrees));
      AddStatic(std::move(shape),
                btTransform(yaw, btVector3(box.center.x, box.center.y, box.center.z)));
    }
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    RampMesh(vertices, indices);
    ramp_ = std::make_unique<btTriangleMesh>();
    // Three indices make a triangle; the bound drops an incomplete group at the end.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      auto v = [&](size_t k) {
        const glm::vec3 p = vertices[indices[i + k]];
        return btVector3(p.x, p.y, p.z);
      };
      ramp_->addTriangle(v(0), v(1), v(2));
    }
    AddStatic(std::make_unique<btBvhTriangleMeshShape>(ramp_.get(), true),
              btTransform::getIdentity());

    // Bullet's capsule height is the distance between the cap centres: 1.8 - 2 * 0.4 = 1.0. All
    // runners share this one shape.
    capsule_ =
        std::make_unique<btCapsuleShape>(kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius);
    for (size_t i = 0; i < runnerCount; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, capsule_.get());
      auto body = std::make_unique<btRigidBody>(info);
      // Kinematic bodies go where they are placed and are not moved by gravity or contacts.
      // Turning deactivation off keeps them from falling asleep between placements.
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->forceActivationState(DISABLE_DEACTIVATION);
      // The layer becomes a group bit, 1 << 9 = 512, and the mask of -1 accepts every group.
      world_.addRigidBody(body.get(), 1 << kRunnerLayer, -1);
      runners_.push_back(std::move(body));
    }
  }
  // Runners and statics are declared after the world and so are destroyed before it; they must
  // leave it first, or it would hold dangling pointers.
  ~BareBullet() {
    for (auto& body : runners_) world_.removeRigidBody(body.get());
    for (auto& object : statics_) world_.removeCollisionObject(object.get());
  }

  void Place(size_t runner, const float* feet) {
    // The body's origin is the capsule's middle, so the feet are raised by 0.9. The index is not
    // checked against the runner count.
    runners_[runner]->setWorldTransform(btTransform(
        btQuaternion::getIdentity(), btVector3(feet[0], feet[1] + kCapsuleHeight / 2, feet[2])));
  }
  // With zero substeps Bullet makes one step of exactly this length, instead of splitting it into
  // fixed ones.
  void Step(float seconds) { world_.stepSimulation(seconds, 0, seconds); }

 private:
  void AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->setWorldTransform(pose);
    world_.addCollisionObject(object.get(), 1, -1);
    shapes_.push_back(std::move(shape));
    statics_.push_back(std::move(object));
  }

  // The world is built from pointers to the four members above it, so they must be declared first.
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  // The ramp's shape refers to this mesh without owning it, so the mesh is declared before the
  // shapes and outlives them.
  std::unique_ptr<btTriangleMesh> ramp_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::unique_ptr<btCapsuleShape> capsule_;
  std::vector<std::unique_ptr<btRigidBody>> runners_;
};

}  // namespace evac::bench
