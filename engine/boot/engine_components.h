#pragma once
// The component types of the engine's own modules, registered so that documents can name them.

namespace engine {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
