#pragma once
namespace engine {
class ComponentRegistry;
}
namespace evac {
// The stand-alone motion behaviours' component types, as content documents name them.
void RegisterExtrasComponents(engine::ComponentRegistry& registry);
}  // namespace evac
