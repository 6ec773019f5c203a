#include "main/game_boot.h"

#include "app/app_components.h"
#include "app/game_sounds.h"
#include "app/level_descriptions.h"
#include "app/level_templates.h"
#include "app/prefabs_info.h"
#include "camera/camera_components.h"
#include "engine/audio/audio.h"
#include "engine/boot/boot.h"
#include "engine/content/content_system.h"
#include "props/props_components.h"
#include "extras/extras_components.h"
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

}  // namespace evac
