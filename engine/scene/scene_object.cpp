/*
 * Keeps the object hierarchy consistent: who owns whom, which scene an object is in, and whether
 * it is active. Changes of activity follow one pattern: the stored flags of the subtree are
 * brought up to date first, and only then does PropagateActivation call the hooks, so a hook sees
 * the final state. New components are handed to the SceneTree, which runs their lifecycle, and the
 * Destroy functions pass their work to it too.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/loop/engine.h"
#include "engine/scene/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children first, then components: a component's destructor may still look at its object.
  children_.clear();
  components_.clear();
}

Engine& SceneObject::GetEngine() const { return scene_->GetEngine(); }

void SceneObject::RefreshActiveInHierarchy() {
  const bool active = activeSelf_ && (!parent_ || parent_->ActiveInHierarchy());
  if (active == activeInHierarchy_) return;  // nothing below changes either
  activeInHierarchy_ = active;
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

// Unlike the refresh above, this does not stop early and ignores activeSelf_: the whole subtree is
// cleared.
void SceneObject::ClearActiveInHierarchy() {
  activeInHierarchy_ = false;
  for (auto& child : children_) child->ClearActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool before = ActiveInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  const bool after = ActiveInHierarchy();
  // Under an inactive parent the effective state does not change, so no hook runs. During
  // destruction the SceneTree sends OnDisabled itself.
  if (before != after && !destroying_) PropagateActivation(after, true);
}

// Tells the enabled components of every object whose activity in the hierarchy just changed.
void SceneObject::PropagateActivation(bool becameActive, bool isRoot) {
  // The root is exempt because SetActive(false) has just cleared its own flag, yet its components
  // must still be told.
  if (!isRoot && !activeSelf_) return;  // its subtree was and stays inactive
  Engine& engine = GetEngine();
  // A snapshot: a hook may destroy a sibling (which leaves the list) or add one (told on its own).
  std::vector<Component*> components;
  // The raw pointers outlive a destroy made by a hook, since the SceneTree holds destroyed
  // components until FreeDestroyed.
  for (auto& c : components_) components.push_back(c.get());
  for (Component* c : components) {
    if (c->IsDestroyed()) continue;
    // A component still waiting for OnCreate is passed over; it gets its OnEnabled from
    // SceneTree::Activate.
    if (!c->live_ || !c->created_ || !c->enabled_ || c->destroying_) continue;
    if (becameActive) {
      engine.Guarded(*c, "OnEnabled", [&] { c->OnEnabled(); });
    } else {
      engine.Guarded(*c, "OnDisabled", [&] { c->OnDisabled(); });
    }
  }
  // Walked by index with the size read anew, because a hook may add children and move the vector's
  // storage.
  for (size_t i = 0; i < children_.size(); ++i)
    children_[i]->PropagateActivation(becameActive, false);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  if (IsGoingAway())
    throw std::logic_error("a component cannot be added to " + name_ +
                           ", which is being destroyed");
  // The owner must be set before RegisterComponent, which may run OnCreate at once, and that hook
  // may ask for the transform or engine.
  component->owner_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  // Components in an asset scene are not registered, so live_ stays false and they get no hooks.
  if (!scene_->IsAsset()) GetEngine().GetSceneTree().RegisterComponent(c);
}

void SceneObject::AddDestroyListener(std::function<void()> listener) {
  if (IsDestroyed()) {
    listener();
    return;
  }
  destroyListeners_.push_back(std::move(listener));
}

void SceneObject::SetSceneRecursive(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::SetParentObject(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (IsGoingAway()) return;
  if (parent && parent->IsGoingAway()) {
    throw std::logic_error(name_ + " cannot go under " + parent->name_ +
                           ", which is being destroyed");
  }
  // Starts at the new parent itself. With A over B over C, moving A under C visits C, B, then A,
  // and throws.
  for (SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) throw std::logic_error("an object cannot become its own descendant");
  }
  if (parent && parent->scene_->IsAsset() != scene_->IsAsset()) {
    throw std::logic_error("a live object and a template object cannot be parented together");
  }
  // Read while the old parent is still linked; after the move the same local values would give
  // another world pose.
  const glm::vec3 worldPosition = transform_.Position();
  const glm::quat worldRotation = transform_.Rotation();
  const bool wasActive = ActiveInHierarchy();

  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
  // Ownership rests in this local between the two lists; erasing the entry without it would delete
  // the object.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);

  parent_ = parent;
  if (parent) {
    if (parent->scene_ != scene_) SetSceneRecursive(*parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    // Without a parent, the object becomes a root of the scene it is already in.
    scene_->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) transform_.SetPositionAndRotation(worldPosition, worldRotation);

  RefreshActiveInHierarchy();
  const bool isActive = ActiveInHierarchy();
  // Comes last, so that hooks find the parent, scene and pose already settled.
  if (wasActive != isActive) PropagateActivation(isActive, true);
}

SceneObject& CreateObject(Engine& engine, std::string name, Transform* parent) {
  // Checked before anything is made: SetParentObject would refuse too, but only after a stray root
  // had been added to the scene.
  if (parent && parent->Owner().IsGoingAway()) {
    throw std::logic_error(name + " cannot be made under " + parent->Owner().Name() +
                           ", which is being destroyed");
  }
  // Taking the parent's scene keeps live and template objects apart, which SetParentObject insists
  // on.
  Scene& scene = parent ? parent->Owner().GetScene() : engine.ActiveScene();
  SceneObject& object = scene.CreateRoot(std::move(name));
  if (parent) object.GetTransform().SetParent(parent, false);
  return object;
}

void Destroy(SceneObject& object) { object.GetEngine().GetSceneTree().DestroyObject(object); }

void Destroy(Component& component) {
  component.GetEngine().GetSceneTree().DestroyComponent(component);
}

void Destroy(const Ref<SceneObject>& object) {
  // An empty Ref, or one whose object is already destroyed, is ignored.
  if (SceneObject* o = object.TryGet()) Destroy(*o);
}

}  // namespace engine
