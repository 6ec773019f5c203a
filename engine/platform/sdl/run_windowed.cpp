#include "engine/platform/sdl/run_windowed.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/platform/sdl/frame_pacer.h"
#include "engine/platform/sdl/mixer_audio_device.h"
#include "engine/platform/sdl/sdl_event_source.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {

namespace {

// A paused game in the background still runs frames (to notice its return), but few.
constexpr int kPausedFrameRate = 10;

// Sound for as long as the window is open. Under the offscreen video driver (tests, screenshots)
// there is none, unless SDL_AUDIODRIVER asks for a driver by name.
class WindowAudio {
 public:
  explicit WindowAudio(Engine& engine) : engine_(engine) {
    const char* video = SDL_GetCurrentVideoDriver();
    const bool offscreen = video && std::strcmp(video, "offscreen") == 0;
    if (offscreen && !SDL_GetHint(SDL_HINT_AUDIODRIVER)) {
      engine_.GetLog().Info("audio: none under the offscreen video driver");
      return;
    }
    attached_ = AttachMixerAudio(engine_);
  }
  ~WindowAudio() {
    if (attached_) engine_.GetSystem<Audio>().DetachDevice();
  }
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;

 private:
  Engine& engine_;
  bool attached_ = false;
};

}  // namespace

int RunWindowed(Engine& engine, const WindowedOptions& options) {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderer> renderer;
  try {
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.hidden = options.hidden;
    windowOptions.vsync = options.vsync;
    window = std::make_unique<SdlWindow>(windowOptions);
    renderer = std::make_unique<GlRenderer>(engine, window->Api());
  } catch (const std::exception& e) {
    engine.GetLog().Error(e.what());
    return 1;
  }
  engine.GetLog().Info("window: " + window->Description());

  int width = 0, height = 0;
  window->DrawableSize(width, height);
  engine.SetCanvasSize(width, height);
  engine.GetSystem<Input>().AddSource(std::make_unique<SdlEventSource>(engine));
  std::optional<WindowAudio> audio;
  if (options.audio) audio.emplace(engine);

  FramePacer pacer;
  // The time counts from the first frame on, so opening the window does not eat into it.
  std::optional<double> end;
  while (!engine.QuitRequested()) {
    if (end && engine.GetTime().realtime + 1e-9 >= *end) break;
    engine.RunFrame();
    if (options.seconds && !end) end = engine.GetTime().realtime + *options.seconds;
    // The canvas follows the drawable size (set on resize by the event source).
    renderer->Render(engine.Options().width, engine.Options().height);
    window->DrawableSize(width, height);
    renderer->Present(width, height);
    window->Swap();
    pacer.Wait(engine.Paused() ? kPausedFrameRate : engine.TargetFrameRate());
  }

  if (!options.screenshot.empty()) {
    try {
      WritePng(options.screenshot, renderer->ReadFrame());
      engine.GetLog().Info("screenshot written to " + options.screenshot.string());
    } catch (const std::exception& e) {
      engine.GetLog().Error(e.what());
      return 1;
    }
  }
  return 0;
}

}  // namespace engine
