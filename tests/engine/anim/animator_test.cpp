/*
 * Runs animators on a headless engine, stepping it by frames or milliseconds and checking the
 * state, time and poses that result. Most tests load the game's own controllers from
 * content/Animators, so the state names, lengths and poses expected here must change together with
 * those documents. The rotation test writes its own controller to a temporary folder instead.
 * Parameters and triggers take effect when a frame runs, which is why each change is followed by a
 * RunFrames or RunMs before the check.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller_library.h"
#include "engine/content/value_loaders.h"
#include "engine/scene/transform.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::HeadlessEngine;

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    engine->GetSystem<engine::AnimatorControllerLibrary>().SetFolder(std::string(EVAC_SOURCE_DIR) +
                                                                     "/content/Animators");
  }
  // The object takes the controller's name, which is why the error line checked further down says
  // Runner twice: once for the object, once for the controller.
  engine::Animator& Animated(const std::string& controller, engine::Transform* parent = nullptr) {
    auto& animator = engine.Create(controller, parent).AddComponent<engine::Animator>();
    animator.SetController(engine->GetSystem<engine::AnimatorControllerLibrary>().Get(controller));
    return animator;
  }

  HeadlessEngine engine;
};

TEST_F(AnimatorTest, MoveAboveZeroEntersRunAndZeroStopsIt) {
  auto& animator = Animated("Runner");
  engine.RunFrames(2);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  // Each style goes back through Idle, so every pass tests a fresh entry into Run. One frame is
  // enough because CurrentStateName gives the state being entered, even while the cross-fade is
  // still going.
  for (float style : {1.0f, 2.0f, 3.0f}) {
    animator.SetFloat("Move", style);
    engine.RunFrames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Run") << style;
    EXPECT_FLOAT_EQ(animator.GetFloat("Move"), style);
    animator.SetFloat("Move", 0.0f);
    engine.RunFrames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
  }
}

TEST_F(AnimatorTest, TriggersMoveTheGraphToTheirState) {
  // A new runner for each trigger, since Die cannot be left again. Move is raised first so that
  // the trigger leaves from Run and PreviousStateName has a known answer.
  for (const char* trigger : {"Die", "Eat", "Jump", "Fall"}) {
    auto& animator = Animated("Runner");
    animator.SetFloat("Move", 2.0f);
    engine.RunFrames(3);
    animator.SetTrigger(trigger);
    engine.RunFrames(1);
    EXPECT_EQ(animator.CurrentStateName(), trigger);
    EXPECT_TRUE(animator.IsInTransition());  // cross-fading out of Run
    EXPECT_EQ(animator.PreviousStateName(), "Run");
    EXPECT_FALSE(animator.IsTriggerSet(trigger));  // used up
    // Long enough for the cross-fade to end.
    engine.RunMs(300);
    EXPECT_FALSE(animator.IsInTransition());
    engine::Destroy(animator.Owner());
  }
}

TEST_F(AnimatorTest, DeathIsFinal) {
  auto& animator = Animated("Runner");
  // The last catch: "Eat" and then "Die" on the same runner in the same frame.
  animator.SetTrigger("Eat");
  animator.SetTrigger("Die");
  engine.RunFrames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Die");
  // Both ways out are tried, a trigger and a change of Move, and then three seconds pass; neither
  // the graph nor the end of the clip may leave Die.
  animator.SetTrigger("Jump");
  animator.SetFloat("Move", 0.0f);
  engine.RunMs(3000);
  EXPECT_EQ(animator.CurrentStateName(), "Die");
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.0f);  // held on its last frame
}

TEST_F(AnimatorTest, JumpFallsWhenItHasPlayedThrough) {
  auto& animator = Animated("Runner");
  animator.SetTrigger("Jump");
  // No Fall trigger is set, so the change can come only from the jump running out: still Jump at
  // 0.5 s, Fall by 0.9 s.
  engine.RunMs(500);
  EXPECT_EQ(animator.CurrentStateName(), "Jump");
  engine.RunMs(400);
  EXPECT_EQ(animator.CurrentStateName(), "Fall");
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
  auto& animator = Animated("Runner");
  animator.SetTrigger("Eat");
  // Cancelled before a frame has run, so the graph never sees the trigger.
  animator.ResetTrigger("Eat");
  engine.RunFrames(2);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, SpeedZeroFreezesNormalizedTime) {
  auto& gun = Animated("Gun");
  // Four frames are at most 0.067 s of the 0.15 s clip, or 0.44 of it. The single frame after the
  // freeze adds (1/60) / 0.15 = 0.11, so the loop does not wrap and the plain sum below holds.
  engine.RunFrames(4);
  const float playing = gun.NormalizedTime();
  EXPECT_GT(playing, 0.0f);
  gun.SetSpeed(0.0f);
  engine.RunMs(1000);
  EXPECT_FLOAT_EQ(gun.NormalizedTime(), playing);
  gun.SetSpeed(1.0f);
  engine.RunFrames(1);
  EXPECT_NEAR(gun.NormalizedTime(), playing + (1.0f / 60.0f) / 0.15f, 1e-4f);
}

TEST_F(AnimatorTest, TimeFollowsSpeedAndTheTimeScale) {
  auto& animator = Animated("Runner");  // Idle lasts 2 s
  animator.SetSpeed(0.5f);
  engine->GetTime().timeScale = 0.5f;
  engine.RunMs(1000);
  // Both factors multiply: 1 s x 0.5 x 0.5 = 0.25 s of state time, which is 0.125 of the 2 s Idle.
  EXPECT_NEAR(animator.StateTime(), 0.25f, 0.01f);
  EXPECT_NEAR(animator.NormalizedTime(), 0.125f, 0.005f);
}

TEST_F(AnimatorTest, InactiveObjectsDoNotAdvance) {
  auto& animator = Animated("Runner");
  engine.RunFrames(10);
  const float before = animator.StateTime();
  animator.Owner().SetActive(false);
  engine.RunFrames(10);
  EXPECT_FLOAT_EQ(animator.StateTime(), before);
  animator.Owner().SetActive(true);
  // Time resumes from where it stopped; the frames spent inactive are not made up.
  engine.RunFrames(1);
  EXPECT_GT(animator.StateTime(), before);
}

TEST_F(AnimatorTest, UnknownParametersAreIgnoredWithOneErrorLine) {
  auto& animator = Animated("Runner");
  animator.SetFloat("Speed", 1.0f);
  animator.SetFloat("Speed", 2.0f);
  animator.SetTrigger("Move");  // a float, not a trigger
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);
  // Two lines for three wrong setter calls: the second SetFloat on Speed adds nothing, while using
  // Move as a trigger is a fault of its own.
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 2u);
  EXPECT_EQ(engine->GetLog().Lines().front().text,
            "the animator of Runner: controller Runner has no float Speed");
}

TEST_F(AnimatorTest, TracksMoveTransformsFromTheirRestPose) {
  auto& elevator = Animated("Elevator");
  // Made after the controller was set and still found: the track looks for a child of this name
  // below the animator.
  auto& door = engine.Create("Door", &elevator.GetTransform());
  door.GetTransform().SetLocalPosition({1.0f, 0.5f, 0.0f});
  engine.RunMs(500);
  EXPECT_EQ(door.GetTransform().LocalPosition(), glm::vec3(1.0f, 0.5f, 0.0f));

  elevator.SetTrigger("Open");
  engine.RunMs(600);
  // The bounds are loose on purpose of the check: they show that the door has left 0.5 and has not
  // yet reached 3.1, without fixing the curve between.
  const float halfway = door.GetTransform().LocalPosition().y;
  EXPECT_GT(halfway, 0.6f);
  EXPECT_LT(halfway, 3.1f);
  engine.RunMs(1000);
  EXPECT_EQ(elevator.CurrentStateName(), "Open");
  // The track adds to the rest position rather than replacing it: y goes from 0.5 to 3.1, a rise
  // of 2.6, and x keeps its 1.0.
  const glm::vec3 open = door.GetTransform().LocalPosition();
  EXPECT_NEAR(open.x, 1.0f, 1e-5f);
  EXPECT_NEAR(open.y, 3.1f, 1e-5f);
}

TEST_F(AnimatorTest, RotationKeysTurnAsDocumentRotationsDo) {
  evac::test::TempDir dir;
  std::ofstream(dir.Path() / "Turner.json")
      << R"({"name": "Turner", "defaultState": "Turned", "states": [
    {"name": "Turned", "length": 1, "tracks": [{"path": "Head", "property": "rotation",
      "keys": [{"time": 0, "value": [30, 60, 20]}]}]}]})";
  engine->GetSystem<engine::AnimatorControllerLibrary>().SetFolder(dir.Path());
  auto& turner = Animated("Turner");
  auto& head = engine.Create("Head", &turner.GetTransform());
  engine.RunFrames(2);
  const glm::quat expected = engine::EulerDegrees({30, 60, 20});
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; abs
  // accepts both.
  EXPECT_NEAR(std::abs(glm::dot(head.GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, FrozenGunHoldsItsPose) {
  auto& gun = Animated("Gun");
  auto& model = engine.Create("Model", &gun.GetTransform());
  engine.RunFrames(2);
  gun.SetSpeed(0.0f);
  // One frame at speed zero comes before the pose is read, so held is the frozen pose and not the
  // last moving one.
  engine.RunFrames(1);
  const glm::vec3 held = model.GetTransform().LocalPosition();
  EXPECT_LT(held.z, -0.01f);  // caught in the recoil
  engine.RunMs(500);
  EXPECT_EQ(model.GetTransform().LocalPosition(), held);
}

TEST_F(AnimatorTest, AMissingTrackTargetIsReportedOnce) {
  Animated("Elevator");  // no Door below it
  // Five frames with the target missing must not give five lines.
  engine.RunFrames(5);
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 1u);
}

}  // namespace
