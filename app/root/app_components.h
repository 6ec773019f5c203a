#pragma once
namespace engine {
class ComponentRegistry;
}
namespace evac {
// The application shell's component types, as content documents name them: EnterPoint and
// PrefabsInfo.
void RegisterAppComponents(engine::ComponentRegistry& registry);
}  // namespace evac
