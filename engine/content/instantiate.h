#pragma once
// Instantiate: a fresh live copy of a template, built from the template's document.
//
//   Ref<RunnerView> view = engine::Instantiate(content.TemplateComponent<RunnerView>("Runner"),
//   position, rotation);
//
// `original` is a template's inert root object (Ref<SceneObject> or Ref<Transform>) or a
// component on that root (a class or an interface it implements). The copy goes under `parent`,
// or to the root of the active scene, at the world `position` and `rotation` (or, without them,
// at the template's own local placement). Every path reference resolves into the new tree, and
// OnCreate runs once the whole tree and its references exist. The result is the same kind of
// Ref in the new tree.
//
// A dead `original` throws DestroyedObjectError; an object or component that is not (on) a
// template root throws std::invalid_argument; broken content throws ContentError.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace content_detail {

struct Placement {
  glm::vec3 position;
  glm::quat rotation;
};
struct Copy {
  Ref<SceneObject> root;
  Ref<Component> component;  // the counterpart of the original component, if one was given
};
Copy InstantiateCopy(const SceneObject& original, const Component* originalComponent,
                     const std::optional<Placement>& placement, Transform* parent);

template <class T>
Ref<T> Instantiate(const Ref<T>& original, const std::optional<Placement>& placement,
                   Transform* parent) {
  T& source = original.Get();
  if constexpr (std::is_same_v<T, SceneObject>) {
    return InstantiateCopy(source, nullptr, placement, parent).root;
  } else if constexpr (std::is_same_v<T, Transform>) {
    Copy copy = InstantiateCopy(source.Owner(), nullptr, placement, parent);
    return copy.root ? Ref<Transform>(&copy.root->GetTransform()) : Ref<Transform>();
  } else {
    static_assert(std::is_polymorphic_v<T>, "Instantiate takes objects, transforms and components");
    const auto* component = dynamic_cast<const Component*>(&source);
    if (!component)
      throw std::invalid_argument("Instantiate takes objects, transforms and components");
    return RefCast<T>(InstantiateCopy(component->Owner(), component, placement, parent).component);
  }
}

}  // namespace content_detail

template <class T>
Ref<T> Instantiate(const Ref<T>& original, glm::vec3 position, glm::quat rotation,
                   Transform* parent = nullptr) {
  return content_detail::Instantiate(original, content_detail::Placement{position, rotation},
                                     parent);
}

template <class T>
Ref<T> Instantiate(const Ref<T>& original, Transform* parent = nullptr) {
  return content_detail::Instantiate(original, std::nullopt, parent);
}

}  // namespace engine
