#pragma once
namespace engine {
class ComponentRegistry;
// The animator, as content documents name it.
void RegisterAnimComponents(ComponentRegistry& registry);
}  // namespace engine
