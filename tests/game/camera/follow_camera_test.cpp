// The follow camera over the game's camera template.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "camera/camera_entity.h"
#include "engine/content/content_system.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "tests/support/game_run.h"

namespace {

using evac::test::ContentCopy;
using evac::test::GameRun;
using Target = engine::Ref<engine::Transform>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds a follow camera on a running game and drives it from outside: a test writes lookPoint_
// and reads the resulting centre back through camTarget_. The camera shares both observables with
// the fixture, so no call into the camera itself is needed to move it.
class FollowCameraTest : public ::testing::Test {
 protected:
  FollowCameraTest() {
    // Edits the private content copy before GameRun is built on its path.
    content_.RemoveEntryPoint();
    game_ = std::make_unique<GameRun>(std::nullopt, content_.Path());
    auto view =
        game_->Engine().GetSystem<engine::ContentSystem>().TemplateComponent<evac::CameraView>(
            "FollowCamera");
    // Read before the camera is constructed, because the camera detaches the centre from its
    // parent and LocalPosition would then no longer be the offset the template gave it.
    templateCentre_ = view->camCenter->LocalPosition();
    camera_ = std::make_shared<evac::CameraEntity>(evac::CameraEntity::ctx{.gameState = gameState_,
                                                                           .view = view,
                                                                           .look_point = lookPoint_,
                                                                           .start_position = kStart,
                                                                           .cam_target = camTarget_,
                                                                           ._offset = kOffset});
  }
  // The destructor body runs before the members are destroyed, so the camera is disposed while
  // game_ and its engine still exist.
  ~FollowCameraTest() override { camera_->Dispose(); }

  // Needs a published centre, so it can't be used after the camera has been disposed.
  glm::vec3 Centre() { return camTarget_->Value()->Position(); }
  void RunMs(double ms) { game_->Headless().RunMs(ms); }

  static constexpr glm::vec3 kStart{2, 0, 10}, kOffset{0, 9, -7};
  ContentCopy content_;
  std::unique_ptr<GameRun> game_;
  std::shared_ptr<evac::ObservableValue<evac::GameState>> gameState_ =
      std::make_shared<evac::ObservableValue<evac::GameState>>(evac::GameState::START);
  std::shared_ptr<evac::ObservableValue<glm::vec3>> lookPoint_ =
      std::make_shared<evac::ObservableValue<glm::vec3>>(glm::vec3(0));
  std::shared_ptr<evac::ObservableValue<Target>> camTarget_ =
      std::make_shared<evac::ObservableValue<Target>>();
  glm::vec3 templateCentre_{0};
  std::shared_ptr<evac::CameraEntity> camera_;
};

TEST_F(FollowCameraTest, TheCentreIsPublishedDetachedAndFollowedAtTheLevelsOffset) {
  ASSERT_TRUE(camTarget_->Value());
  EXPECT_EQ(camTarget_->Value()->Parent(), nullptr) << "the centre moves on its own";
  Target lateSubscriber;
  auto handle = camTarget_->Subscribe([&](const Target& t) { lateSubscriber = t; });
  EXPECT_EQ(lateSubscriber, camTarget_->Value()) << "a later subscriber still gets the centre";
  EXPECT_EQ(camera_->View()->vcam->followOffset, kOffset);
  EXPECT_EQ(camera_->View()->GetTransform().Position(), kStart);

  lookPoint_->SetValue({5, 0, 40});
  // Stops at 80 ms, inside the first 100 ms, so the look point written above must not show yet.
  // The next run brings the total to 130 ms.
  RunMs(80);
  EXPECT_EQ(Centre(), kStart + templateCentre_)
      << "the first 100 ms the centre stays where the template put it";
  RunMs(50);
  EXPECT_EQ(Centre(), glm::vec3(5, 0, 40));

  RunMs(1000);  // past the damping and the blend
  const glm::vec3 view = engine::Camera::Main(game_->Engine())->GetTransform().Position();
  // The view should end near (5, 0, 40) + (0, 9, -7) = (5, 9, 33). The tolerance is there because
  // damping only approaches that point.
  EXPECT_NEAR(glm::distance(view, glm::vec3(5, 0, 40) + kOffset), 0.0f, 0.1f)
      << "the main camera goes behind and above the centre";
}

TEST_F(FollowCameraTest, ACrowdCentreWithoutANumberForXLeavesTheCentreWhereItIs) {
  lookPoint_->SetValue({1, 0, 20});
  // Gets past the initial 100 ms, so that the centre really stands at (1, 0, 20) before the NaN
  // arrives.
  RunMs(150);
  lookPoint_->SetValue({kNaN, kNaN, kNaN});
  game_->Headless().RunFrames(3);
  EXPECT_EQ(Centre(), glm::vec3(1, 0, 20));
  lookPoint_->SetValue({3, 0, 30});
  game_->Headless().RunFrames(1);
  EXPECT_EQ(Centre(), glm::vec3(3, 0, 30)) << "an ordinary value moves it at once";
  // x is a number, so the whole vector is taken over, including the NaN in y.
  lookPoint_->SetValue({4, kNaN, 31});
  game_->Headless().RunFrames(1);
  EXPECT_EQ(Centre().x, 4.0f) << "only x is tested";
  // NaN compares unequal even to itself, so comparing whole vectors would fail here.
  EXPECT_TRUE(std::isnan(Centre().y));
}

TEST_F(FollowCameraTest, DisposingStopsTheFollowingAndLeavesNoCentreBehind) {
  RunMs(150);
  // Both are copied before Dispose so the test can see the references themselves turn empty.
  const auto view = camera_->View();
  const Target centre = camTarget_->Value();
  camera_->Dispose();
  EXPECT_FALSE(view);
  EXPECT_FALSE(centre) << "the detached centre goes with its camera";
  // The observables outlive the camera, so a write is still possible. A loop that kept running
  // would pick it up during the next frames.
  lookPoint_->SetValue({9, 0, 9});
  game_->Headless().RunFrames(3);
  EXPECT_EQ(game_->LogCount("error"), 0u) << "the follow loop ended without touching the dead view";
  camera_->Dispose();  // twice is harmless
}

}  // namespace
