#pragma once
// Frames of a running game drawn into a hidden window (SDL's offscreen driver in the test run) at
// the default 540 x 960 canvas. With EVAC_RENDER_DIR set, each frame is also written there as
// <name>.png.

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/png_writer.h"
#include "tests/engine/render_gl/keep_gl_driver.h"
#include "tests/engine/render_gl/offscreen_fixture.h"

namespace evac::test {

class FrameCapture {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  // False, with the reason in `whyNot`, where the machine has no OpenGL context.
  bool Open(engine::Engine& engine, std::string& whyNot) {
    window_ = OpenHiddenWindow(kWidth, kHeight, std::nullopt, whyNot);
    if (!window_) return false;
    renderer_ = std::make_unique<engine::GlRenderer>(engine, window_->Api());
    return true;
  }
  // The renderer goes before its window.
  void Close() {
    renderer_.reset();
    window_.reset();
  }

  engine::FrameImage Frame(const std::string& name) {
    renderer_->Render(kWidth, kHeight);
    engine::FrameImage frame = renderer_->ReadFrame();
    if (const char* dir = std::getenv("EVAC_RENDER_DIR"))
      engine::WritePng(std::string(dir) + "/" + name + ".png", frame);
    return frame;
  }

 private:
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::GlRenderer> renderer_;
};

}  // namespace evac::test
