// The gun: glued to the camera, pointing through the reticle, animated while the finger is down.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/scene/scene.h"
#include "shooting/gun_view.h"
#include "tests/game/shooting/shooting_rig.h"

namespace evac {
namespace {

using test::ShootingRig;

// Checks that the gun keeps its place relative to the camera, points along the ray through the
// reticle, animates only while the finger is down, and is hidden or destroyed with the run and the
// level. Building the level on a ShootingRig creates the gun, so the finder that searches the
// active scene's roots gives an empty reference before Build. The tests then move the camera, the
// reticle or the finger, run frames, and compare the gun's transform and animator with what the
// rig reports.
engine::Ref<GunView> TheGun() {
  for (const auto& root : engine::Engine::Current().ActiveScene().Roots()) {
    if (root->IsDestroyed()) continue;
    if (auto gun = root->FindComponent<GunView>()) return gun;
  }
  return {};
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_LT(glm::distance(actual, expected), 1e-3f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") against ("
      << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST(Gun, SitsBelowAndAheadOfTheCameraAndPointsAlongItsRayThroughTheReticle) {
  ShootingRig rig;
  rig.Build({.runners = {{.position = {0, 0, 40}}}});
  auto gun = TheGun();
  ASSERT_TRUE(gun);
  const engine::Transform& camera = rig.camera->GetTransform();
  // The camera transform is held by reference, so each call uses the camera's present place. The
  // offset is turned by the camera's rotation: one down and 1.5 ahead in the camera's own axes,
  // not the world's.
  auto expectGlued = [&] {
    ExpectNear(gun->GetTransform().Position(),
               camera.Position() + camera.Rotation() * glm::vec3(0, -1, 1.5f), "place");
  };
  expectGlued();  // placed as it was made, with the reticle's last published place
  rig.engine.RunFrames(1);
  expectGlued();
  ExpectNear(gun->GetTransform().Forward(), camera.Forward(), "with the reticle at the centre");

  // The camera moves on and the reticle goes up and right.
  rig.camera->GetTransform().SetPosition(camera.Position() + glm::vec3(1, 0, 5));
  // Only the target is set; the reticle eases there over the frames. The expected ray goes through
  // its actual position, so it need not have fully arrived.
  rig.aim->targetAimPosition = {400, 700};
  rig.engine.RunFrames(20);
  expectGlued();
  ExpectNear(gun->GetTransform().Forward(), rig.camera->ScreenRay(rig.aim->Position()).direction,
             "aimed");
}

TEST(Gun, AnimatesOnlyWhileTheFingerIsDownAndFreezesItsPoseInBetween) {
  ShootingRig rig;
  rig.Build({.runners = {{.position = {0, 0, 40}}}});
  auto animator = TheGun()->_animator;
  ASSERT_TRUE(animator);
  engine::Transform& model = *TheGun()->GetTransform().Find("Model");

  rig.engine.RunFrames(2);
  EXPECT_EQ(animator->Speed(), 0.0f);
  EXPECT_EQ(animator->StateTime(), 0.0f);

  rig.Hold();
  rig.engine.RunFrames(4);  // a little into the recoil
  EXPECT_EQ(animator->Speed(), 1.0f);
  const float held = animator->StateTime();
  EXPECT_GT(held, 0.0f);

  rig.Lift();
  rig.engine.RunFrames(1);
  // Read one frame after the lift, so anything that frame still advances is not held against the
  // freeze.
  const float lifted = animator->StateTime();
  const glm::vec3 pose = model.LocalPosition();
  rig.engine.RunFrames(10);
  EXPECT_EQ(animator->Speed(), 0.0f);
  EXPECT_EQ(animator->StateTime(), lifted);
  EXPECT_EQ(model.LocalPosition(), pose) << "frozen where it was";

  rig.Hold();
  rig.engine.RunFrames(2);
  EXPECT_GT(animator->StateTime(), lifted) << "goes on from there";
}

TEST(Gun, IsHiddenOnceTheRunIsOverAndGoesWithTheLevel) {
  ShootingRig rig;
  rig.Build({.runners = {{.position = {0, 0, 40}}}});
  auto gun = TheGun();
  rig.Hold();
  rig.engine.RunFrames(2);
  rig.gameState->SetValue(GameState::GAMEOVER);
  // No frame runs in between: the state channel itself hides the gun at once.
  EXPECT_FALSE(gun->Owner().ActiveSelf());
  rig.Lift();
  rig.engine.RunFrames(2);
  EXPECT_EQ(gun->_animator->Speed(), 1.0f) << "a hidden gun is left as it was";

  rig.gameState->SetValue(GameState::START);
  EXPECT_TRUE(gun->Owner().ActiveSelf());

  rig.Level().Dispose();
  // The reference empties when its object is destroyed, so it can be tested after the level is
  // gone.
  EXPECT_FALSE(gun);
}

}  // namespace
}  // namespace evac
