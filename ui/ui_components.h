#pragma once
namespace engine {
class ComponentRegistry;
}
namespace evac {
// The user interface's component types, as content documents name them.
void RegisterUiComponents(engine::ComponentRegistry& registry);
}  // namespace evac
