#include <gtest/gtest.h>

#include "tests/engine/nav/nav_world.h"

using engine::NavAgent;
using engine::NavGeometryBuilder;
using engine::NavigationSystem;

namespace {

// A 20 x 20 floor with a 12-long wall across its middle, along x.
class NavAgentTest : public testing::Test {
 protected:
  void SetUp() override {
    NavGeometryBuilder geometry;
    navtest::AddGround(geometry, 20, 20);
    navtest::AddObstacle(geometry, {0, 0, 0}, {12, 2, 0.5f});
    ASSERT_TRUE(nav().BakeGeometry("course", geometry).ok);
  }
  NavigationSystem& nav() { return engine->GetSystem<NavigationSystem>(); }
  glm::vec3 PositionOf(const NavAgent& agent) { return agent.GetTransform().Position(); }

  evac::test::HeadlessEngine engine;
};

TEST_F(NavAgentTest, WalksAroundAWallToItsDestination) {
  NavAgent& agent = navtest::SpawnAgent(engine, "Runner", {0, 0, -4});
  ASSERT_TRUE(agent.SetDestination({0, 0, 4}));
  float widest = 0.0f;
  for (int frame = 0; frame < 600 && agent.RemainingDistance() > 0.05f; ++frame) {
    engine.RunFrames(1);
    const glm::vec3 p = PositionOf(agent);
    widest = std::max(widest, std::abs(p.x));
    // Never through the wall, and never closer to it than its radius (less rasterisation slack).
    ASSERT_FALSE(std::abs(p.x) < 6.0f + 0.15f && std::abs(p.z) < 0.25f + 0.15f)
        << "inside the wall at frame " << frame << ": " << p.x << ", " << p.z;
  }
  EXPECT_LT(navtest::Distance2D(PositionOf(agent), {0, 0, 4}), 0.1f);
  EXPECT_NEAR(PositionOf(agent).y, 0.0f, 0.06f);
  EXPECT_GT(widest, 6.0f);
  EXPECT_TRUE(agent.HasPath()) << "arrival keeps the path";
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 0u);
}

// A finish on a pad beside and above the floor: the agent goes to the floor's nearest point.
TEST_F(NavAgentTest, HeadsForTheNearestPointOfADestinationOffTheMesh) {
  NavAgent& agent = navtest::SpawnAgent(engine, "Runner", {-5, 0, 5});
  ASSERT_TRUE(agent.SetDestination({-5, 6, 16}));
  engine.RunFrames(300);
  EXPECT_TRUE(agent.HasPath());
  // The floor ends its radius (and up to a cell and a half of voxel rounding) short of the edge.
  EXPECT_LT(navtest::Distance2D(PositionOf(agent), {-5, 0, 10 - 0.3f}), 0.3f);
}

TEST_F(NavAgentTest, ADisabledAgentIgnoresDestinationsAndDoesNotMove) {
  NavAgent& agent = navtest::SpawnAgent(engine, "Waiting", {-8, 0, -8});
  agent.SetEnabled(false);
  const glm::vec3 start = PositionOf(agent);
  EXPECT_FALSE(agent.SetDestination({8, 0, 8}));
  engine.RunFrames(60);
  EXPECT_EQ(PositionOf(agent), start);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_FALSE(agent.IsOnNavMesh());

  // Disabled mid-walk: it stops there, and enabling it again does not bring the old goal back.
  agent.SetEnabled(true);
  ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
  engine.RunFrames(60);
  agent.SetEnabled(false);
  const glm::vec3 stopped = PositionOf(agent);
  EXPECT_GT(stopped.x, -6.0f);
  engine.RunFrames(30);
  EXPECT_EQ(PositionOf(agent), stopped);
  agent.SetEnabled(true);
  engine.RunFrames(30);
  EXPECT_LT(glm::distance(PositionOf(agent), stopped), 1e-3f);
  EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavAgentTest, ClearPathStopsItWhereItStands) {
  NavAgent& agent = navtest::SpawnAgent(engine, "Caught", {-8, 0, -8});
  agent.SetDestination({8, 0, -8});
  engine.RunFrames(45);
  ASSERT_GT(glm::length(agent.Velocity()), 2.0f);

  agent.ClearPath();
  const glm::vec3 stopped = PositionOf(agent);
  engine.RunFrames(30);
  EXPECT_LT(glm::distance(PositionOf(agent), stopped), 1e-3f);
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
}

// Moved by hand, disabled or not, the agent carries on from where its object now is.
TEST_F(NavAgentTest, FollowsItsObjectWhenMovedByHand) {
  NavAgent& agent = navtest::SpawnAgent(engine, "Runner", {-8, 0, -8});
  agent.SetDestination({8, 0, -8});
  engine.RunFrames(20);

  agent.GetTransform().SetPosition({-8, 0, 8});  // across the wall
  engine.RunFrames(1);
  EXPECT_LT(navtest::Distance2D(PositionOf(agent), {-8, 0, 8}), 0.2f);
  engine.RunFrames(600);
  EXPECT_LT(navtest::Distance2D(PositionOf(agent), {8, 0, -8}), 0.1f);

  agent.SetEnabled(false);
  agent.GetTransform().SetPosition({5, 0, 5});
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_LT(navtest::Distance2D(PositionOf(agent), {5, 0, 5}), 1e-3f);
  agent.SetDestination({-5, 0, 5});
  engine.RunFrames(300);
  EXPECT_LT(navtest::Distance2D(PositionOf(agent), {-5, 0, 5}), 0.1f);
}

TEST_F(NavAgentTest, ReadsItsSpeedEveryStepAndFacesWhereItGoes) {
  NavAgent& agent = navtest::SpawnAgent(engine, "Zombie", {-9, 0, -8}, 2.0f);
  agent.SetDestination({9, 0, -8});
  engine.RunFrames(60);
  EXPECT_NEAR(glm::length(agent.Velocity()), 2.0f, 0.05f);
  EXPECT_GT(glm::dot(agent.GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.99f);

  agent.speed += 1.5f;
  engine.RunFrames(30);
  EXPECT_NEAR(glm::length(agent.Velocity()), 3.5f, 0.05f);
}

TEST_F(NavAgentTest, AnAgentOffTheMeshIsReportedOnceAndJoinsWhenAMeshArrives) {
  NavAgent& agent = navtest::SpawnAgent(engine, "Lost", {0, 0, 40});
  engine.RunFrames(10);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 1u);

  NavGeometryBuilder far;
  navtest::AddGround(far, 10, 10, {0, 0, 40});
  ASSERT_TRUE(nav().BakeGeometry("far", far).ok);
  EXPECT_TRUE(agent.IsOnNavMesh());
  agent.SetDestination({3, 0, 43});
  engine.RunFrames(120);
  EXPECT_LT(navtest::Distance2D(PositionOf(agent), {3, 0, 43}), 0.1f);
}

// An agent enabled while its level's scene still loads, before any mesh exists (a tap that
// starts play in the first frames), is no fault: it joins, with its destination, once the mesh
// is there.
TEST(NavAgentBeforeAnyMesh, WaitsQuietlyAndSetsOffWhenTheMeshArrives) {
  evac::test::HeadlessEngine engine;
  NavAgent& agent = navtest::SpawnAgent(engine, "Early", {0, 0, -4});
  agent.SetDestination({0, 0, 4});
  engine.RunFrames(10);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 0u);

  NavGeometryBuilder geometry;
  navtest::AddGround(geometry, 20, 20);
  ASSERT_TRUE(engine->GetSystem<NavigationSystem>().BakeGeometry("course", geometry).ok);
  engine.RunFrames(180);
  EXPECT_LT(navtest::Distance2D(agent.GetTransform().Position(), {0, 0, 4}), 0.1f);
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
