#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

using engine::SceneObject;

namespace evac::test {
namespace {

class MoverTest : public PhysicsTest {
 protected:
  // A mover standing with its feet at `feet`, facing +Z.
  engine::CharacterController& Mover(glm::vec3 feet) {
    SceneObject& object = Object("Mover", feet);
    auto& mover = object.AddComponent<engine::CharacterController>();
    mover.SetRadius(0.5f);
    mover.SetHeight(2.0f);
    mover.SetCenter({0, 1, 0});
    return mover;
  }
};

TEST_F(MoverTest, SlidesAlongAWallItRunsInto) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  Box("Wall", {2.5f, 2, 0}, {1, 4, 40});  // its face at x = 2
  auto& mover = Mover({0, 0.05f, 0});
  uint32_t flags = 0;
  for (int i = 0; i < 40; ++i) flags |= mover.Move({0.2f, 0, 0.2f});

  const glm::vec3 at = mover.GetTransform().Position();
  EXPECT_NEAR(at.x, 2.0f - 0.5f - mover.SkinWidth(), 0.03f);
  EXPECT_GT(at.z, 7.5f);  // most of the 8 units along the wall
  EXPECT_NEAR(at.y, 0.05f, 1e-3f);
  EXPECT_TRUE(flags & engine::kCollidedSides);
  EXPECT_FALSE(flags & engine::kCollidedBelow);
}

TEST_F(MoverTest, StandsOnGroundAndStopsUnderACeiling) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  Box("Ceiling", {0, 3.5f, 0}, {40, 1, 40});  // its underside at y = 3
  auto& mover = Mover({0, 0.5f, 0});

  EXPECT_EQ(mover.Move({0, -1, 0}), engine::kCollidedBelow);
  EXPECT_TRUE(mover.IsGrounded());
  EXPECT_NEAR(mover.GetTransform().Position().y, mover.SkinWidth(), 0.01f);

  EXPECT_EQ(mover.Move({0, 2, 0}), engine::kCollidedAbove);
  EXPECT_FALSE(mover.IsGrounded());
  EXPECT_NEAR(mover.GetTransform().Position().y, 1.0f - mover.SkinWidth(), 0.01f);
}

TEST_F(MoverTest, IsNotBlockedByTriggersOrSwitchedOff) {
  Box("Volume", {0, 1, 2}, {4, 4, 0.5f}, true);
  auto& mover = Mover({0, 0, 0});
  mover.Move({0, 0, 4});
  EXPECT_NEAR(mover.GetTransform().Position().z, 4.0f, 1e-4f);

  mover.SetEnabled(false);
  EXPECT_EQ(mover.Move({0, 0, 4}), engine::kCollidedNone);
  EXPECT_NEAR(mover.GetTransform().Position().z, 4.0f, 1e-4f);
}

TEST_F(MoverTest, IsPushedOutOfAKinematicBodyThatWalkedIntoIt) {
  auto& mover = Mover({0, 0, 0});
  KinematicCapsule("Runner", {0.6f, 0, 0}, 0.4f, 1.8f);
  mover.Move({0, 0, 0});
  // The capsules' axes end at least their radii apart.
  EXPECT_LT(mover.GetTransform().Position().x, 0.6f - 0.9f + 1e-3f);
}

// A zombie that runs ahead at 5 units/s and, once its ground probe finds nothing, keeps running
// at 4 units/s while moving down at 10 units/s.
class ForwardRunner : public engine::Component {
 public:
  void OnFrame() override {
    auto& mover = *Owner().FindComponent<engine::CharacterController>();
    const float dt = GetEngine().GetTime().deltaTime;
    if (fall) mover.Move(-GetTransform().Up() * 10.0f * dt);
    mover.Move(GetTransform().Forward() * (fall ? 4.0f : 5.0f) * dt);
    const glm::vec3 probe = GetTransform().TransformPoint({0, 0.5f, 0.6f});
    auto ground = GetEngine().GetSystem<engine::PhysicsWorld>().Raycast(probe, {0, -1, 0}, 3.0f);
    if (!ground && !fall) {
      fall = true;
      fellAtZ = GetTransform().Position().z;
    }
  }
  bool fall = false;
  float fellAtZ = 0.0f;
};

TEST_F(MoverTest, ARunnerFallsOffTheEndOfAPlatform) {
  Box("Platform", {0, -0.5f, 0}, {4, 1, 10});  // top at y = 0, ends at z = 5
  auto& mover = Mover({0, 0.05f, 0});
  auto& runner = mover.Owner().AddComponent<ForwardRunner>();
  engine::Transform& transform = mover.GetTransform();

  while (!runner.fall && transform.Position().z < 20.0f) {
    engine_.RunFrames(1);
    EXPECT_NEAR(transform.Position().y, 0.05f, 1e-3f)
        << "on the platform at z " << transform.Position().z;
  }
  ASSERT_TRUE(runner.fall);
  EXPECT_NEAR(runner.fellAtZ, 4.4f, 0.1f);  // the probe, 0.6 ahead, left the edge

  // Still partly over the platform: it rests on the edge for a moment.
  engine_.RunFrames(8);
  EXPECT_GT(transform.Position().y, -0.2f);
  engine_.RunFrames(60);
  EXPECT_LT(transform.Position().y, -5.0f);
  EXPECT_GT(transform.Position().z, 8.0f);
}

}  // namespace
}  // namespace evac::test
