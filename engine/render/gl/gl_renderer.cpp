/*
 * Owns the passes and runs them in a fixed order over one draw list, rebuilt for each frame. The
 * scene goes before the particles, which test against its depth, and the UI is drawn last, over
 * both.
 */
#include "engine/render/gl/gl_renderer.h"

#include "engine/loop/engine.h"
#include "engine/render/gl/font_locator.h"

namespace engine {

namespace {

std::unique_ptr<SdfFont> LoadUiFont(Engine& engine) {
  return OpenUiFont(DefaultFontSearch(engine.GetPrefs().GetString(kUiFontSetting)),
                    engine.GetLog());
}

}  // namespace

GlRenderer::GlRenderer(Engine& engine, GlApi api, GlRendererOptions options)
    : engine_(engine),
      target_(options.samples),
      scene_(std::make_unique<ScenePass>(api)),
      particles_(std::make_unique<ParticlePass>(api)),
      ui_(std::make_unique<UiPass>(api, LoadUiFont(engine))) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(int width, int height) {
  target_.Begin(width, height);
  BuildDrawList(engine_, list_);
  // glClear obeys the depth mask: if it were still off, the old depths would stay.
  glDepthMask(GL_TRUE);
  const glm::vec4 clear = ClearColour(list_);
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene_->Draw(list_);
  particles_->Draw(list_);
  // Takes the target's size, not the arguments, since Begin raises sizes below 1.
  ui_->Draw(engine_, target_.Width(), target_.Height());
  target_.End();
}

}  // namespace engine
