#pragma once
// The physics system: steps the simulation on scaled time in fixed steps of 1/60 s, delivers
// OnContactBegin / OnTriggerBegin to the components of the objects concerned, and answers ray
// and overlap queries.
//
//   auto& physics = engine.GetSystem<engine::PhysicsWorld>();
//   physics.Configure(engine::PhysicsSettingsFromProject(projectJson));
//   if (auto hit = physics.Raycast(origin, direction)) { ... hit->object ... }

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/physics/physics_settings.h"
#include "engine/scene/ref.h"

namespace engine {

class BulletWorld;
class Collider;
class SceneObject;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Ref<Collider> collider;
  Ref<SceneObject> object;  // the object of the collider's rigid body, or the collider's own
};

class PhysicsWorld : public System {
 public:
  static constexpr float kFixedStep = 1.0f / 60.0f;
  static constexpr int kMaxStepsPerFrame = 4;  // a longer frame loses the rest of its time
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void Configure(const PhysicsSettings& settings);
  const PhysicsSettings& Settings() const;

  void Step(Phase phase) override;

  // The nearest collider along the ray. Without a layer mask the project's default ray layers
  // are used; without `hitTriggers` the project setting decides. A ray that starts inside a
  // convex collider does not see that collider.
  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                    float maxDistance = kInfinity,
                                    std::optional<uint32_t> layerMask = std::nullopt,
                                    std::optional<bool> hitTriggers = std::nullopt);
  // Every collider whose shape touches the sphere, in the order the colliders first entered
  // the world.
  std::vector<Ref<Collider>> OverlapSphere(glm::vec3 center, float radius,
                                           uint32_t layerMask = kAllLayers,
                                           std::optional<bool> hitTriggers = std::nullopt);

  // Queries see transforms as they were at the start of the frame's step and after any move
  // made through the physics components. Call this after moving objects by hand when a query
  // in the same frame must see the new places.
  void SyncTransforms();

  // For the physics components.
  BulletWorld& Internal() { return *world_; }

 private:
  Engine& engine_;
  std::unique_ptr<BulletWorld> world_;
};

}  // namespace engine
