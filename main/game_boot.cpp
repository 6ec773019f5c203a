#include "main/game_boot.h"

#include "app/app_components.h"
#include "app/level_descriptions.h"
#include "camera/camera_components.h"
#include "engine/boot/boot.h"
#include "extras/extras_components.h"
#include "runner/runner_components.h"
#include "ui/ui_components.h"

namespace evac {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  RegisterAppComponents(registry);
  RegisterCameraComponents(registry);
  RegisterRunnerComponents(registry);
  RegisterUiComponents(registry);
  RegisterExtrasComponents(registry);
}

void BootGame(engine::Engine& engine, const std::filesystem::path& contentDir) {
  engine::Boot(engine, {.contentDir = contentDir, .registerComponents = RegisterGameComponents});
  // The descriptions are read again, and kept, when the game's root is built; reading them here
  // stops a broken one before the first frame.
  LoadLevelDescriptions(engine);
}

}  // namespace evac
