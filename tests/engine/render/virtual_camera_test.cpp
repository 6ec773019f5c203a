/*
 * Runs virtual cameras in a headless engine and checks where they put the main camera. The fixture
 * makes one main camera; tests add shots with Shot, run frames, then read the main camera's
 * transform. CameraBrain picks the live shot by priority and then by latest activation, and blends
 * from the old shot to the new one. Nothing moves until frames run, so a test must run at least
 * one after changing a shot or a target. Simulated time makes the waits exact against blend and
 * damping times.
 */
#include "engine/render/virtual_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/scene/transform.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::HeadlessEngine;

float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

class VirtualCameraTest : public ::testing::Test {
 protected:
  // Runs before each test body, so a main camera exists before the first shot is added.
  VirtualCameraTest() {
    main = &engine.Create("Main Camera").AddComponent<engine::Camera>();
    main->isMain = true;
  }

  // Position and active state are set before the component is added, so a shot made inactive
  // doesn't take the view for a moment and start a blend.
  engine::VirtualCamera& Shot(const std::string& name, glm::vec3 position, bool active = true) {
    auto& object = engine.Create(name);
    object.GetTransform().SetPosition(position);
    object.SetActive(active);
    return object.AddComponent<engine::VirtualCamera>();
  }
  glm::vec3 MainPosition() { return main->GetTransform().Position(); }

  HeadlessEngine engine;
  // Points into the engine's scene and doesn't own the camera; it stays valid because no test
  // destroys that object.
  engine::Camera* main = nullptr;
};

TEST_F(VirtualCameraTest, LaterActivatedCameraTakesTheViewAndHandsItBack) {
  auto& follow = Shot("Follow", {0.0f, 10.0f, 0.0f});
  auto& fly = Shot("Fly", {8.0f, 2.0f, 30.0f}, false);
  fly.fieldOfView = 35.0f;
  engine.RunFrames(2);
  EXPECT_EQ(MainPosition(), glm::vec3(0.0f, 10.0f, 0.0f));  // the first shot is a cut

  fly.Owner().SetActive(true);
  // One frame is enough to make the new shot live, but not to finish its blend.
  engine.RunFrames(1);
  auto& brain = engine->GetSystem<engine::CameraBrain>();
  EXPECT_EQ(brain.LiveCamera(), &fly);
  EXPECT_TRUE(brain.IsBlending());
  // Together with the frame before, a little over 0.2 s of the 0.5 s blend has passed. The next
  // 400 ms bring it to about 0.6 s, safely past the end.
  engine.RunMs(200);  // part way: strictly between the two shots
  EXPECT_GT(Distance(MainPosition(), follow.Pose().position), 0.5f);
  EXPECT_GT(Distance(MainPosition(), fly.Pose().position), 0.5f);
  engine.RunMs(400);  // past the 0.5 s blend
  EXPECT_FALSE(brain.IsBlending());
  EXPECT_LT(Distance(MainPosition(), glm::vec3(8.0f, 2.0f, 30.0f)), 1e-4f);
  // The lens follows the live shot as well: 35 degrees here, and back to the untouched 60 of the
  // first shot after the return.
  EXPECT_FLOAT_EQ(main->fieldOfView, 35.0f);

  fly.Owner().SetActive(false);
  engine.RunMs(600);
  EXPECT_EQ(brain.LiveCamera(), &follow);
  EXPECT_LT(Distance(MainPosition(), glm::vec3(0.0f, 10.0f, 0.0f)), 1e-4f);
  EXPECT_FLOAT_EQ(main->fieldOfView, 60.0f);
}

TEST_F(VirtualCameraTest, PriorityOutranksActivationOrder) {
  auto& high = Shot("High", {0.0f, 20.0f, 0.0f});
  high.priority = 20;
  engine.RunFrames(1);
  Shot("Low", {5.0f, 0.0f, 0.0f});  // activated later, lower priority
  // Longer than a default blend, so if the later shot had wrongly won, the camera would have left
  // its place by now.
  engine.RunMs(700);
  EXPECT_EQ(engine->GetSystem<engine::CameraBrain>().LiveCamera(), &high);
  EXPECT_EQ(MainPosition(), glm::vec3(0.0f, 20.0f, 0.0f));
}

TEST_F(VirtualCameraTest, CutBlendPlacesTheCameraAtOnce) {
  Shot("First", {0.0f, 10.0f, 0.0f});
  engine.RunFrames(1);
  auto& cut = Shot("Cut", {4.0f, 4.0f, 4.0f});
  // The curve of the incoming shot decides the blend. It is set after activation but before the
  // next frame, which is early enough.
  cut.blendCurve = engine::BlendCurve::Cut;
  engine.RunFrames(1);
  EXPECT_EQ(MainPosition(), glm::vec3(4.0f, 4.0f, 4.0f));
}

TEST_F(VirtualCameraTest, FollowCameraWithDampingConvergesOnTargetPlusOffset) {
  auto& target = engine.Create("CamCenter");
  auto& vcam = Shot("Follow", {0.0f, 14.0f, -12.0f});
  vcam.follow = &target.GetTransform();
  // Equals the shot's starting position while the target is at the origin, so there is no gap to
  // close until the target moves.
  vcam.followOffset = {0.0f, 14.0f, -12.0f};
  vcam.positionDamping = 0.5f;
  engine.RunFrames(1);

  target.GetTransform().SetPosition({3.0f, 0.0f, 40.0f});
  engine.RunFrames(1);
  // Target plus offset: 0 + 14 is 14 and 40 - 12 is 28. The jump leaves a gap of about 40 units,
  // so more than 20 after one frame proves a lag. Two seconds are four damping times, leaving 1%
  // of 1% of 1% of 1% of it.
  const glm::vec3 goal(3.0f, 14.0f, 28.0f);
  EXPECT_GT(Distance(MainPosition(), goal), 20.0f);  // lags behind
  engine.RunMs(2000);
  EXPECT_LT(Distance(MainPosition(), goal), 0.01f);
}

// The damping time means the same thing at any frame rate: after it, 1% of the gap is left.
TEST(VirtualCameraDamping, IsFrameRateIndependent) {
  for (double step : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) {
    HeadlessEngine engine;
    // Replaces the clock before any frame runs, so the frames all have the length under test. This
    // is why each step gets its own engine.
    engine->SetClock(std::make_unique<engine::SimulatedClock>(step));
    auto& target = engine.Create("Target");
    auto& object = engine.Create("Follow");
    auto& vcam = object.AddComponent<engine::VirtualCamera>();
    vcam.follow = &target.GetTransform();
    vcam.positionDamping = 0.6f;
    engine.RunFrames(1);
    target.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
    // Rounds to the nearest whole frame: 18, 36 and 86. A plain cast could lose a frame where the
    // division lands just below a whole number.
    const int frames = static_cast<int>(std::lround(0.6 / step));
    engine.RunFrames(frames);
    // The gap was 100, so 1% leaves z at 99. At 144 frames a second, 86 frames fall slightly short
    // of 0.6 s and give about 98.98, which the tolerance allows for.
    EXPECT_NEAR(object.GetTransform().Position().z, 99.0f, 0.05f) << "step " << step;
  }
}

TEST_F(VirtualCameraTest, TargetSpaceOffsetTurnsWithTheTarget) {
  auto& target = engine.Create("Target");
  // A quarter turn about Y takes +Z to +X, so the offset (0, 2, -5) becomes (-5, 2, 0) and its
  // height is unchanged.
  target.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  auto& vcam = Shot("Chase", {});
  vcam.follow = &target.GetTransform();
  vcam.followOffset = {0.0f, 2.0f, -5.0f};  // behind and above
  vcam.offsetSpace = engine::OffsetSpace::Target;
  engine.RunFrames(1);
  // Facing +X, "behind" is -X.
  EXPECT_LT(Distance(MainPosition(), glm::vec3(-5.0f, 2.0f, 0.0f)), 1e-4f);
}

TEST_F(VirtualCameraTest, LookAtTurnsTheViewWithoutItKeepsTheObjectsRotation) {
  auto& target = engine.Create("Prop");
  target.GetTransform().SetPosition({10.0f, 0.0f, 10.0f});
  const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
  auto& still = Shot("Still", {0.0f, 5.0f, 0.0f});
  still.GetTransform().SetRotation(tilted);
  engine.RunFrames(1);
  EXPECT_LT(glm::length(main->GetTransform().Forward() - still.GetTransform().Forward()), 1e-5f);
  EXPECT_EQ(MainPosition(), glm::vec3(0.0f, 5.0f, 0.0f));

  // Set on the shot that is already live, so no blend begins and the next frame shows the new
  // direction.
  still.lookAt = &target.GetTransform();
  engine.RunFrames(1);
  // Target minus camera: (10, 0, 10) - (0, 5, 0).
  const glm::vec3 toTarget = glm::normalize(glm::vec3(10.0f, -5.0f, 10.0f));
  EXPECT_LT(glm::length(main->GetTransform().Forward() - toTarget), 1e-4f);
}

TEST_F(VirtualCameraTest, DestroyedTargetsLeaveTheCameraWhereItIs) {
  auto& target = engine.Create("Target");
  auto& vcam = Shot("Follow", {});
  vcam.follow = &target.GetTransform();
  vcam.lookAt = &target.GetTransform();
  vcam.followOffset = {0.0f, 3.0f, -3.0f};
  engine.RunFrames(1);
  const glm::vec3 before = MainPosition();
  engine::Destroy(target);
  // Several frames, so that both the destruction and later updates without a target are covered.
  // The exact comparison below rules out even a slight drift.
  engine.RunFrames(3);
  EXPECT_EQ(MainPosition(), before);
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 0u);
}

TEST_F(VirtualCameraTest, WithoutLiveVirtualCamerasTheMainCameraStays) {
  // Moves the main camera directly, which must last because the single shot is inactive and the
  // brain has nothing to apply.
  main->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  Shot("Off", {9.0f, 9.0f, 9.0f}, false);
  engine.RunFrames(3);
  EXPECT_EQ(MainPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
