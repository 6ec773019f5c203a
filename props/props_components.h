#pragma once
namespace engine {
class ComponentRegistry;
}
namespace evac {
// The level props' component types, as content documents name them: the finish with its
// approach volume and celebration, elevators, party triggers, help points and fly cameras.
void RegisterPropsComponents(engine::ComponentRegistry& registry);
}  // namespace evac
