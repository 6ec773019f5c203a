/*
 * Renders one frame of the engine's current state in a hidden window and saves it as a PNG.
 * Exceptions derived from std::exception end up in the log and as a return value of 1.
 */
#include "engine/platform/sdl/offscreen_capture.h"

#include <memory>

#include "engine/loop/engine.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {

int CaptureFrame(Engine& engine, const std::filesystem::path& file) {
  try {
    WindowOptions options;
    options.title = "Evac capture";
    options.width = engine.Options().width;
    options.height = engine.Options().height;
    options.hidden = true;
    options.vsync = false;
    SdlWindow window(options);
    // Declared after the window, so it is destroyed first, while the GL context still exists.
    GlRenderer renderer(engine, window.Api());
    renderer.Render(engine.Options().width, engine.Options().height);
    WritePng(file, renderer.ReadFrame());
  } catch (const std::exception& e) {
    engine.GetLog().Error(std::string("screenshot: ") + e.what());
    return 1;
  }
  engine.GetLog().Info("screenshot written to " + file.string());
  return 0;
}

}  // namespace engine
