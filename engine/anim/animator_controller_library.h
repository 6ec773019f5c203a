#pragma once
// Controllers by name, so that content can say "controller": "Runner". Files live in a folder as
// <Name>.json (format in animator_controller.h) and are read once, on first use; every Animator
// that names a controller shares the one loaded copy.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"
#include "engine/loop/engine.h"

namespace engine {

class AnimatorControllerLibrary : public System {
 public:
  explicit AnimatorControllerLibrary(Engine&) {}

  // Where named controllers are read from, normally <content>/Animators.
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  // The controller of that name. Throws AnimatorControllerError ("Animators/Name.json: field:
  // what") when there is no such file or it is broken.
  std::shared_ptr<const AnimatorController> Get(std::string_view name);
  // Makes a controller built in code available under its name.
  void Add(std::shared_ptr<const AnimatorController> controller);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace engine
