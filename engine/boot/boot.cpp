/*
 * Takes an engine whose systems already exist from a content folder to a loaded main scene. The
 * order carries the dependencies: content is opened before its project settings are read,
 * component types are registered before templates and scenes that name them are loaded, and the
 * baking listener is in place before the main scene loads, so that scene is covered too.
 */
#include "engine/boot/boot.h"

#include "engine/anim/animator_controller_library.h"
#include "engine/boot/engine_components.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/content_system.h"
#include "engine/content/scene_manager.h"
#include "engine/loop/engine.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material_library.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Whether anything in the scene gives the navigation mesh a triangle: colliders that add
// nothing (props, triggers) do not make a scene one to bake.
bool HasNavGeometry(const Scene& scene) {
  NavGeometryBuilder geometry;
  for (const auto& root : scene.Roots()) {
    if (root->IsDestroyed()) continue;
    for (const auto& contributor : root->FindComponentsInChildren<INavGeometry>()) {
      contributor->AppendNavGeometry(geometry);
      // One triangle settles the question, so the rest of the scene is not walked. The builder is
      // only a scratch pad and is dropped on return.
      if (!geometry.Empty()) return true;
    }
  }
  return false;
}

}  // namespace

void Boot(Engine& engine, const BootOptions& options) {
  std::error_code ec;
  // With an error code passed in, a failed lookup gives false instead of a filesystem exception,
  // so the caller gets a ContentError either way.
  if (!std::filesystem::is_directory(options.contentDir, ec)) {
    throw ContentError(options.contentDir.string(), "", "there is no content folder here");
  }
  auto& content = engine.GetSystem<ContentSystem>();
  content.Open(options.contentDir);
  RegisterEngineComponents(content.Registry());
  if (options.registerComponents) options.registerComponents(content.Registry());

  try {
    // Reading the settings and applying them are both inside the try, so a std::exception from
    // either reaches the caller as a ContentError that names project.json and its physics section.
    engine.GetSystem<PhysicsWorld>().Configure(PhysicsSettingsFromProject(content.Project()));
  } catch (const std::exception& e) {
    throw ContentError("project.json", "physics", e.what());
  }
  engine.GetSystem<MaterialLibrary>().SetFolder(options.contentDir / "Materials");
  engine.GetSystem<AnimatorControllerLibrary>().SetFolder(options.contentDir / "Animators");

  auto& scenes = engine.GetSystem<SceneManager>();
  scenes.AddSceneLoadedListener([&engine](Scene& scene) {
    if (HasNavGeometry(scene)) engine.GetSystem<NavigationSystem>().BakeScene(scene);
  });

  content.LoadAllTemplates();
  scenes.CheckBuild();
  scenes.LoadMainScene();
}

}  // namespace engine
