#include "main/game_boot.h"

#include "app/app_components.h"
#include "app/level_descriptions.h"
#include "app/level_templates.h"
#include "app/prefabs_info.h"
#include "camera/camera_components.h"
#include "engine/boot/boot.h"
#include "engine/content/content_system.h"
#include "props/props_components.h"
#include "runner/runner_components.h"
#include "ui/ui_components.h"

namespace evac {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  RegisterAppComponents(registry);
  RegisterCameraComponents(registry);
  RegisterPropsComponents(registry);
  RegisterRunnerComponents(registry);
  RegisterUiComponents(registry);
}

void BootGame(engine::Engine& engine, const std::filesystem::path& contentDir) {
  engine::Boot(engine, {.contentDir = contentDir, .registerComponents = RegisterGameComponents});
  // The descriptions are read again, and kept, when the game's root is built; reading them here
  // stops a broken one, or one with an object no template makes, before the first frame.
  const auto levels = LoadLevelDescriptions(engine);
  auto& content = engine.GetSystem<engine::ContentSystem>();
  CheckLevelTemplates(engine, levels, content.TemplateComponent<PrefabsInfo>("PrefabsInfo").Get());
}

}  // namespace evac
