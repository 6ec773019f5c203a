#pragma once
// The windowed game: opens the window and the sound card, feeds the window's events to the
// input, and runs the engine's frames with drawing until the game asks to quit (window closed,
// Escape, the engine's RequestQuit) or the given time is up. The caller shuts the engine down
// afterwards, which runs the quit handlers.

#include <filesystem>
#include <optional>

namespace engine {

class Engine;

struct WindowedOptions {
  int width = 540;  // window size in screen points; the canvas gets the drawable size in pixels
  int height = 960;
  std::optional<double> seconds;     // stop after this much real time from the first frame
  std::filesystem::path screenshot;  // when set, the last frame is written here as PNG
  bool hidden = false;  // no visible window (with --screenshot on a machine without a display)
  bool vsync = true;
  bool audio = true;  // open the sound card (none under the offscreen driver)
};

// 0 when the run went well; 1 when no window could be opened or the screenshot not written
// (the reason is in the engine's error log).
int RunWindowed(Engine& engine, const WindowedOptions& options);

}  // namespace engine
