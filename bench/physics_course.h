#pragma once
// A benchmark course: a 14 x 250 street with side walls and a few obstacles, and N runner
// capsules (radius 0.4, height 1.8) that run along it, weaving a little. The same course is
// built twice, with the same shapes, filter groups and fixed steps: through the engine (scene
// objects, collider and rigid body components, the physics system) and in bare Bullet.
//
// Runners are moved by hand each frame, as navigation agents would move them, so benchmarks
// that add navigation can reuse the layout and the builders.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/boot/systems.h"
#include "engine/loop/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace evac::bench {

inline constexpr float kCourseWidth = 14.0f;
inline constexpr float kCourseLength = 250.0f;
inline constexpr float kRunnerRadius = 0.4f;
inline constexpr float kRunnerHeight = 1.8f;
inline constexpr float kRunnerHover = 0.05f;  // feet just above the ground, as agents stand
inline constexpr int kGeometryLayer = 0;
inline constexpr int kRunnerLayer = 9;
inline constexpr float kFrameTime = 1.0f / 60.0f;

struct Block {
  glm::vec3 center;
  glm::vec3 size;
};

struct Runner {
  glm::vec3 start;  // feet
  float speed;      // units per second along +Z
  float phase;      // of the sideways weave
};

struct Course {
  std::vector<Block> blocks;  // the ground first
  std::vector<Runner> runners;
};

// The same course for the same count, every time.
inline Course MakeCourse(int runnerCount) {
  Course course;
  const float half = kCourseWidth / 2.0f;
  course.blocks.push_back({{0, -0.5f, kCourseLength / 2}, {kCourseWidth, 1, kCourseLength}});
  course.blocks.push_back({{-half - 0.25f, 1.5f, kCourseLength / 2}, {0.5f, 3, kCourseLength}});
  course.blocks.push_back({{half + 0.25f, 1.5f, kCourseLength / 2}, {0.5f, 3, kCourseLength}});
  for (int i = 1; i < 10; ++i) {
    const float x = (i % 2 == 0 ? -3.0f : 3.0f);
    course.blocks.push_back({{x, 0.75f, 25.0f * static_cast<float>(i)}, {2, 1.5f, 2}});
  }
  uint32_t state = 12345;
  auto next = [&] {  // a small fixed generator keeps the layout the same on every machine
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < runnerCount; ++i) {
    Runner runner;
    runner.start = {(next() - 0.5f) * (kCourseWidth - 2.0f), kRunnerHover,
                    2.0f + next() * (kCourseLength - 14.0f)};
    runner.speed = 3.2f + 0.6f * next();
    runner.phase = 6.283f * next();
    course.runners.push_back(runner);
  }
  return course;
}

// Where a runner's feet are at a frame: on along the street, wrapping round before its end.
inline glm::vec3 RunnerFeet(const Runner& runner, int frame) {
  const float t = static_cast<float>(frame) * kFrameTime;
  const float run = kCourseLength - 14.0f;
  glm::vec3 feet = runner.start;
  feet.z = 2.0f + std::fmod(runner.start.z - 2.0f + runner.speed * t, run);
  feet.x += 0.6f * std::sin(0.9f * t + runner.phase);
  return feet;
}

// The course as scene objects with collider and rigid body components.
class EngineCourse {
 public:
  explicit EngineCourse(const Course& course) : course_(course) {
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{});
    engine::CreateSystems(*engine_);
    engine_->CreateScene("Main", 0);
    engine_->GetSystem<engine::PhysicsWorld>();
    for (size_t i = 0; i < course.blocks.size(); ++i) {
      engine::SceneObject& block = engine::CreateObject(*engine_, "Block" + std::to_string(i));
      block.SetLayer(kGeometryLayer);
      block.GetTransform().SetPosition(course.blocks[i].center);
      block.AddComponent<engine::BoxCollider>().SetSize(course.blocks[i].size);
    }
    for (size_t i = 0; i < course.runners.size(); ++i) {
      engine::SceneObject& runner = engine::CreateObject(*engine_, "Runner" + std::to_string(i));
      runner.SetLayer(kRunnerLayer);
      runner.GetTransform().SetPosition(course.runners[i].start);
      auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
      capsule.SetRadius(kRunnerRadius);
      capsule.SetHeight(kRunnerHeight);
      capsule.SetCenter({0, kRunnerHeight / 2, 0});
      runner.AddComponent<engine::Rigidbody>().SetKinematic(true);
      runners_.push_back(&runner.GetTransform());
    }
  }

  engine::Engine& Engine() { return *engine_; }

  // Moves every runner to its place at `frame`.
  void MoveRunners(int frame) {
    for (size_t i = 0; i < runners_.size(); ++i) {
      runners_[i]->SetPosition(RunnerFeet(course_.runners[i], frame));
    }
  }
  // One engine frame on the simulated clock (1/60 s: one physics step).
  void Frame(int frame) {
    MoveRunners(frame);
    engine_->RunFrame();
  }

 private:
  const Course& course_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<engine::Transform*> runners_;
};

// The course in Bullet alone, set up as the engine sets it up: static boxes that rest, kinematic
// capsule bodies that never sleep, filter groups from the layers, one 1/60 s step a frame.
class BulletCourse {
 public:
  explicit BulletCourse(const Course& course) : course_(course) {
    world_.setForceUpdateAllAabbs(false);
    world_.setGravity(btVector3(0, -9.81f, 0));
    for (const Block& block : course.blocks) {
      const btVector3 half(block.size.x / 2, block.size.y / 2, block.size.z / 2);
      auto shape = std::make_unique<btBoxShape>(half);
      shape->setMargin(std::min(btScalar(0.04), half[half.minAxis()] / 2));
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      object->forceActivationState(ISLAND_SLEEPING);
      object->setWorldTransform(btTransform(
          btQuaternion::getIdentity(), btVector3(block.center.x, block.center.y, block.center.z)));
      world_.addCollisionObject(object.get(), 1 << kGeometryLayer, -1);
      shapes_.push_back(std::move(shape));
      statics_.push_back(std::move(object));
    }
    capsule_ = std::make_unique<btCapsuleShape>(kRunnerRadius, kRunnerHeight - 2 * kRunnerRadius);
    for (const Runner& runner : course.runners) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, capsule_.get());
      auto body = std::make_unique<btRigidBody>(info);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->forceActivationState(DISABLE_DEACTIVATION);
      const btTransform pose = Pose(runner.start);
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      world_.addRigidBody(body.get(), 1 << kRunnerLayer, -1);
      runners_.push_back(std::move(body));
    }
  }

  ~BulletCourse() {
    for (auto& body : runners_) world_.removeRigidBody(body.get());
    for (auto& object : statics_) world_.removeCollisionObject(object.get());
  }

  void MoveRunners(int frame) {
    for (size_t i = 0; i < runners_.size(); ++i) {
      runners_[i]->setWorldTransform(Pose(RunnerFeet(course_.runners[i], frame)));
    }
  }
  void Frame(int frame) {
    MoveRunners(frame);
    world_.stepSimulation(kFrameTime, 0, kFrameTime);
    touching_ = CountTouching();
  }
  // Contact points at distance <= 0, counted once per manifold.
  int Touching() const { return touching_; }

 private:
  static btTransform Pose(glm::vec3 feet) {
    return btTransform(btQuaternion::getIdentity(),
                       btVector3(feet.x, feet.y + kRunnerHeight / 2, feet.z));
  }
  int CountTouching() {
    int touching = 0;
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        if (manifold->getContactPoint(p).getDistance() <= 0) {
          ++touching;
          break;
        }
      }
    }
    return touching;
  }

  const Course& course_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::unique_ptr<btCapsuleShape> capsule_;
  std::vector<std::unique_ptr<btRigidBody>> runners_;
  int touching_ = 0;
};

}  // namespace evac::bench
