#pragma once
// A headless engine with a hidden window's GL context and a renderer, and a small scene built in
// code: a street of boxes, a light, a camera, runners posed by their animators, and a canvas with
// a label and a button. Without a GL context (no EGL or GL driver on the machine) the tests skip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_library.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/figure_renderer.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/png_writer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/headless_engine.h"

namespace evac::test {

constexpr int kFrameWidth = 540;
constexpr int kFrameHeight = 960;

inline std::shared_ptr<engine::Material> Colour(glm::vec4 colour) {
  auto material = std::make_shared<engine::Material>();
  material->baseColour = colour;
  return material;
}

// A hidden window for drawing into, or none where the machine has no GL context; then `whyNot`
// says why, for the skip message.
inline std::unique_ptr<engine::SdlWindow> OpenHiddenWindow(int width, int height,
                                                           std::optional<engine::GlApi> api,
                                                           std::string& whyNot) {
  try {
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.api = api;
    return std::make_unique<engine::SdlWindow>(options);
  } catch (const engine::WindowError& e) {
    whyNot = e.what();
    return nullptr;
  }
}

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    window_ = OpenHiddenWindow(kFrameWidth, kFrameHeight, requestedApi_, whyNot);
    if (!window_)
      GTEST_SKIP() << "no OpenGL context on this machine, rendering not tested: " << whyNot;
    renderer_ = std::make_unique<engine::GlRenderer>(*engine_, window_->Api());
  }
  void TearDown() override {
    renderer_.reset();  // GL objects go while the context lives
    window_.reset();
  }

  engine::FrameImage Render() {
    renderer_->Render(kFrameWidth, kFrameHeight);
    return renderer_->ReadFrame();
  }
  // Writes the frame to $EVAC_RENDER_DIR/<name>.png, for looking at it.
  void Keep(const engine::FrameImage& frame, const std::string& name) {
    if (const char* dir = std::getenv("EVAC_RENDER_DIR"))
      engine::WritePng(std::string(dir) + "/" + name + ".png", frame);
  }

  engine::MeshRenderer& Box(const std::string& name, glm::vec3 position, glm::vec3 scale,
                            glm::vec4 colour) {
    auto& object = engine_.Create(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    auto& mesh = object.AddComponent<engine::MeshRenderer>();
    mesh.material = Colour(colour);
    return mesh;
  }

  engine::Camera& AddCamera(glm::vec3 position, glm::vec3 target) {
    auto& object = engine_.Create("Main Camera");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetRotation(engine::LookRotation(target - position));
    auto& camera = object.AddComponent<engine::Camera>();
    camera.isMain = true;
    return camera;
  }

  void AddStreet() {
    auto& sun = engine_.Create("Sun").AddComponent<engine::Light>();
    sun.GetTransform().SetRotation(engine::LookRotation({0.4f, -1.0f, 0.6f}));
    auto& road = Box("Road", {0, -0.5f, 20}, {12, 1, 60}, {0.32f, 0.33f, 0.36f, 1});
    road.material->pattern = engine::MaterialPattern::Stripes;
    road.material->patternColour = {0.4f, 0.4f, 0.43f, 1};
    road.material->patternScale = 3.0f;
    Box("Wall Left", {-6.5f, 1.5f, 20}, {1, 3, 60}, {0.75f, 0.55f, 0.4f, 1});
    Box("Wall Right", {6.5f, 1.5f, 20}, {1, 3, 60}, {0.55f, 0.6f, 0.75f, 1});
    Box("Car", {2.5f, 0.6f, 8}, {2, 1.2f, 4}, {0.85f, 0.2f, 0.15f, 1});
  }

  engine::FigureRenderer& Runner(const std::string& name, engine::BodyStyle style,
                                 glm::vec3 position, glm::vec4 colour) {
    auto& object = engine_.Create(name);
    object.GetTransform().SetPosition(position);
    auto& animator = object.AddComponent<engine::Animator>();
    auto& library = engine_->GetSystem<engine::AnimatorControllerLibrary>();
    library.SetFolder(std::string(EVAC_SOURCE_DIR) + "/content/Animators");
    animator.SetController(library.Get("Runner"));
    auto& figure = object.AddComponent<engine::FigureRenderer>();
    figure.style = style;
    figure.material = Colour(colour);
    return figure;
  }

  engine::SceneObject& AddCanvas() {
    auto& canvas = engine_.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    return canvas;
  }
  // A UI object covering `rect` in canvas pixels (origin bottom-left).
  engine::SceneObject& Place(engine::SceneObject& canvas, const std::string& name,
                             engine::PixelRect rect) {
    auto& object = engine_.Create(name, &canvas.GetTransform());
    auto& rt = object.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({rect.width, rect.height});
    rt.SetAnchoredPosition({rect.x, rect.y});
    return object;
  }

  HeadlessEngine engine_;
  std::optional<engine::GlApi> requestedApi_;  // unset: what the window picks
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<engine::GlRenderer> renderer_;
};

// Share of the pixels inside `rect` whose colour is within `tolerance` (0..255 per channel).
inline double ShareNear(const engine::FrameImage& frame, engine::PixelRect rect, glm::vec3 colour,
                        int tolerance = 40) {
  int near = 0, total = 0;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
      const uint8_t* p = frame.At(x, y);
      bool close = true;
      for (int c = 0; c < 3; ++c)
        close = close && std::abs(p[c] - static_cast<int>(colour[c] * 255.0f)) <= tolerance;
      near += close ? 1 : 0;
      ++total;
    }
  }
  return total ? static_cast<double>(near) / total : 0.0;
}

// Share of all pixels that differ by more than `threshold` in any channel.
inline double ShareDifferent(const engine::FrameImage& a, const engine::FrameImage& b,
                             int threshold = 24) {
  if (a.width != b.width || a.height != b.height) return 1.0;
  size_t differing = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > threshold) {
        ++differing;
        break;
      }
    }
  }
  return static_cast<double>(differing) / (a.rgba.size() / 4);
}

// The smallest rectangle holding every pixel that differs by more than `threshold`; empty when
// none.
inline engine::PixelRect DifferenceBounds(const engine::FrameImage& a, const engine::FrameImage& b,
                                          int threshold = 24) {
  int minX = a.width, minY = a.height, maxX = -1, maxY = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.At(x, y);
      const uint8_t* q = b.At(x, y);
      if (std::abs(p[0] - q[0]) > threshold || std::abs(p[1] - q[1]) > threshold ||
          std::abs(p[2] - q[2]) > threshold) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
      }
    }
  }
  if (maxX < 0) return {};
  return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
          static_cast<float>(maxY - minY + 1)};
}

}  // namespace evac::test
