#include "main/game_boot.h"

#include "app/game_sounds.h"
#include "app/level_descriptions.h"
#include "app/level_templates.h"
#include "app/prefabs_info.h"
#include "app/root/app_components.h"
#include "app/root/enter_point.h"
#include "camera/camera_components.h"
#include "engine/audio/audio.h"
#include "engine/boot/boot.h"
#include "engine/content/content_error.h"
#include "engine/content/content_system.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "extras/extras_components.h"
#include "props/props_components.h"
#include "runner/runner_components.h"
#include "shooting/shooting_components.h"
#include "ui/ui_components.h"

namespace evac {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  RegisterAppComponents(registry);
  RegisterCameraComponents(registry);
  RegisterPropsComponents(registry);
  RegisterRunnerComponents(registry);
  RegisterShootingComponents(registry);
  RegisterUiComponents(registry);
  RegisterExtrasComponents(registry);
}

void BootGame(engine::Engine& engine, const std::filesystem::path& contentDir) {
  engine::Boot(engine, {.contentDir = contentDir, .registerComponents = RegisterGameComponents});
  // The sound switch is read here, at start-up; the sounds themselves are made when a device
  // opens (headless runs have none).
  DefineGameSounds(engine.GetSystem<engine::Audio>());
  // The descriptions are read again, and kept, when the game's root is built; reading them here
  // stops a broken one, or one with an object no template makes, before the first frame.
  const auto levels = LoadLevelDescriptions(engine);
  auto& content = engine.GetSystem<engine::ContentSystem>();
  CheckLevelTemplates(engine, levels, content.TemplateComponent<PrefabsInfo>("PrefabsInfo").Get());
}

void RequireEntryPoint(engine::Engine& engine) {
  if (const engine::Scene* main = engine.FindScene(engine::kMainSceneName)) {
    for (const auto& root : main->Roots()) {
      if (!root->IsDestroyed() && root->FindComponentInChildren<EnterPoint>()) return;
    }
  }
  const std::string& name = engine.GetSystem<engine::SceneManager>().SceneNameAt(0);
  throw engine::ContentError(
      "Scenes/" + name + ".json", "objects",
      "the main scene has no active object with an EnterPoint: nothing would start the game");
}

}  // namespace evac
