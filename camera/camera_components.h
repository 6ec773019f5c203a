#pragma once
namespace engine {
class ComponentRegistry;
}
namespace evac {
// The camera's component types, as content documents name them.
void RegisterCameraComponents(engine::ComponentRegistry& registry);
}  // namespace evac
