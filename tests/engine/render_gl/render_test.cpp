// Frames drawn through a hidden window (SDL's offscreen driver in the test run) and read back.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <set>

#include "engine/fx/particle_system.h"
#include "tests/engine/render_gl/offscreen_fixture.h"

namespace {

using evac::test::DifferenceBounds;
using evac::test::kFrameHeight;
using evac::test::kFrameWidth;
using evac::test::ShareDifferent;
using evac::test::ShareNear;

constexpr engine::PixelRect kLabelRect{40, 800, 460, 100};
constexpr engine::PixelRect kButtonRect{170, 120, 200, 90};
constexpr glm::vec3 kLabelColour{1.0f, 0.9f, 0.1f};
constexpr glm::vec3 kButtonColour{0.1f, 0.75f, 0.3f};

class OffscreenFigureTest : public evac::test::OffscreenTest {};

class RenderTest : public evac::test::OffscreenTest {
 protected:
  // The street with a crowd running towards the camera's far end, and the HUD.
  void BuildScene() {
    AddStreet();
    camera_ = &AddCamera({0, 9, -8}, {0, 0, 10});
    for (int i = 0; i < 4; ++i) {
      auto& civilian = Runner("Civilian " + std::to_string(i), engine::BodyStyle::Civilian,
                              {-3.0f + 2.0f * i, 0, 6.0f + (i % 2)}, {0.2f, 0.5f, 0.95f, 1});
      civilian.Owner().FindComponent<engine::Animator>()->SetFloat(
          "Move", 1.0f + static_cast<float>(i % 3));
    }
    zombie_ = &Runner("Zombie", engine::BodyStyle::Zombie, {0, 0, 2}, {0.4f, 0.75f, 0.3f, 1});
    auto& canvas = AddCanvas();
    label_ = &Place(canvas, "Level", kLabelRect).AddComponent<engine::Text>();
    label_->SetValue("LEVEL 12");
    label_->SetFontSize(72);
    label_->SetColor(glm::vec4(kLabelColour, 1.0f));
    label_->SetOutline(engine::TextOutline{});
    auto& button = Place(canvas, "Retry", kButtonRect).AddComponent<engine::Button>();
    button.SetShape(engine::ImageShape::RoundedRectangle);
    button.SetColor(glm::vec4(kButtonColour, 1.0f));
    engine_.RunMs(500);
  }

  engine::Camera* camera_ = nullptr;
  engine::FigureRenderer* zombie_ = nullptr;
  engine::Text* label_ = nullptr;
};

TEST_F(RenderTest, DrawsTheSceneAndTheInterface) {
  BuildScene();
  const engine::FrameImage frame = Render();
  Keep(frame, "scene");
  ASSERT_EQ(frame.width, kFrameWidth);
  ASSERT_EQ(frame.height, kFrameHeight);

  std::set<uint32_t> colours;
  for (size_t i = 0; i < frame.rgba.size(); i += 4 * 7) {
    colours.insert(frame.rgba[i] << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 200u) << "a frame of a few flat colours is not a drawn scene";

  // The button fills its rectangle (away from the rounded corners) in its colour.
  EXPECT_GT(ShareNear(frame, {200, 140, 140, 50}, kButtonColour, 12), 0.95);
  // The label's glyphs are in its rectangle, in its colour, and only there.
  EXPECT_GT(ShareNear(frame, kLabelRect, kLabelColour), 0.05);
  EXPECT_LT(ShareNear(frame, {40, 500, 460, 100}, kLabelColour), 0.001);
}

TEST_F(RenderTest, TextPixelsAreWhereTheTextIs) {
  BuildScene();
  const engine::FrameImage withText = Render();
  label_->SetValue("");
  const engine::FrameImage without = Render();
  // Everything outside the label's rectangle stays as it was.
  label_->SetValue("LEVEL 12");
  label_->Owner().SetActive(false);
  EXPECT_EQ(ShareDifferent(without, Render()), 0.0);
  EXPECT_GT(ShareDifferent(withText, without), 0.003);
  // Centred in the label's rectangle, and inside it.
  const engine::PixelRect ink = DifferenceBounds(withText, without);
  EXPECT_GE(ink.x, kLabelRect.x);
  EXPECT_LE(ink.x + ink.width, kLabelRect.x + kLabelRect.width);
  EXPECT_GE(ink.y, kLabelRect.y);
  EXPECT_LE(ink.y + ink.height, kLabelRect.y + kLabelRect.height);
  EXPECT_NEAR(ink.Center().x, kLabelRect.Center().x, 4.0f);
  EXPECT_NEAR(ink.Center().y, kLabelRect.Center().y, 12.0f);
  EXPECT_GT(ink.width, kLabelRect.width * 0.5f) << "72-pixel capitals";
}

TEST_F(RenderTest, ChangesInTheSceneShowInTheFrame) {
  BuildScene();
  const engine::FrameImage first = Render();
  // Another moment of the run cycle and a fallen zombie: the figures change.
  zombie_->Owner().FindComponent<engine::Animator>()->SetTrigger("Die");
  engine_.RunMs(1500);
  const engine::FrameImage later = Render();
  const double moved = ShareDifferent(first, later);
  EXPECT_GT(moved, 0.002);
  EXPECT_LT(moved, 0.2) << "the street itself stays";

  // Another view of the street differs nearly everywhere.
  camera_->GetTransform().SetPosition({6, 3, -4});
  camera_->GetTransform().SetRotation(engine::LookRotation(glm::vec3(-6, -3, 14)));
  engine_.RunFrames(1);
  Keep(Render(), "other_view");
  EXPECT_GT(ShareDifferent(later, renderer_->ReadFrame()), 0.3);
}

TEST_F(RenderTest, DeadMaterialAndParticlesAreDrawn) {
  BuildScene();
  const engine::FrameImage alive = Render();
  zombie_->material = evac::test::Colour({0.35f, 0.33f, 0.32f, 1});
  const engine::FrameImage dead = Render();
  EXPECT_GT(ShareDifferent(alive, dead), 0.001);

  auto& sparkle = engine_.Create("Sparkle").AddComponent<engine::ParticleSystem>();
  sparkle.GetTransform().SetPosition({0, 1.5f, 4});
  sparkle.rateOverTime = 0.0f;
  sparkle.startSize = 0.6f;
  sparkle.startColour = {1.0f, 0.95f, 0.4f, 1.0f};
  sparkle.blend = engine::ParticleBlend::Additive;
  sparkle.Emit(30);
  EXPECT_GT(ShareDifferent(dead, Render()), 0.001);
}

TEST_F(RenderTest, FollowsTheFrameSize) {
  BuildScene();
  renderer_->Render(300, 200);
  const engine::FrameImage small = renderer_->ReadFrame();
  EXPECT_EQ(small.width, 300);
  EXPECT_EQ(small.height, 200);
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrame) {
  BuildScene();
  const engine::FrameImage frame = Render();
  evac::test::TempDir dir;
  const auto file = dir.Path() / "shot.png";
  engine::WritePng(file, frame);

  int width = 0, height = 0, channels = 0;
  unsigned char* png = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(width, kFrameWidth);
  EXPECT_EQ(height, kFrameHeight);
  // PNG rows run from the top; the frame's from the bottom.
  const uint8_t* bottomLeft = frame.At(0, 0);
  const uint8_t* inFile = png + static_cast<size_t>(height - 1) * width * 4;
  EXPECT_TRUE(std::equal(bottomLeft, bottomLeft + 4, inFile));
  stbi_image_free(png);

  EXPECT_THROW(engine::WritePng(dir.Path() / "missing" / "shot.png", frame), std::runtime_error);
}

// With nothing in view, every pixel shows the sky's colour for its view direction: the gradient
// above the horizon, the horizon colour below it, whichever way the camera looks.
class SkyTest : public evac::test::OffscreenTest {};

TEST_F(SkyTest, FillsEveryViewWithItsGradient) {
  auto& camera = AddCamera({0, 0, 0}, {0, 0, 1});
  const glm::vec3 views[] = {
      {0, 0, 1}, {1, 0.8f, 0.3f}, {-0.2f, 4, 1}, {0.3f, -0.15f, -1}, {0, -1, 0.4f}};
  for (const glm::vec3 view : views) {
    SCOPED_TRACE(testing::Message()
                 << "looking along " << view.x << " " << view.y << " " << view.z);
    camera.GetTransform().SetRotation(engine::LookRotation(view));
    engine_.RunFrames(1);
    const engine::FrameImage frame = Render();
    const engine::DrawList& list = renderer_->LastDrawList();
    const glm::mat4 toWorld = glm::inverse(list.projection * list.view);
    const glm::vec3 zenith(list.backgroundColour);
    const glm::vec3 horizon = engine::HorizonColour(list.backgroundColour);
    int wrong = 0;
    for (int y = 0; y < frame.height; y += 7) {
      for (int x = 0; x < frame.width; x += 7) {
        const glm::vec2 ndc =
            (glm::vec2(x, y) + 0.5f) / glm::vec2(frame.width, frame.height) * 2.0f - 1.0f;
        const glm::vec4 far = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
        const glm::vec3 direction = glm::normalize(glm::vec3(far) / far.w - list.cameraPosition);
        const glm::vec3 expected =
            glm::mix(horizon, zenith, glm::smoothstep(-0.02f, 0.55f, direction.y));
        const uint8_t* p = frame.At(x, y);
        for (int c = 0; c < 3; ++c) {
          if (std::abs(p[c] - expected[c] * 255.0f) > 3.0f) {
            ++wrong;
            break;
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Close up, one figure at a time in the same colour: the zombie's body has its own outline.
TEST_F(OffscreenFigureTest, ZombiesAndCiviliansDifferInShape) {
  auto& sun = engine_.Create("Sun").AddComponent<engine::Light>();
  sun.GetTransform().SetRotation(engine::LookRotation({0.3f, -1.0f, 0.5f}));
  Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, {0.4f, 0.4f, 0.42f, 1});
  AddCamera({2.5f, 1.6f, -3.5f}, {0, 0.9f, 0});
  const glm::vec4 grey{0.6f, 0.6f, 0.6f, 1};
  auto& civilian = Runner("Civilian", engine::BodyStyle::Civilian, {0, 0, 0}, grey);
  engine_.RunMs(200);
  const engine::FrameImage civilianFrame = Render();
  civilian.style = engine::BodyStyle::Zombie;
  const engine::FrameImage zombieFrame = Render();
  Keep(civilianFrame, "civilian");
  Keep(zombieFrame, "zombie");
  EXPECT_GT(ShareDifferent(civilianFrame, zombieFrame), 0.01);
}

// The same shaders with the OpenGL ES version line, as phones run them.
class RenderEsTest : public RenderTest {
 protected:
  RenderEsTest() { requestedApi_ = engine::GlApi::Es30; }
};

TEST_F(RenderEsTest, DrawsTheSameSceneOnOpenGlEs) {
  ASSERT_EQ(window_->Api(), engine::GlApi::Es30);
  BuildScene();
  const engine::FrameImage frame = Render();
  Keep(frame, "scene_es");
  EXPECT_GT(ShareNear(frame, {200, 140, 140, 50}, kButtonColour, 12), 0.95);
  EXPECT_GT(ShareNear(frame, kLabelRect, kLabelColour), 0.05);
}

// Fog fades what is far into the horizon colour and leaves what is nearer than its start as it
// is, whether that is drawn alone or in one batch with far things.
class FogTest : public evac::test::OffscreenTest {
 protected:
  // The pixel where a world point shows.
  const uint8_t* PixelAt(const engine::FrameImage& frame, glm::vec3 world) {
    const engine::DrawList& list = renderer_->LastDrawList();
    const glm::vec4 clip = list.projection * list.view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::ivec2 pixel((ndc * 0.5f + 0.5f) * glm::vec2(frame.width, frame.height));
    return frame.At(pixel.x, pixel.y);
  }
};

TEST_F(FogTest, FadesFarSurfacesOnlyAndNearOnesDrawTheSameInAnyBatch) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f};
  const glm::vec3 nearCentre{-1.5f, 0, 10}, farCentre{8, 0, 100};
  Box("Near", nearCentre, glm::vec3(2), red);
  engine_.RunFrames(1);
  const engine::FrameImage alone = Render();
  const glm::vec3 horizon = engine::HorizonColour(renderer_->LastDrawList().backgroundColour);

  Box("Far", farCentre, glm::vec3(12), red);  // the same look: one batch with the near box
  engine_.RunFrames(1);
  const engine::FrameImage both = Render();
  Keep(both, "fog");

  const uint8_t* nearAlone = PixelAt(alone, nearCentre);
  const uint8_t* nearWithFar = PixelAt(both, nearCentre);
  EXPECT_TRUE(std::equal(nearAlone, nearAlone + 3, nearWithFar));
  auto toHorizon = [&](const uint8_t* p) {
    return glm::length(glm::vec3(p[0], p[1], p[2]) / 255.0f - horizon);
  };
  // About a third of the way to the horizon colour, 94 units off.
  EXPECT_LT(toHorizon(PixelAt(both, farCentre)), 0.8f * toHorizon(nearWithFar));
}

}  // namespace
