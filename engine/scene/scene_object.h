#pragma once
// A node of a scene: name, activity, layer, transform, child objects and components.
// Scene objects are owned by their scene (roots) or by their parent (children); everyone else
// holds Refs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;

class SceneObject : public EngineObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and under active parents all the way up, and not destroyed. Kept up to date
  // by SetActive, re-parenting and destruction, so asking costs no walk up the tree.
  bool ActiveInHierarchy() const { return activeInHierarchy_ && !IsDestroyed(); }
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const;

  // Adds a component; its OnCreate runs now, or when the template being built is complete.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  // The first live component that is a T (a class or an interface it implements).
  template <class T>
  Ref<T> FindComponent() const {
    for (auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return Ref<T>(t, c->Token());
    }
    return {};
  }
  template <class T>
  std::vector<Ref<T>> FindComponents() const {
    std::vector<Ref<T>> found;
    for (auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) found.emplace_back(t, c->Token());
    }
    return found;
  }
  // Searches this object and then its descendants, depth first.
  template <class T>
  Ref<T> FindComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return {};
    if (auto found = FindComponent<T>()) return found;
    for (auto& child : children_) {
      if (child->IsDestroyed()) continue;
      if (auto found = child->FindComponentInChildren<T>(includeInactive)) return found;
    }
    return {};
  }
  template <class T>
  std::vector<Ref<T>> FindComponentsInChildren(bool includeInactive = false) const {
    std::vector<Ref<T>> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }
  template <class T>
  Ref<T> FindComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (auto found = o->FindComponent<T>()) return found;
    }
    return {};
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Destroyed, or its destruction is under way (its hooks are running): nothing new may be
  // attached to it or parented under it.
  bool IsGoingAway() const { return destroying_ || IsDestroyed(); }

  // Runs when the object is destroyed, after its components' OnDestroyed.
  void AddDestroyListener(std::function<void()> listener);

  // Hierarchy, as seen through the transform.
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class SceneTree;

  void Attach(std::unique_ptr<Component> component);
  void MarkDestroyedNow() { MarkDestroyed(); }
  void SetParentObject(SceneObject* parent, bool worldPositionStays);
  void PropagateActivation(bool becameActive, bool isRoot);
  // Works activeInHierarchy_ out anew from the parent's, here and, where it changed, below.
  void RefreshActiveInHierarchy();
  // Destroyed: nothing below is active any more, even what is still being torn down.
  void ClearActiveInHierarchy();
  void SetSceneRecursive(Scene& scene);
  template <class T>
  void CollectInChildren(std::vector<Ref<T>>& found, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& r : FindComponents<T>()) found.push_back(r);
    for (auto& child : children_) {
      if (!child->IsDestroyed()) child->CollectInChildren<T>(found, includeInactive);
    }
  }

  Scene* scene_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ here and in every ancestor
  bool destroying_ = false;
  int layer_ = 0;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::function<void()>> destroyListeners_;
};

// Creates an empty object: a root of the active scene, or a child of `parent`.
SceneObject& CreateObject(Engine& engine, std::string name, Transform* parent = nullptr);

// Destroys at once: hooks run, every Ref reads false; memory goes at the end of the frame.
void Destroy(SceneObject& object);
void Destroy(Component& component);
void Destroy(const Ref<SceneObject>& object);

}  // namespace engine
