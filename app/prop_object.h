#pragma once
// What every level prop's entity does with its object: make it from the prop's template at the
// record's place, take the view that drives it, and destroy it when the entity goes.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>

#include "engine/content/instantiate.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace evac {

// The view of a new copy of `original` at `position` and `rotation`, with no parent. `kind` names
// the prop in the error when the content has no template for it or the template lacks the view.
template <class View>
engine::Ref<View> PlaceProp(const engine::Ref<engine::SceneObject>& original, glm::vec3 position,
                            glm::quat rotation, const std::string& kind) {
  if (!original) throw std::runtime_error("the content has no " + kind + " template");
  engine::Ref<engine::SceneObject> object = engine::Instantiate(original, position, rotation);
  engine::Ref<View> view = object->FindComponent<View>();
  if (!view) {
    engine::Destroy(object);
    throw std::runtime_error("the " + kind + " template \"" + original->Name() +
                             "\" has no view on its root");
  }
  return view;
}

// Destroys the object that carries `view`, unless it is gone already.
template <class View>
void DestroyProp(const engine::Ref<View>& view) {
  if (view) engine::Destroy(view->Owner());
}

}  // namespace evac
