#pragma once
// The scene tree: the live scenes and the asset scene, and the lifecycle of what they hold. It
// owns the list of live components, the start queue (components waiting for OnStart), the
// creation batch (components waiting for OnCreate) and the destroy queue (what Destroy took out
// of the hierarchy, freed at the end of the frame). The frame loop calls it once a phase; only
// the tree writes the lifecycle flags of scene objects and components.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Engine;
class Log;
class Scene;
class SceneObject;

class SceneTree {
 public:
  SceneTree(Engine& engine, Log& log);
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  // ---- scenes
  // A new, empty live scene. The first one becomes the active scene.
  Scene& CreateScene(std::string name, int buildIndex);
  // Destroys every object of the scene now; the scene itself goes at the end of the frame.
  void UnloadScene(Scene& scene);
  void UnloadAllScenes();
  std::vector<Scene*> LoadedScenes() const;
  Scene* FindScene(std::string_view name) const;
  // Where objects created without a parent go (a "Main" scene is made if there is none).
  Scene& ActiveScene();
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  // The inert scene that holds template objects.
  Scene& Assets() { return *assets_; }
  void DropAssets();

  // ---- lifecycle, called by the scene objects
  void RegisterComponent(Component& component);
  void DestroyObject(SceneObject& object);
  void DestroyComponent(Component& component);
  size_t LiveComponentCount() const { return components_.size(); }
  // The live components whose classes asked to be listed for drawing (see
  // Component::ListForDrawing), in the order they were made, destroyed ones included until the
  // end of their frame: a reader skips what is destroyed, disabled or inactive.
  const std::vector<Component*>& ComponentsForDrawing() const { return forDrawing_; }

  // While one exists, new components wait with OnCreate until the outermost batch ends, so that
  // a template's whole tree and its references exist first.
  class CreationBatch {
   public:
    explicit CreationBatch(SceneTree& tree);
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

   private:
    SceneTree& tree_;
  };

  // ---- the frame's phases
  // OnStart of every component that became active and enabled since the last frame.
  void StartNewComponents();
  void CallFrameHooks();
  void CallLateFrameHooks();
  // Frees what was destroyed during the frame.
  void FreeDestroyed();

  // Runs a component hook; an exception is logged as the failure of that one call.
  template <class F>
  void Guarded(Component& component, const char* hook, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      ReportHookError(component, hook, e.what());
    }
  }
  void ReportHookError(Component& component, const char* hook, const std::string& what);

 private:
  void CallFrameHooks(bool late);
  void CreateDeferred();
  void Activate(Component& component);

  Engine& engine_;
  Log& log_;
  std::unique_ptr<Scene> assets_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;

  std::vector<Component*> components_;
  std::vector<Component*> forDrawing_;
  std::vector<Component*> pendingStart_;
  int creationDepth_ = 0;
  std::vector<Component*> deferredCreate_;

  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  std::vector<std::unique_ptr<Scene>> deadScenes_;
};

}  // namespace engine
