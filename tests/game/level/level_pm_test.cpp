/*
 * Builds small levels through CrowdScenario and checks what LevelPm makes of them: the start
 * place, the order of the rescue and survivor lists, the crowd centre and the end of the game. A
 * test describes its runners and builds the level, then sets the game state by hand and steps the
 * engine by frames or milliseconds. Runner references taken from the scenario keep the order of
 * the records, so r[5] is the record marked 5. The last test plays one full run twice and compares
 * the traces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/nav/nav_agent.h"
#include "tests/support/crowd_scenario.h"

namespace evac {
namespace {

using test::CrowdScenario;

constexpr RunnerType kZombie = RunnerType::zombie;
constexpr StartState kWaiting = StartState::waiting;

// Converts to the interface reference the level's lists hold, so that both sides of a comparison
// have the same type.
engine::Ref<ITouchble> AsTouchble(const engine::Ref<RunnerView>& view) { return view; }

// ------------------------------------------------------------------ construction

TEST(LevelConstruction, StartPlaceIsTheFirstRunnerSettingOffAwayFromTheOriginAndOrdersTheRescue) {
  CrowdScenario s;
  // Records 0 and 1 are passed over, one for waiting and one for standing at the origin, so record
  // 2 gives the start although it is a zombie.
  LevelPm& level = s.Build({.runners =
                                {
                                    {.position = {3, 0, 40}, .state = kWaiting},  // 0
                                    {.position = {0, 0, 0}},                   // 1: at the origin
                                    {.position = {0, 0, 5}, .type = kZombie},  // 2: gives the start
                                    {.position = {0, 0, 9}},                   // 3
                                    {.position = {-3, 0, 40}, .state = kWaiting},  // 4: ties with 0
                                    {.position = {0, 0, 25}, .state = kWaiting},   // 5
                                },
                            .finish = {0, 0, 120}});
  auto r = s.Runners();
  EXPECT_EQ(level.finishPlace, glm::vec3(0, 0, 120));
  EXPECT_EQ(level.startPlace, glm::vec3(0, 0, 5));

  const TouchbleList& order = *level.menToRescue->Value();
  // The size is asserted, not just expected, because the lines below index the list.
  ASSERT_EQ(order.size(), 3u);
  // Measured from the start at z = 5, runner 5 is 20 away, while runners 0 and 4 are both sqrt(3²
  // + 35²), about 35.13, away.
  EXPECT_TRUE(order[0] == AsTouchble(r[5]));
  EXPECT_TRUE(order[1] == AsTouchble(r[0])) << "equal distances keep the records' order";
  EXPECT_TRUE(order[2] == AsTouchble(r[4]));
  EXPECT_FLOAT_EQ(r[5]->distanceFromStart(), 20.0f);

  const TouchbleList& survivors = *level.survivors->Value();
  ASSERT_EQ(survivors.size(), 5u) << "waiting civilians are survivors too";
  EXPECT_TRUE(survivors[0] == AsTouchble(r[1])) << "hindmost first";
  // Runners 0 and 4 are both about 80.06 from the finish, so either may come last; unlike the
  // rescue order, this check leaves the tie open.
  EXPECT_TRUE(survivors[4] == AsTouchble(r[0]) || survivors[4] == AsTouchble(r[4]));
  EXPECT_FLOAT_EQ(r[1]->distanceToFinish(), 120.0f);
  EXPECT_EQ(level.zombies->Value()->size(), 1u);
  EXPECT_EQ(s.gameState->Value(), GameState::START);
}

TEST(LevelConstruction, WithoutACivilianTheGameIsLostAtOnceAndTheNextStartFollows) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 0}, .type = kZombie}}});
  EXPECT_EQ(s.gameState->Value(), GameState::GAMEOVER) << "set during construction";

  // The loss set during construction is overwritten here, yet the level must still act on it once
  // play begins.
  s.gameState->SetValue(GameState::START);  // as the game flow does once the level is built
  s.gameState->SetValue(GameState::PLAY);
  auto zombie = s.Runner(0);
  EXPECT_TRUE(zombie->activate);
  // Goes just past the one second after which the zombie stops.
  s.engine.RunMs(1100);
  EXPECT_FALSE(zombie->activate) << "its own level's loss stops the zombie a second later";
  EXPECT_FALSE(zombie->agent->Enabled());
}

TEST(LevelConstruction, ALevelBuiltUnderThePreviousLossOrFinishPlaysAsAFreshOne) {
  for (GameState previous : {GameState::GAMEOVER, GameState::JUMPTOHELICOPTER, GameState::FINISH}) {
    CrowdScenario s(previous);
    s.Build({.runners = {{.position = {0, 0, 20}}, {.position = {0, 0, 0}, .type = kZombie}}});
    auto r = s.Runners();
    s.gameState->SetValue(GameState::START);
    EXPECT_FALSE(r[1]->activate) << "nothing starts before play: " << ToString(previous);
    s.gameState->SetValue(GameState::PLAY);
    // Longer than the one second a lost level takes to stop its zombies, so a reaction to the
    // previous state would have shown by now.
    s.engine.RunMs(1200);
    EXPECT_TRUE(r[0]->Owner().ActiveSelf()) << ToString(previous);
    EXPECT_TRUE(r[1]->activate && r[1]->agent->Enabled()) << ToString(previous);
  }
}

TEST(LevelConstruction, DisposingTheLevelDestroysItsRunners) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 10}}, {.position = {0, 0, 0}, .type = kZombie}}});
  auto r = s.Runners();
  s.gameState->SetValue(GameState::PLAY);
  s.engine.RunFrames(2);
  s.level->Dispose();
  // A reference to a destroyed object tests false, which is how the test sees that the runners are
  // gone.
  EXPECT_FALSE(r[0]);
  EXPECT_FALSE(r[1]);
  s.engine.RunMs(500);  // the chase loop and the frame tick end quietly
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

TEST(LevelConstruction, ARunnerTemplateWithoutTheBodyARunnerNeedsFailsTheLevelAndLeavesNothing) {
  CrowdScenario s;
  EXPECT_THROW(
      s.Build({.runners = {{.position = {0, 0, 0}, .type = kZombie}, {.position = {0, 0, 10}}},
               .runnerTemplate = "OneBodyRunner"}),
      std::out_of_range);
  // Build threw, so the scenario is asked for its runners afresh; none may be left in the scene.
  EXPECT_TRUE(s.Runners().empty()) << "the runners made before the failure are gone too";
  s.engine.RunFrames(2);
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

// ------------------------------------------------------------------ the crowd centre

TEST(LevelCrowdCentre, IsTheMeanOfTheSurvivorsOnTheMove) {
  CrowdScenario s;
  LevelPm& level = s.Build({.runners = {
                                {.position = {-2, 0, 10}},
                                {.position = {2, 0, 14}},
                                {.position = {0, 0, 30}, .state = kWaiting},  // left out
                                {.position = {0, 0, 0}, .type = kZombie},     // not a survivor
                            }});
  s.engine.RunFrames(1);
  // The runners at z = 10 and z = 14 average to 12 and their x of -2 and 2 cancel out; counting
  // the waiting one would give z = 18.
  EXPECT_EQ(s.lookPoint->Value(), glm::vec3(0, 0, 12)) << "published every frame, before play too";
  EXPECT_EQ(level.CenterOfCrowd(*level.survivors->Value()), glm::vec3(0, 0, 12));
}

TEST(LevelCrowdCentre, IsNotANumberWhenEverySurvivorWaits) {
  CrowdScenario s;
  LevelPm& level = s.Build({.runners = {{.position = {0, 0, 10}, .state = kWaiting},
                                        {.position = {0, 0, 20}, .state = kWaiting},
                                        {.position = {0, 0, 0}, .type = kZombie}}});
  s.engine.RunFrames(1);
  const glm::vec3 centre = s.lookPoint->Value();
  // With nobody on the move there is no mean to take. Readers of lookPoint have to cope with NaN,
  // because it is published like any other centre.
  EXPECT_TRUE(std::isnan(centre.x) && std::isnan(centre.y) && std::isnan(centre.z));
  // An empty list gives the same result as a list where everyone waits.
  EXPECT_TRUE(std::isnan(level.CenterOfCrowd({}).x));
}

// ------------------------------------------------------------------ a whole run

// A straight street with no input at all: a crowd of six, one waiting civilian ahead, and four
// zombies a few units behind, a little faster than the crowd.
std::vector<nlohmann::ordered_json> PlayUntilLost(CrowdScenario& s) {
  test::LevelPlan plan{.runners = {}, .finish = {0, 0, 170}, .speedUp = 1.0f};
  for (int i = 0; i < 6; ++i) {
    // i % 3 picks the column (x of -2.5, 0 or 2.5) and the integer division i / 3 picks the row,
    // so runners 0 to 2 stand at z = 12 and runners 3 to 5 at 13.5.
    plan.runners.push_back(
        {.position = {-2.5f + static_cast<float>(i % 3) * 2.5f, 0, 12.0f + 1.5f * (i / 3)}});
  }
  plan.runners.push_back({.position = {0, 0, 40}, .state = kWaiting});
  for (int i = 0; i < 4; ++i) {
    plan.runners.push_back(
        {.position = {-3.0f + 2.0f * static_cast<float>(i), 0, 4}, .type = kZombie});
  }
  s.Build(plan);
  s.gameState->SetValue(GameState::PLAY);
  // The frame limit, one minute at 60 frames a second, keeps a level that is never lost from
  // hanging the test; the caller checks the state to tell the two endings apart.
  for (int frame = 0; frame < 60 * 60 && s.gameState->Value() == GameState::PLAY; ++frame)
    s.engine.RunFrames(1);
  return s.TraceOf("catch");
}

// The horde catches every civilian through real contacts on real navigation, and the game is lost.
TEST(LevelRun, ZombiesCatchARunningCrowdWithoutShooting) {
  std::vector<nlohmann::ordered_json> first;
  {
    // The inner scope ends the first scenario before the second is built, so that the two runs do
    // not overlap; only the trace outlives it.
    CrowdScenario s;
    first = PlayUntilLost(s);
    ASSERT_EQ(s.gameState->Value(), GameState::GAMEOVER) << "still playing after a minute";
    // Six runners plus the one who waited.
    EXPECT_EQ(first.size(), 7u) << "every civilian was caught";
    EXPECT_EQ(s.TraceOf("rescue").size(), 1u) << "the waiting one joined the run first";
    EXPECT_TRUE(s.Level().survivors->Value()->empty());
    EXPECT_GT(first.back()["ms"].get<double>(), 5000.0) << "the horde needs a while to close in";
    EXPECT_TRUE(s.errors.empty()) << s.errors.front();
  }
  CrowdScenario again;
  // The records carry their times in ms, so equality asks for the same moments as well as the same
  // catches.
  EXPECT_EQ(PlayUntilLost(again), first) << "the same level plays the same way twice";
}

}  // namespace
}  // namespace evac
