#pragma once
// Draws a frame of the engine's live scenes with OpenGL: the 3D view from the main camera (lit
// meshes, figures, blob shadows, fog, particles), then the canvases on top. It needs a current
// GL context (a window's, or a hidden one) and draws into a framebuffer of its own, which can be
// shown in the window or read back, so it works the same with or without a screen.

#include <memory>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/particle_pass.h"
#include "engine/render/gl/png_writer.h"
#include "engine/render/gl/render_target.h"
#include "engine/render/gl/scene_pass.h"
#include "engine/render/gl/ui_pass.h"

namespace engine {

class Engine;

struct GlRendererOptions {
  int samples = 4;  // multisampling of the frame; 0 for none
};

class GlRenderer {
 public:
  // Compiles the shaders and loads the UI font (see font_locator.h; the stored setting comes from
  // the engine's prefs). Problems with the font are logged and texts are left out; a shader that
  // does not compile throws GlError.
  GlRenderer(Engine& engine, GlApi api, GlRendererOptions options = {});
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws the engine's current state into a frame of `width` x `height` pixels.
  void Render(int width, int height);
  // Shows the last frame in the window's framebuffer.
  void Present(int windowWidth, int windowHeight) const {
    target_.Present(windowWidth, windowHeight);
  }
  // The last frame drawn.
  FrameImage ReadFrame() const { return target_.Read(); }

  bool HasFont() const { return ui_->HasFont(); }
  const DrawList& LastDrawList() const { return list_; }
  // Draw calls of the last frame's 3D view.
  int LastDrawCalls() const { return scene_->DrawCalls(); }

 private:
  Engine& engine_;
  RenderTarget target_;
  std::unique_ptr<ScenePass> scene_;
  std::unique_ptr<ParticlePass> particles_;
  std::unique_ptr<UiPass> ui_;
  DrawList list_;
};

}  // namespace engine
