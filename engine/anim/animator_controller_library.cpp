/*
 * Hands out controllers from a map by name and reads a missing one from the folder on demand. Only
 * a controller that passed every check is stored, so a failed Get throws and the next one tries
 * the file again.
 */
#include "engine/anim/animator_controller_library.h"

#include <nlohmann/json.hpp>

#include "engine/content/content_limits.h"

namespace engine {

// The controller must not be null. One already stored under the name is replaced, but whoever
// holds the old one keeps it alive.
void AnimatorControllerLibrary::Add(std::shared_ptr<const AnimatorController> controller) {
  std::string name = controller->name;
  controllers_[std::move(name)] = std::move(controller);
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Get(std::string_view name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  const std::filesystem::path file = folder_ / (std::string(name) + ".json");
  const std::string source = (folder_.filename() / file.filename()).string();
  std::error_code ec;
  // With an error code, a failed file query gives false instead of throwing a filesystem error, so
  // it is reported like a missing file.
  if (!std::filesystem::is_regular_file(file, ec)) {
    throw AnimatorControllerError(source + ": controller: no such controller");
  }
  JsonReadResult read = ReadBoundedJsonFile(file, content_limits::kJson);
  if (read.fault) throw AnimatorControllerError(source + ": document: " + read.fault->Describe());
  const nlohmann::json document = std::move(read.value);
  auto controller = AnimatorController::Load(document, source);
  if (controller->name != name) {
    throw AnimatorControllerError(source + ": name: \"" + controller->name +
                                  "\" does not match the file name");
  }
  controllers_.emplace(std::string(name), controller);
  return controller;
}

}  // namespace engine
