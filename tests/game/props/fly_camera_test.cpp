// Fly cameras show the prop of their aim index for two seconds, from their delay after PLAY.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera_brain.h"
#include "props/fly_camera_view.h"
#include "tests/game/props/props_scenario.h"

namespace evac {
namespace {

using test::CrowdScenario;
using test::PropsOf;

// The delay is in milliseconds.
LevelContainer::FlyCameraObject CameraFor(int aimIndex, int delay) {
  return {.position = {0, 10, 20}, .AimIndex = aimIndex, .delay = delay};
}

class FlyCameraTest : public ::testing::Test {
 protected:
  // Fly cameras for aim indices 4 (at once and after 500 ms) and 7; two props registered
  // under index 4, the way barrels and wrecking balls register, and none under 7.
  void SetUp() override {
    // The order of this list fixes the camera numbers used in the tests: 0 aims at index 4 at
    // once, 1 at the unregistered index 7, and 2 at index 4 after 500 ms.
    s.Build({.runners = {{.position = {0, 0, 0}}},
             .cameras = {CameraFor(4, 0), CameraFor(7, 0), CameraFor(4, 500)}});
    cameras = PropsOf<FlyCameraView>(s);
    ASSERT_EQ(cameras.size(), 3u);
    barrel = &s.engine.Create("Barrel");
    wreckingBall = &s.engine.Create("WreckingBall");
    // The list is filled first and then published as one value, after the cameras exist, so they
    // must pick up their targets from the change.
    auto aims = std::make_shared<FlyCameraView::AimObjectList>();
    aims->emplace_back(&barrel->GetTransform(), 4);
    aims->emplace_back(&wreckingBall->GetTransform(), 4);
    s.Level().flyCamerasIamObject->SetValue(aims);
  }

  // A camera shows while its scene object is active.
  bool Shows(size_t camera) { return cameras[camera]->Owner().ActiveSelf(); }

  CrowdScenario s;
  std::vector<engine::Ref<FlyCameraView>> cameras;
  engine::SceneObject* barrel = nullptr;
  engine::SceneObject* wreckingBall = nullptr;
};

TEST_F(FlyCameraTest, ADelayZeroCameraShowsItsPropAtPlayAndHandsTheViewBackAfterTwoSeconds) {
  // The target is already set before PLAY. The wrecking ball was added after the barrel and takes
  // its place.
  EXPECT_EQ(cameras[0]->vCam->lookAt, engine::Ref<engine::Transform>(&wreckingBall->GetTransform()))
      << "the later of two props with one aim index";
  EXPECT_FALSE(cameras[1]->vCam->lookAt);
  s.engine.RunMs(500);
  EXPECT_FALSE(Shows(0)) << "nothing before PLAY";

  s.gameState->SetValue(GameState::PLAY);
  // No frame has run since the state changed, so a camera without a delay has to come on inside
  // the change itself.
  EXPECT_TRUE(Shows(0)) << "at the moment play begins";
  // Which camera is live is asked only after a frame, unlike the active flag above.
  s.engine.RunFrames(1);
  EXPECT_EQ(s.engine->GetSystem<engine::CameraBrain>().LiveCamera(), &cameras[0]->vCam.Get());
  // With the frame above, the checks fall about 33 ms before and 67 ms after the two seconds.
  s.engine.RunMs(1950);
  EXPECT_TRUE(Shows(0));
  s.engine.RunMs(100);
  EXPECT_FALSE(Shows(0));
  // Camera 2 came on at 500 ms while camera 0 was still showing, so both have been traced by now.
  EXPECT_EQ(s.TraceOf("fly_camera").size(), 2u) << "the two cameras with a target";
}

TEST_F(FlyCameraTest, ACameraWithoutATargetNeverShowsAndADelayedOneShowsFromItsDelay) {
  s.gameState->SetValue(GameState::PLAY);
  // The waits reach 450, 550 and 2550 ms: before the delay of 500, just after it, and past 2500,
  // where its two seconds end.
  s.engine.RunMs(450);
  EXPECT_FALSE(Shows(2));
  s.engine.RunMs(100);
  EXPECT_TRUE(Shows(2));
  s.engine.RunMs(2000);
  EXPECT_FALSE(Shows(2));
  EXPECT_FALSE(Shows(1));
}

TEST_F(FlyCameraTest, ACameraTornDownDuringItsDelayEndsQuietly) {
  s.gameState->SetValue(GameState::PLAY);
  // Camera 0 came on during the state change, while camera 2 still has its 500 ms to wait.
  s.level->Dispose();
  // Runs well past that delay, so a wait that survived the level would have added a second record.
  s.engine.RunMs(1000);
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(s.TraceOf("fly_camera").size(), 1u) << "only the one that showed at once";
}

}  // namespace
}  // namespace evac
