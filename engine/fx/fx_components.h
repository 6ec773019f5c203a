#pragma once
namespace engine {
class ComponentRegistry;
// Particle systems, as content documents name them.
void RegisterFxComponents(ComponentRegistry& registry);
}  // namespace engine
