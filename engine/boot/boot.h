#pragma once
// Start-up of the engine's modules from a content folder: opens the content, registers every
// component type, configures physics and the asset libraries from project.json, bakes navigation
// for every scene that loads, and checks every template and scene before play. Bad content throws
// engine::ContentError naming the file and the field; nothing has been written by then.

#include <filesystem>
#include <functional>

namespace engine {

class ComponentRegistry;
class Engine;

struct BootOptions {
  std::filesystem::path contentDir;
  // The game's own component types.
  std::function<void(ComponentRegistry&)> registerComponents;
};

void Boot(Engine& engine, const BootOptions& options);

}  // namespace engine
