#pragma once
namespace engine {
class ComponentRegistry;
}
namespace evac {
// The runner's component types, as content documents name them.
void RegisterRunnerComponents(engine::ComponentRegistry& registry);
}  // namespace evac
