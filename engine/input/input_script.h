#pragma once
// Input scripts: recorded or hand-written pointer input for headless runs and tests.
//
//   # one command a line; '#' starts a comment
//   500  tap 270 480        # down, and up one frame later
//   1200 down 100 200
//   1300 move 160 200
//   1400 up
//   9000 press RetryButton  # a tap at the centre of the named UI object
//   10000 focus off         # the window goes to the background (the game may pause)
//   11000 focus on          # and comes back
//   12000 quit
//
// Times are milliseconds of real time since the game started, never decreasing, on the run's
// clock, which runs on while the game is paused in the background (so that `focus on` comes);
// positions are screen pixels, origin at the bottom-left, y up. Every command acts on finger 0.

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A script that cannot be read or parsed; the message names the file and the line.
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ScriptCommandType { Down, Move, Up, Tap, Press, Focus, Quit };

struct ScriptCommand {
  int64_t ms = 0;
  ScriptCommandType type = ScriptCommandType::Tap;
  glm::vec2 position{0.0f};  // down, move, tap
  std::string objectName;    // press
  bool foreground = true;    // focus: on (true) or off
  int line = 0;              // where it came from, for messages
};

struct InputScript {
  std::string source;  // the file name, for messages
  std::vector<ScriptCommand> commands;
};

InputScript ParseInputScript(std::string_view text, const std::string& sourceName);
InputScript LoadInputScript(const std::filesystem::path& file);

}  // namespace engine
