/*
 * Finds UI objects by name and gives an input script player that lookup as a callback. Each call
 * searches the loaded scenes afresh, so it sees objects as they are at that moment.
 */
#include "engine/ui/scripted_input.h"

#include <memory>

#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// An inactive object rules out its whole subtree. A matching name without a RectTransform does not
// end the search: the children are still tried.
Ref<RectTransform> FindActiveRect(const SceneObject& object, const std::string& name) {
  if (!object.ActiveInHierarchy()) return {};
  if (object.Name() == name) {
    if (auto rect = object.FindComponent<RectTransform>()) return rect;
  }
  for (const auto& child : object.Children()) {
    if (child->IsDestroyed()) continue;
    if (auto found = FindActiveRect(*child, name)) return found;
  }
  return {};
}

}  // namespace

std::optional<glm::vec2> FindUiObjectCentre(Engine& engine, const std::string& name) {
  for (Scene* scene : engine.LoadedScenes()) {
    for (const auto& root : scene->Roots()) {
      if (root->IsDestroyed()) continue;
      if (auto rect = FindActiveRect(*root, name)) return rect->Rect().Center();
    }
  }
  return std::nullopt;
}

void PlayInputScript(Engine& engine, InputScript script) {
  // Captures the engine by reference, so the engine must outlive the callback.
  auto target = [&engine](const std::string& name) { return FindUiObjectCentre(engine, name); };
  engine.GetSystem<Input>().AddSource(
      std::make_unique<InputScriptPlayer>(engine, std::move(script), target));
}

}  // namespace engine
