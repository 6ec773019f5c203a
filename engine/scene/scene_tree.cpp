/*
 * Runs the life of scenes, objects and components. RegisterComponent lists a component and
 * activates it, at once or when the outermost CreationBatch ends; StartNewComponents later gives
 * it OnStart, and from then on the frame hooks reach it. Destruction has two stages: the hooks run
 * and the Refs go dead at once, while the memory waits in the dead lists until FreeDestroyed. The
 * working lists hold raw pointers, so they depend on that delay.
 */
#include "engine/scene/scene_tree.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/log.h"

namespace engine {

namespace {
std::string TypeName(const Component& component) {
  int status = 0;
  const char* mangled = typeid(component).name();
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Falls back to the raw type name when demangling fails. The demangled buffer comes from malloc,
  // hence the free below, which accepts null.
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  return name;
}
}  // namespace

// The asset scene is kept outside scenes_, so LoadedScenes and FindScene do not return it.
SceneTree::SceneTree(Engine& engine, Log& log)
    : engine_(engine), log_(log), assets_(std::make_unique<Scene>(engine, "Assets", -1, true)) {}

SceneTree::~SceneTree() = default;

// ---- scenes -----------------------------------------------------------------

Scene& SceneTree::CreateScene(std::string name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(engine_, std::move(name), buildIndex, false));
  // The first scene made becomes the active one and later ones do not replace it.
  if (!activeScene_) activeScene_ = scenes_.back().get();
  return *scenes_.back();
}

void SceneTree::UnloadScene(Scene& scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes_.end()) return;
  // Root by root as they stand, so that one a destroy hook makes in this scene goes too.
  for (;;) {
    // The search starts over after each destruction, because hooks may have changed roots_ and
    // made its iterators invalid.
    auto next = std::find_if(scene.roots_.begin(), scene.roots_.end(),
                             [](const auto& r) { return !r->IsGoingAway(); });
    if (next == scene.roots_.end()) break;
    DestroyObject(**next);
  }
  // Destroyed objects still point to their scene, so it is kept until FreeDestroyed has freed
  // them.
  deadScenes_.push_back(std::move(*it));
  scenes_.erase(it);
  if (activeScene_ == &scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneTree::UnloadAllScenes() {
  while (!scenes_.empty()) UnloadScene(*scenes_.front());
}

std::vector<Scene*> SceneTree::LoadedScenes() const {
  std::vector<Scene*> loaded;
  for (auto& s : scenes_) loaded.push_back(s.get());
  return loaded;
}

Scene* SceneTree::FindScene(std::string_view name) const {
  for (auto& s : scenes_) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

Scene& SceneTree::ActiveScene() {
  if (!activeScene_) CreateScene("Main", 0);
  return *activeScene_;
}

void SceneTree::DropAssets() { assets_.reset(); }

// ---- the frame's phases -----------------------------------------------------

void SceneTree::StartNewComponents() {
  std::vector<Component*> starting;
  // With the list swapped out, a component added by an OnStart goes into the fresh pendingStart_
  // and waits for the next call.
  starting.swap(pendingStart_);
  for (Component* c : starting) {
    if (c->IsDestroyed()) continue;
    if (!c->created_ || !c->IsActiveAndEnabled()) {
      pendingStart_.push_back(c);  // starts when it first becomes active
      continue;
    }
    c->started_ = true;
    Guarded(*c, "OnStart", [&] { c->OnStart(); });
  }
}

void SceneTree::CallFrameHooks() { CallFrameHooks(false); }

void SceneTree::CallLateFrameHooks() { CallFrameHooks(true); }

void SceneTree::CallFrameHooks(bool late) {
  // Components added by a hook lie beyond this count and wait for the next pass. Indexing matters,
  // as an addition may move the vector's storage.
  const size_t count = components_.size();
  const uint8_t hook = late ? Component::kOnLateFrameHook : Component::kOnFrameHook;
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // Both bits are set at first, giving 3. If OnLateFrame is not overridden, its base version
    // clears bit 2 on the first call, leaving 1, and later late passes stop here.
    if (!(c->frameHooks_ & hook)) continue;  // it has none
    if (c->IsDestroyed() || !c->started_ || !c->IsActiveAndEnabled()) continue;
    if (late) {
      Guarded(*c, "OnLateFrame", [&] { c->OnLateFrame(); });
    } else {
      Guarded(*c, "OnFrame", [&] { c->OnFrame(); });
    }
  }
}

void SceneTree::FreeDestroyed() {
  if (deadObjects_.empty() && deadComponents_.empty() && deadScenes_.empty()) return;
  auto dead = [](Component* c) { return c->IsDestroyed(); };
  // The raw lists are purged before the owners below are cleared, because the test reads each
  // component and needs its memory.
  std::erase_if(components_, dead);
  std::erase_if(forDrawing_, dead);
  std::erase_if(pendingStart_, dead);
  std::erase_if(deferredCreate_, dead);
  deadComponents_.clear();
  deadObjects_.clear();
  // Scenes go last, after the objects that point to them.
  deadScenes_.clear();
}

// ---- components -------------------------------------------------------------

void SceneTree::ReportHookError(Component& component, const char* hook, const std::string& what) {
  log_.Error(TypeName(component) + "." + hook + " failed: " + what);
}

SceneTree::CreationBatch::CreationBatch(SceneTree& tree) : tree_(tree) { ++tree_.creationDepth_; }

SceneTree::CreationBatch::~CreationBatch() {
  // Batches nest: with two open the depth goes 2, 1, 0, and only the step to 0 runs the deferred
  // OnCreate calls.
  if (--tree_.creationDepth_ == 0) tree_.CreateDeferred();
}

void SceneTree::RegisterComponent(Component& component) {
  component.live_ = true;
  components_.push_back(&component);
  if (component.listedForDrawing_) forDrawing_.push_back(&component);
  // Listed for starting whether active or not; StartNewComponents keeps it waiting until it is
  // created and active.
  pendingStart_.push_back(&component);
  if (creationDepth_ > 0) {
    deferredCreate_.push_back(&component);
  } else {
    Activate(component);
  }
}

void SceneTree::CreateDeferred() {
  // OnCreate may build further templates; those join the list and are created in turn.
  for (size_t i = 0; i < deferredCreate_.size(); ++i) {
    Component* c = deferredCreate_[i];
    if (!c->IsDestroyed()) Activate(*c);
  }
  deferredCreate_.clear();
}

void SceneTree::Activate(Component& c) {
  // A batch that closes inside an OnCreate walks the deferred list again from the front, and this
  // keeps components from being created twice.
  if (c.created_) return;
  c.created_ = true;
  Guarded(c, "OnCreate", [&] { c.OnCreate(); });
  // Asked again because OnCreate may have destroyed or disabled the component, or deactivated its
  // object.
  if (!c.IsDestroyed() && c.IsActiveAndEnabled()) Guarded(c, "OnEnabled", [&] { c.OnEnabled(); });
}

void SceneTree::DestroyComponent(Component& c) {
  if (c.IsDestroyed() || c.destroying_) return;
  if (c.owner_->destroying_) return;  // the owner's teardown is telling every component already
  // Set before the hooks, so a hook that destroys its own component again returns at the top, and
  // SetEnabled sends nothing more.
  c.destroying_ = true;
  if (c.live_ && c.created_) {
    if (c.IsActiveAndEnabled()) Guarded(c, "OnDisabled", [&] { c.OnDisabled(); });
    Guarded(c, "OnDestroyed", [&] { c.OnDestroyed(); });
  }
  // Marked only after the hooks, so Refs to the component still work inside them.
  c.MarkDestroyedNow();
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    // Ownership moves to the dead list, as callers further up the stack may still hold the
    // pointer.
    deadComponents_.push_back(std::move(*it));
    list.erase(it);
  }
}

void SceneTree::DestroyObject(SceneObject& root) {
  if (root.IsDestroyed() || root.destroying_) return;
  std::vector<SceneObject*> subtree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->destroying_ || o->IsDestroyed()) continue;
    subtree.push_back(o);
    // Pushed in reverse so that they pop in order: for children A and B, B is pushed first and A,
    // with its descendants, is visited before B.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  // Which components were running, before anything changes.
  std::vector<std::pair<Component*, bool>> components;
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      // Recorded up front, so a hook that disables another component here cannot change who is
      // told OnDisabled.
      const bool hooked = c->live_ && c->created_ && !c->destroying_;
      components.emplace_back(c.get(), hooked && c->IsActiveAndEnabled());
    }
  }
  // The whole subtree is flagged before the first hook. Attach and SetParentObject then refuse to
  // add to it, and DestroyComponent leaves its components alone, so the lists walked below keep
  // their contents.
  for (SceneObject* o : subtree) o->destroying_ = true;
  for (auto& [component, wasRunning] : components) {
    Component* c = component;
    if (wasRunning) Guarded(*c, "OnDisabled", [c] { c->OnDisabled(); });
  }
  // Every OnDisabled in the subtree has run before the first OnDestroyed. Each object's listeners
  // follow its own components' hooks.
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      // Already being torn down by DestroyComponent further up the stack, which sends its
      // remaining hooks.
      if (c->destroying_) continue;
      c->destroying_ = true;
      if (c->live_ && c->created_) Guarded(*c, "OnDestroyed", [&] { c->OnDestroyed(); });
    }
    auto listeners = std::move(o->destroyListeners_);
    for (auto& listener : listeners) {
      try {
        listener();
      } catch (const std::exception& e) {
        log_.Error("a destroy listener of " + o->Name() + " failed: " + e.what());
      }
    }
  }
  // Marking waits until all hooks and listeners are done, so during teardown Refs between objects
  // of the subtree can still be followed.
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) c->MarkDestroyedNow();
    o->MarkDestroyedNow();
  }
  root.ClearActiveInHierarchy();
  // Out of the hierarchy now, so child counts are right at once; freed at the end of the frame.
  // Searched from the back: undoing a build, or checking a scene, takes the newest first, and
  // each removal is then quick however many roots the scene has.
  auto& siblings = root.parent_ ? root.parent_->children_ : root.scene_->roots_;
  auto it = std::find_if(siblings.rbegin(), siblings.rend(),
                         [&](const auto& p) { return p.get() == &root; });
  if (it != siblings.rend()) {
    // Only the root changes hands; its descendants go with it, as their parents own them.
    deadObjects_.push_back(std::move(*it));
    // Turns the reverse iterator into a forward one to the same element: in [a, b, c] with it at
    // b, it.base() is c and std::next(it).base() is b.
    siblings.erase(std::next(it).base());
  }
  root.parent_ = nullptr;
}

}  // namespace engine
