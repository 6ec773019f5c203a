#include "main/game_boot.h"

#include "app/app_components.h"
#include "app/enter_point.h"
#include "app/level_descriptions.h"
#include "camera/camera_components.h"
#include "engine/boot/boot.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "runner/runner_components.h"
#include "ui/ui_components.h"

namespace evac {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  RegisterAppComponents(registry);
  RegisterCameraComponents(registry);
  RegisterRunnerComponents(registry);
  RegisterUiComponents(registry);
}

void BootGame(engine::Engine& engine, const std::filesystem::path& contentDir) {
  engine::Boot(engine, {.contentDir = contentDir, .registerComponents = RegisterGameComponents});
  // The descriptions are read again, and kept, when the game's root is built; reading them here
  // stops a broken one before the first frame.
  LoadLevelDescriptions(engine);
}

void RequireEntryPoint(engine::Engine& engine) {
  if (const engine::Scene* main = engine.FindScene(engine::kMainSceneName)) {
    for (const auto& root : main->Roots()) {
      if (!root->IsDestroyed() && root->FindComponentInChildren<EnterPoint>()) return;
    }
  }
  const std::string& name = engine.GetSystem<engine::SceneManager>().SceneNameAt(0);
  throw engine::ContentError("Scenes/" + name + ".json", "objects",
                             "the main scene has no active object with an EnterPoint: nothing would start the game");
}

}  // namespace evac
