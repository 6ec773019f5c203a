#pragma once
namespace engine {
class ComponentRegistry;
// Navigation agents and explicit navigation geometry, as content documents name them.
void RegisterNavComponents(ComponentRegistry& registry);
}  // namespace engine
