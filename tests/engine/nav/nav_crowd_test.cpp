/*
 * Bakes a flat street in a headless engine, places navigation agents on it and measures how far
 * they get, so the checks rest on positions after a number of frames and not on the paths
 * themselves. The street must be baked before agents are spawned and sent off. Chasing agents
 * carry a component that re-targets them on each frame, which is why a victim has to exist before
 * its chasers do. Sixty frames stand for one second throughout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/nav/nav_world.h"

using engine::NavAgent;
using engine::NavGeometryBuilder;
using engine::NavigationSystem;

namespace {

// Returns void because ASSERT_TRUE needs that. A failed bake is recorded as a fatal failure, but
// it leaves just this helper; the caller carries on.
void BakeStreet(evac::test::HeadlessEngine& engine, float width, float length) {
  NavGeometryBuilder geometry;
  navtest::AddGround(geometry, width, length);
  ASSERT_TRUE(engine->GetSystem<NavigationSystem>().BakeGeometry("street", geometry).ok);
}

// Runners head down the street; chasers re-set their destination to one victim every frame.
struct Chase {
  NavAgent* victim = nullptr;
  std::vector<NavAgent*> runners;
  std::vector<NavAgent*> chasers;
};

// Runners stand five to a row from z = -38 backwards, chasers six to a row from z = -44. The
// street covers z from -60 to 60, so the goal at 55 lies on it.
Chase StartChase(evac::test::HeadlessEngine& engine, int runnerCount, int chaserCount) {
  BakeStreet(engine, 12, 120);
  Chase chase;
  for (int i = 0; i < runnerCount; ++i) {
    // Integer division picks the row: runner 7 gets x = -2 + 2 = 0 and z = -38 - 1 = -39.
    const glm::vec3 start(-2.0f + static_cast<float>(i % 5), 0, -38.0f - static_cast<float>(i / 5));
    NavAgent& runner = navtest::SpawnAgent(engine, "Civilian" + std::to_string(i), start, 3.5f);
    runner.SetDestination({start.x, 0, 55});
    chase.runners.push_back(&runner);
  }
  // Needs at least one runner, and must be set before the chaser loop, which hands out the
  // victim's transform.
  chase.victim = chase.runners.back();  // one of the hindmost
  for (int i = 0; i < chaserCount; ++i) {
    const glm::vec3 start(-2.5f + static_cast<float>(i % 6), 0, -44.0f - static_cast<float>(i / 6));
    // 4.55 against 3.5 closes about 1.05 units a second, so a gap of 6 takes roughly 6 of the 15
    // seconds the tests allow.
    NavAgent& chaser =
        navtest::SpawnAgent(engine, "Zombie" + std::to_string(i), start, 3.5f * 1.3f);
    chaser.Owner().AddComponent<navtest::Chaser>(chase.victim->GetTransform());
    chase.chasers.push_back(&chaser);
  }
  return chase;
}

// Steps one frame at a time and keeps the smallest distance seen, so a brief touch counts even if
// the agents part again. With no chasers or no frames it returns the huge starting value, which
// fails the tests' upper bound.
float ClosestApproach(evac::test::HeadlessEngine& engine, const Chase& chase, int frames) {
  float closest = 1e9f;
  for (int frame = 0; frame < frames; ++frame) {
    engine.RunFrames(1);
    const glm::vec3 victim = chase.victim->GetTransform().Position();
    for (NavAgent* chaser : chase.chasers) {
      closest = std::min(closest, navtest::Distance2D(chaser->GetTransform().Position(), victim));
    }
  }
  return closest;
}

// Capsules of 0.4 touch when centres come within 0.8; agents of 0.3 must be able to get there.
TEST(NavChaseTest, AChaserReachesItsMovingTarget) {
  evac::test::HeadlessEngine engine;
  const Chase chase = StartChase(engine, 1, 1);
  EXPECT_LT(ClosestApproach(engine, chase, 15 * 60), 0.8f);
}

TEST(NavChaseTest, APackReachesTheHindmostOfARunningCrowd) {
  evac::test::HeadlessEngine engine;
  const Chase chase = StartChase(engine, 10, 20);
  EXPECT_LT(ClosestApproach(engine, chase, 15 * 60), 0.8f);
}

TEST(NavChaseTest, TheSameStartGivesTheSameRun) {
  std::vector<glm::vec3> runs[2];
  for (auto& positions : runs) {
    evac::test::HeadlessEngine engine;
    const Chase chase = StartChase(engine, 10, 20);
    engine.RunFrames(240);
    for (NavAgent* a : chase.runners) positions.push_back(a->GetTransform().Position());
    for (NavAgent* a : chase.chasers) positions.push_back(a->GetTransform().Position());
  }
  // Exact float equality on purpose: a tolerance would hide small differences between the runs.
  EXPECT_EQ(runs[0], runs[1]);
}

// A level may hold a thousand runners, a quarter fleeing and the rest chasing, every chaser
// re-setting its destination each frame: each of them gets a path and moves.
TEST(NavCrowdScaleTest, AThousandAgentsAllGetMoving) {
  evac::test::HeadlessEngine engine;
  BakeStreet(engine, 30, 200);
  std::vector<NavAgent*> agents;
  std::vector<glm::vec3> starts;
  for (int i = 0; i < 1000; ++i) {
    const bool runner = i < 250;
    // k counts within each group, so both grids start at their own first cell. Rows of 28 span x
    // from -13.5 to 13.5 on a street 30 wide.
    const int k = runner ? i : i - 250;
    const glm::vec3 start(
        -13.5f + static_cast<float>(k % 28), 0,
        runner ? 10.0f + static_cast<float>(k / 28) : -5.0f - static_cast<float>(k / 28) * 1.2f);
    NavAgent& agent = navtest::SpawnAgent(engine, "Agent" + std::to_string(i), start);
    if (runner) {
      agent.SetDestination({start.x, 0, 95});
    } else {
      agent.speed = 4.5f;
      // Works because the 250 runners come first in the list. The 750 chasers wrap around them,
      // three to each runner: chaser 999 has k = 749 and follows runner 249.
      agent.Owner().AddComponent<navtest::Chaser>(
          agents[static_cast<size_t>(k % 250)]->GetTransform());
    }
    agents.push_back(&agent);
    starts.push_back(start);
  }
  EXPECT_EQ(engine->GetSystem<NavigationSystem>().AgentCount(), 1000u);

  engine.RunFrames(150);
  int stuck = 0;
  for (size_t i = 0; i < agents.size(); ++i) {
    if (navtest::Distance2D(agents[i]->GetTransform().Position(), starts[i]) < 1.0f) ++stuck;
  }
  EXPECT_EQ(stuck, 0);
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 0u);
}

class NavTimeScaleTest : public testing::TestWithParam<float> {};

// Agents step on scaled time: slow motion slows them, a time scale of 0 freezes them.
TEST_P(NavTimeScaleTest, AgentsCoverDistanceInProportionToTheTimeScale) {
  const float scale = GetParam();
  evac::test::HeadlessEngine engine;
  BakeStreet(engine, 12, 120);
  NavAgent& agent = navtest::SpawnAgent(engine, "Runner", {0, 0, -50});
  agent.SetDestination({0, 0, 55});
  engine.RunFrames(60);  // up to full speed
  engine->GetTime().timeScale = scale;
  const glm::vec3 before = agent.GetTransform().Position();
  engine.RunFrames(60);  // one real second
  const float covered = glm::distance(agent.GetTransform().Position(), before);
  // At scale 0.35 the agent should cover 1.225 units. The goal is over 100 units from the start,
  // so arrival cannot slow it during the measurement.
  EXPECT_NEAR(covered, 3.5f * scale, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Scales, NavTimeScaleTest, testing::Values(1.0f, 0.35f, 0.0f));

}  // namespace
