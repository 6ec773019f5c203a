#include "engine/content/engine_components.h"

#include "engine/content/component_registry.h"

namespace engine {

// Each module that has components exposes `void RegisterXComponents(ComponentRegistry&)` next to
// them; adding a module is its include above and one line here, e.g.
//   RegisterPhysicsComponents(registry);
void RegisterEngineComponents([[maybe_unused]] ComponentRegistry& registry) {}

}  // namespace engine
