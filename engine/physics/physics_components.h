#pragma once
namespace engine {
class ComponentRegistry;
// Colliders, rigid bodies and the capsule mover, as content documents name them.
void RegisterPhysicsComponents(ComponentRegistry& registry);
}  // namespace engine
