#pragma once
// A headless engine with a physics world and helpers that build small scenes of colliders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "tests/support/headless_engine.h"

namespace evac::test {

// Records the physics callbacks its object receives as "contact:Other" / "trigger:Other".
// For contacts, "Other" is the name of the other side's rigid body object (or collider object).
class ContactLog : public engine::Component {
 public:
  explicit ContactLog(std::vector<std::string>* lines) : lines_(lines) {}
  void OnContactBegin(const engine::Collision& collision) override {
    lines_->push_back(Owner().Name() + " contact:" + collision.object->Name());
  }
  void OnTriggerBegin(engine::Ref<engine::Collider> other) override {
    lines_->push_back(Owner().Name() + " trigger:" + other->Owner().Name());
  }

 private:
  std::vector<std::string>* lines_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  engine::PhysicsWorld& Physics() { return engine_->GetSystem<engine::PhysicsWorld>(); }

  engine::SceneObject& Object(const std::string& name, glm::vec3 position,
                              engine::Transform* parent = nullptr) {
    engine::SceneObject& object = engine_.Create(name, parent);
    object.GetTransform().SetLocalPosition(position);
    return object;
  }
  engine::SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                           bool trigger = false) {
    engine::SceneObject& object = Object(name, position);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return object;
  }
  engine::SceneObject& Sphere(const std::string& name, glm::vec3 position, float radius) {
    engine::SceneObject& object = Object(name, position);
    object.AddComponent<engine::SphereCollider>().SetRadius(radius);
    return object;
  }
  // A runner-like body: a capsule standing on `position`, moved by its transform.
  engine::SceneObject& KinematicCapsule(const std::string& name, glm::vec3 position,
                                        float radius = 0.4f, float height = 1.8f) {
    engine::SceneObject& object = Object(name, position);
    auto& capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(height);
    capsule.SetCenter({0.0f, height / 2.0f, 0.0f});
    object.AddComponent<engine::Rigidbody>().SetKinematic(true);
    return object;
  }
  std::vector<std::string>& Log(engine::SceneObject& object) {
    object.AddComponent<ContactLog>(&lines_);
    return lines_;
  }
  std::vector<std::string> TakeLines() { return std::exchange(lines_, {}); }

  HeadlessEngine engine_;
  std::vector<std::string> lines_;
};

}  // namespace evac::test
