/*
 * The engine-facing side of physics: it forwards configuration, stepping and queries to the
 * BulletWorld it owns. Its own work is to pick the phase in which to step and to fill in query
 * options the caller left out from the project settings.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/bullet/bullet_world.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), world_(std::make_unique<BulletWorld>(engine)) {}

// Defined here because the header only forward-declares BulletWorld, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Configure(const PhysicsSettings& settings) { world_->Configure(settings); }

const PhysicsSettings& PhysicsWorld::Settings() const { return world_->Settings(); }

void PhysicsWorld::Step(Phase phase) {
  // Other phases pass without effect, so the simulation gets the frame's time only in the Physics
  // phase.
  if (phase == Phase::Physics) world_->Step(engine_.GetTime().deltaTime);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance,
                                                std::optional<uint32_t> layerMask,
                                                std::optional<bool> hitTriggers) {
  const PhysicsSettings& settings = world_->Settings();
  // Only a missing option falls back to the settings; an explicit mask of 0 or an explicit false
  // is kept.
  return world_->Raycast(origin, direction, maxDistance,
                         layerMask.value_or(settings.defaultRaycastMask),
                         hitTriggers.value_or(settings.queriesHitTriggers));
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius,
                                                       uint32_t layerMask,
                                                       std::optional<bool> hitTriggers) {
  // The layer mask is passed on as given, so raycastIgnore does not affect overlaps.
  return world_->OverlapSphere(center, radius, layerMask,
                               hitTriggers.value_or(world_->Settings().queriesHitTriggers));
}

void PhysicsWorld::SyncTransforms() { world_->SyncTransforms(); }

}  // namespace engine
