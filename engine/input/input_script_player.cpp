/*
 * Feeds the commands of a script to the engine as their times come up. Each poll plays everything
 * due since the last one, moving an index that never goes back. Pointer commands become queued
 * events for finger 0, while focus and quit act on the engine at once. When tracing is on, each
 * command is recorded before it is carried out.
 */
#include "engine/input/input_script_player.h"

#include "engine/input/input.h"
#include "engine/loop/engine.h"

namespace engine {

InputScriptPlayer::InputScriptPlayer(Engine& engine, InputScript script, PressTarget pressTarget)
    : engine_(engine), script_(std::move(script)), pressTarget_(std::move(pressTarget)) {}

void InputScriptPlayer::Poll(Input& input) {
  // A small tolerance: the simulated clock's frame times are sums of 1/60 s.
  const double nowMs = engine_.GetTime().realtime * 1000.0 + 1e-6;
  // A long frame can make several commands due; they play in script order within the same poll.
  while (next_ < script_.commands.size() &&
         static_cast<double>(script_.commands[next_].ms) <= nowMs) {
    // The index moves on before the command runs, so a command that throws is not played again.
    Play(script_.commands[next_++], input);
  }
}

namespace {
const char* CommandName(ScriptCommandType type) {
  switch (type) {
    case ScriptCommandType::Down:
      return "down";
    case ScriptCommandType::Move:
      return "move";
    case ScriptCommandType::Up:
      return "up";
    case ScriptCommandType::Tap:
      return "tap";
    case ScriptCommandType::Press:
      return "press";
    case ScriptCommandType::Focus:
      return "focus";
    case ScriptCommandType::Quit:
      return "quit";
  }
  return "?";
}
}  // namespace

void InputScriptPlayer::Play(const ScriptCommand& command, Input& input) {
  // The JSON fields are built only when the trace will use them.
  if (engine_.GetTrace().Enabled()) {
    nlohmann::json fields = {{"command", CommandName(command.type)}, {"line", command.line}};
    if (command.type == ScriptCommandType::Press) fields["object"] = command.objectName;
    if (command.type == ScriptCommandType::Focus)
      fields["value"] = command.foreground ? "on" : "off";
    if (command.type == ScriptCommandType::Down || command.type == ScriptCommandType::Move ||
        command.type == ScriptCommandType::Tap) {
      fields["x"] = command.position.x;
      fields["y"] = command.position.y;
    }
    engine_.GetTrace().Record("input", fields);
  }
  switch (command.type) {
    case ScriptCommandType::Down:
      input.Down(0, command.position);
      break;
    case ScriptCommandType::Move:
      input.Move(0, command.position);
      break;
    case ScriptCommandType::Up:
      input.Up(0);
      break;
    case ScriptCommandType::Tap:
      // The input system holds the up back until the frame after the down.
      input.Down(0, command.position);
      input.Up(0);
      break;
    case ScriptCommandType::Press: {
      // The name is looked up when the command plays, so the object need not exist when the script
      // is loaded. With no lookup function set, every press counts as not found, is logged and
      // skipped, and the script carries on.
      const auto target = pressTarget_ ? pressTarget_(command.objectName) : std::nullopt;
      if (!target) {
        engine_.GetLog().Error(script_.source + ":" + std::to_string(command.line) +
                               ": no active UI object named '" + command.objectName +
                               "'; the press is skipped");
        break;
      }
      input.Down(0, *target);
      input.Up(0);
      break;
    }
    case ScriptCommandType::Focus:
      // The current frame's paused flag was settled before this phase, so a change here shows in
      // the time values from the next frame on.
      engine_.GetBackgroundPause().SetInForeground(command.foreground);
      break;
    case ScriptCommandType::Quit:
      // Only a request: the current frame still runs to its end.
      engine_.RequestQuit();
      break;
  }
}

}  // namespace engine
