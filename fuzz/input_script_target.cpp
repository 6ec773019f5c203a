#include <string_view>

#include "engine/input/input_script.h"
#include "engine/services/json_reader.h"
#include "engine/services/log.h"
#include "fuzz/fuzz_targets.h"

namespace evac::fuzz {

int InputScript(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::InputScript script = engine::ParseInputScript(text, "Fuzz.txt");
    // What playing it writes: a trace record of each command and a log line for a press.
    engine::Log log;
    for (const engine::ScriptCommand& command : script.commands) {
      engine::WriteJson(nlohmann::json{{"object", command.objectName}, {"x", command.position.x}});
      log.Error("Fuzz.txt: no active UI object named '" + command.objectName + "'");
    }
  } catch (const engine::InputScriptError& e) {
    engine::Log().Error(e.what());  // the message quotes the script
  }
  return 0;
}

}  // namespace evac::fuzz
