#pragma once
// Plays an input script into the input system: each command is queued in the first input phase
// whose real time has reached the command's time.

#include <functional>
#include <optional>
#include <string>

#include "engine/input/input_script.h"
#include "engine/input/input_source.h"

namespace engine {

class Engine;

class InputScriptPlayer : public InputSource {
 public:
  // Where `press Name` taps: the centre of the named object, or nothing when there is none.
  using PressTarget = std::function<std::optional<glm::vec2>(const std::string& name)>;

  InputScriptPlayer(Engine& engine, InputScript script, PressTarget pressTarget);

  void Poll(Input& input) override;
  bool Finished() const { return next_ >= script_.commands.size(); }

 private:
  void Play(const ScriptCommand& command, Input& input);

  Engine& engine_;
  InputScript script_;
  PressTarget pressTarget_;
  size_t next_ = 0;
};

}  // namespace engine
