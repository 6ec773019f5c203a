#include "engine/content/instantiate.h"

#include <algorithm>

#include "engine/content/content_system.h"
#include "engine/loop/engine.h"

namespace engine::content_detail {

Copy InstantiateCopy(const SceneObject& original, const Component* originalComponent,
                     const std::optional<Placement>& placement, Transform* parent) {
  // The copy is built from the same document as the template's tree, so a component has the
  // same position among its object's components in both.
  size_t componentIndex = 0;
  if (originalComponent) {
    const auto& components = original.Components();
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& c) { return c.get() == originalComponent; });
    componentIndex = static_cast<size_t>(it - components.begin());
  }
  Engine& engine = original.GetEngine();
  ContentSystem& content = engine.GetSystem<ContentSystem>();

  Copy copy;
  // OnCreate waits for the placed, complete copy.
  SceneTree::CreationBatch batch(engine.GetSceneTree());
  SceneObject& root = content.BuildCopy(original, parent);
  if (placement)
    root.GetTransform().SetPositionAndRotation(placement->position, placement->rotation);
  copy.root = Ref<SceneObject>(&root);
  if (originalComponent) {
    Component* counterpart = root.Components().at(componentIndex).get();
    copy.component = Ref<Component>(counterpart);
  }
  return copy;
}

}  // namespace engine::content_detail
