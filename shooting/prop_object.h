#pragma once
// The scene object of a shooting prop: made from its template by the prop's entity, which owns it
// and destroys it when the entity is disposed.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>

#include "engine/content/instantiate.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace evac {

// A copy of `templateObject` at the given place, with no parent, and its view. A template without
// the view leaves nothing behind and throws.
template <class View>
engine::Ref<View> InstantiateView(const engine::Ref<engine::SceneObject>& templateObject, glm::vec3 position,
                                  glm::quat rotation, const char* viewName) {
  engine::Ref<engine::SceneObject> object = engine::Instantiate(templateObject, position, rotation);
  engine::Ref<View> view = object->FindComponent<View>();
  if (!view) {
    const std::string name = object->Name();
    engine::Destroy(object);
    throw std::runtime_error("the template " + name + " has no " + viewName);
  }
  return view;
}

// Destroys the view's object if it still exists.
template <class View>
void DestroyViewObject(const engine::Ref<View>& view) {
  if (view) engine::Destroy(engine::Ref<engine::SceneObject>(&view->Owner()));
}

}  // namespace evac
