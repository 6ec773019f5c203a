#pragma once
// Small navigation worlds for the nav tests: ground slabs, boxes, agents and a chaser.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/navigation_system.h"
#include "engine/scene/scene_object.h"
#include "tests/support/headless_engine.h"

namespace navtest {

// A walkable slab whose top lies at y = 0, `width` along x and `length` along z.
inline void AddGround(engine::NavGeometryBuilder& geometry, float width, float length,
                      glm::vec3 center = glm::vec3(0.0f)) {
  geometry.AddBox(glm::mat4(1.0f), center + glm::vec3(0.0f, -0.1f, 0.0f),
                  glm::vec3(width, 0.2f, length), engine::NavArea::Walkable);
}

// An obstacle standing on the ground at `base`, turned `yawDegrees` about +Y.
inline void AddObstacle(engine::NavGeometryBuilder& geometry, glm::vec3 base, glm::vec3 size,
                        float yawDegrees = 0.0f) {
  const glm::mat4 toWorld = glm::rotate(glm::translate(glm::mat4(1.0f), base),
                                        glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  geometry.AddBox(toWorld, glm::vec3(0.0f, size.y * 0.5f, 0.0f), size, engine::NavArea::Obstacle);
}

inline engine::NavAgent& SpawnAgent(evac::test::HeadlessEngine& engine, const std::string& name,
                                    glm::vec3 position, float speed = 3.5f) {
  engine::SceneObject& object = engine.Create(name);
  object.GetTransform().SetPosition(position);
  auto& agent = object.AddComponent<engine::NavAgent>();
  agent.speed = speed;
  return agent;
}

// Re-sets its agent's destination to its target's position every frame, as chasers do.
class Chaser : public engine::Component {
 public:
  explicit Chaser(engine::Transform& target) : target_(&target) {}
  void OnFrame() override {
    if (target_) Owner().FindComponent<engine::NavAgent>()->SetDestination(target_->Position());
  }

 private:
  engine::Ref<engine::Transform> target_;
};

inline float Distance2D(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace navtest
