#include "engine/anim/animator_controller_library.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

void AnimatorControllerLibrary::Add(std::shared_ptr<const AnimatorController> controller) {
  std::string name = controller->name;
  controllers_[std::move(name)] = std::move(controller);
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Get(std::string_view name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  const std::filesystem::path file = folder_ / (std::string(name) + ".json");
  const std::string source = (folder_.filename() / file.filename()).string();
  std::ifstream in(file);
  if (!in) throw AnimatorControllerError(source + ": controller: no such controller");
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw AnimatorControllerError(source + ": document: " + e.what());
  }
  auto controller = AnimatorController::Load(document, source);
  if (controller->name != name) {
    throw AnimatorControllerError(source + ": name: \"" + controller->name +
                                  "\" does not match the file name");
  }
  controllers_.emplace(std::string(name), controller);
  return controller;
}

}  // namespace engine
