#include "engine/boot/engine_components.h"

#include "engine/anim/anim_components.h"
#include "engine/content/component_registry.h"
#include "engine/fx/fx_components.h"
#include "engine/nav/nav_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_components.h"

namespace engine {

// Each module that has components exposes `void RegisterXComponents(ComponentRegistry&)` next to
// them; adding a module is its include above and one line here, e.g.
//   RegisterPhysicsComponents(registry);
void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterNavComponents(registry);
  RegisterRenderComponents(registry);
  RegisterAnimComponents(registry);
  RegisterFxComponents(registry);
  RegisterUiComponents(registry);
}

}  // namespace engine
