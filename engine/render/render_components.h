#pragma once
namespace engine {
class ComponentRegistry;
// Cameras, virtual cameras, renderers and lights, as content documents name them.
void RegisterRenderComponents(ComponentRegistry& registry);
}  // namespace engine
