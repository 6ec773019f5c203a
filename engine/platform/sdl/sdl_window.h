#pragma once
// The game's window with its OpenGL context: OpenGL 3.3 core where the driver has it, else
// OpenGL ES 3.0. High-DPI aware: the drawable size in pixels can be larger than the window's size
// in screen points, and the frame is drawn at the drawable size.

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/render/gl/gl_api.h"

struct SDL_Window;

namespace engine {

// The window or its context could not be made (no display, no OpenGL driver).
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "Evac";
  int width = 540;  // screen points
  int height = 960;
  bool hidden = false;
  bool vsync = true;
  // Only this API; unset: OpenGL 3.3 core, else OpenGL ES 3.0.
  std::optional<GlApi> api;
};

class SdlWindow {
 public:
  // Starts SDL's video (and with it the event queue) for as long as it lives. Throws WindowError.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  GlApi Api() const { return api_; }
  // The size of the frame in pixels.
  void DrawableSize(int& width, int& height) const;
  void Swap();
  SDL_Window* Handle() const { return window_; }
  // The renderer's description, e.g. "OpenGL 3.3 core: llvmpipe (LLVM 15.0.6, 256 bits)".
  const std::string& Description() const { return description_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GlApi api_ = GlApi::Core33;
  std::string description_;
};

}  // namespace engine
