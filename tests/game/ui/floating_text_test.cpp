// Floating texts: a request becomes a text on the floating-text canvas near its point, which
// holds, rises and fades out, and goes with the level.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "tests/support/hud_scenario.h"
#include "ui/canvas_text_view.h"

namespace evac {
namespace {

using test::HudScenario;

// Frames of a length the test chooses, following on from the real time so far.
class SteppedClock : public engine::Clock {
 public:
  // Starting from the engine's current real time makes the first frame exactly one step long;
  // starting from zero would send time backwards.
  SteppedClock(double now, double step) : now_(now), step_(step) {}
  // Returns the absolute time after the step, not the length of the step.
  double Advance() override { return now_ += step_; }

 private:
  double now_;
  double step_;
};

// Looks the texts up afresh on every call, so a destroyed text drops out of the list. A Ref kept
// from an earlier call turns false instead.
std::vector<engine::Ref<CanvasTextView>> Texts(HudScenario& s) {
  return s.Object("FloatingTexts").FindComponentsInChildren<CanvasTextView>();
}

// A point that the main scene's camera sees in the middle of the screen.
glm::vec3 InView(HudScenario& s) {
  const engine::Camera* camera = engine::Camera::Main(s.Game().Engine());
  // Twenty units straight ahead of the camera projects to the middle of the screen, whatever the
  // camera's pose in the scene.
  return camera->GetTransform().Position() + camera->GetTransform().Forward() * 20.0f;
}

TEST(FloatingTexts, ARequestHoldsThenRisesAndFadesAndTheFadedTextIsGone) {
  HudScenario s;
  s.showCanvasText->Notify(CnavasTextObject(InView(s), "+5"));
  auto texts = Texts(s);
  ASSERT_EQ(texts.size(), 1u);
  engine::Ref<CanvasTextView> text = texts[0];
  engine::Ref<engine::Text> label = text->Owner().FindComponent<engine::Text>();
  EXPECT_EQ(label->Value(), "+5");
  const glm::vec3 placed = text->GetTransform().Position();
  // The text is placed near the point and not exactly on it, so only the bounds of the 540 by 960
  // screen are checked.
  EXPECT_GT(placed.x, 0.0f);
  EXPECT_LT(placed.x, 540.0f);
  EXPECT_GT(placed.y, 0.0f);
  EXPECT_LT(placed.y, 960.0f);

  // 150 ms is still inside the hold of 0.2 s, so neither position nor opacity may have changed.
  s.RunMs(150);
  EXPECT_EQ(text->GetTransform().Position(), placed) << "it stands still at first";
  EXPECT_FLOAT_EQ(label->Color().w, 1.0f);

  s.RunMs(850);
  const float risen = text->GetTransform().Position().y - placed.y;
  EXPECT_NEAR(risen, 0.8f * 120.0f, 6.0f) << "120 px a second after the hold";
  // One second in, 0.8 s or 48 frames at 60 a second have passed since the hold. Each frame
  // multiplies the opacity by 1 - 2/60, which leaves about 0.20; a straight-line fade at the same
  // rate would have reached zero after half a second.
  EXPECT_NEAR(label->Color().w, std::pow(1.0f - 2.0f / 60.0f, 48.0f), 0.03f);

  s.RunMs(3000);
  EXPECT_FALSE(text) << "faded out, it is destroyed";
  EXPECT_TRUE(Texts(s).empty());
}

TEST(FloatingTexts, AHalfSecondFrameFadesItOutInOneStep) {
  HudScenario s;
  s.showCanvasText->Notify(CnavasTextObject(InView(s), "SAVED!"));
  engine::Ref<CanvasTextView> text = Texts(s).at(0);
  // Runs past the 0.2 s hold, so that the step below goes wholly into the rise and the fade.
  s.RunMs(250);
  ASSERT_TRUE(text);
  const float before = text->GetTransform().Position().y;
  // With a step of 0.5 s the fade factor is 1 - 2 * 0.5 = 0, so the opacity lands on exactly zero,
  // while the rise is still 120 * 0.5 = 60 px.
  EXPECT_FALSE(text->Step(0.5f)) << "the animation is over after this step";
  EXPECT_EQ(text->Owner().FindComponent<engine::Text>()->Color().w, 0.0f);
  EXPECT_FLOAT_EQ(text->GetTransform().Position().y, before + 60.0f)
      << "but it made that step's move";

  engine::Engine& engine = s.Game().Engine();
  s.showCanvasText->Notify(CnavasTextObject(InView(s), "+5"));
  // The newest text is the last in the list, whether or not the first one is still on the canvas.
  engine::Ref<CanvasTextView> second = Texts(s).back();
  s.RunMs(250);
  // Without the higher limit the engine would cut the half-second frame short, and the text would
  // survive it.
  engine.GetTime().maximumDeltaTime = 1.0f;
  engine.SetClock(std::make_unique<SteppedClock>(engine.GetTime().realtime, 0.5));
  s.Game().Headless().RunFrames(1);
  EXPECT_FALSE(second) << "one half-second frame ends the text";
}

TEST(FloatingTexts, DisablingEndsTheAnimationAndTheTeardownClearsTheCanvas) {
  HudScenario s;
  s.showCanvasText->Notify(CnavasTextObject(InView(s), "+5"));
  s.showCanvasText->Notify(CnavasTextObject(InView(s), "+5"));
  auto texts = Texts(s);
  ASSERT_EQ(texts.size(), 2u);
  s.RunMs(300);
  texts[0]->Owner().SetActive(false);
  // Both heights are read with no frame in between, so any later difference comes from the 500 ms
  // run below.
  const float y0 = texts[0]->GetTransform().Position().y;
  const float y1 = texts[1]->GetTransform().Position().y;
  texts[0]->Owner().SetActive(true);
  s.RunMs(500);
  EXPECT_EQ(texts[0]->GetTransform().Position().y, y0) << "enabling it again does not restart it";
  // The hold was over before the pause, so 500 ms at 120 px a second is about 60 px; 50 leaves
  // room for a few frames.
  EXPECT_GT(texts[1]->GetTransform().Position().y, y1 + 50.0f) << "the other one goes on";

  s.destroy->Notify();
  // The first text's animation has ended, so it would never fade out by itself: the teardown has
  // to remove texts that no longer move as well.
  EXPECT_FALSE(texts[0]);
  EXPECT_FALSE(texts[1]);
  s.destroy->Notify();  // an empty canvas: nothing to do
}

TEST(FloatingTexts, APointBehindTheCameraShowsNothing) {
  HudScenario s;
  const engine::Camera* camera = engine::Camera::Main(s.Game().Engine());
  // The mirror image of InView: a point behind the camera can still project to coordinates on the
  // screen, so it must be turned away before a text is made.
  s.showCanvasText->Notify(CnavasTextObject(
      camera->GetTransform().Position() - camera->GetTransform().Forward() * 20.0f, "+5"));
  EXPECT_TRUE(Texts(s).empty());
}

}  // namespace
}  // namespace evac
