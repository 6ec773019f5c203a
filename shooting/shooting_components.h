#pragma once
namespace engine {
class ComponentRegistry;
}
namespace evac {
// The shooting's component types, as content documents name them: the reticle, the gun, barrels
// and wrecking balls.
void RegisterShootingComponents(engine::ComponentRegistry& registry);
}  // namespace evac
