// The finish: the approach camera and slow motion, the jump to the helicopter with its figures
// trimmed to the crowd, and normal speed again whenever a finish goes or comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera_brain.h"
#include "props/finish_view.h"
#include "props/smile_particles_view.h"
#include "tests/game/props/props_scenario.h"

namespace evac {
namespace {

using test::CrowdScenario;
using test::NowMs;
using test::PropsOf;
using test::StateLog;

constexpr RunnerType kZombie = RunnerType::zombie;
constexpr StartState kWaiting = StartState::waiting;
constexpr int kNeverCalled = 9;

float TimeScale(CrowdScenario& s) { return s.engine->GetTime().timeScale; }

// With no finish in the scene, at(0) throws and fails the test instead of reading past the end.
engine::Ref<FinishView> TheFinish(CrowdScenario& s) {
  auto finishes = PropsOf<FinishView>(s);
  EXPECT_EQ(finishes.size(), 1u);
  return finishes.at(0);
}

// A reference to a destroyed figure tests false, so the result shows which places in the group
// survived the trim, and not just how many.
std::vector<bool> Alive(const std::vector<engine::Ref<engine::SceneObject>>& figures) {
  std::vector<bool> alive;
  for (const auto& figure : figures) alive.push_back(static_cast<bool>(figure));
  return alive;
}

// The expected pattern for a group of ten. The minimum keeps the fill inside the vector: 12 gives
// ten true values, 3 gives three followed by seven false.
std::vector<bool> FirstOfTen(size_t n) {
  std::vector<bool> alive(10, false);
  std::fill_n(alive.begin(), std::min<size_t>(n, 10), true);
  return alive;
}

// Compares the addresses of the scene objects, and is false when no camera is live.
bool LiveIs(CrowdScenario& s, const engine::Ref<engine::SceneObject>& object) {
  const engine::VirtualCamera* live = s.engine->GetSystem<engine::CameraBrain>().LiveCamera();
  return live && &live->Owner() == &object.Get();
}

// ------------------------------------------------------------------ the figures

struct Crowd {
  size_t zombies;
  size_t survivors;
};

// Also serves as the test's name suffix, such as 3Zombies5Survivors, so it has to stay within
// letters, digits and underscores and be different for each case.
std::string CrowdName(const Crowd& crowd) {
  return std::to_string(crowd.zombies) + "Zombies" + std::to_string(crowd.survivors) + "Survivors";
}
void PrintTo(const Crowd& crowd, std::ostream* os) { *os << CrowdName(crowd); }

class FigureTrim : public ::testing::TestWithParam<Crowd> {};

TEST_P(FigureTrim, KeepsTheFirstFiguresOfEachGroupForTheLiveCounts) {
  const Crowd crowd = GetParam();
  CrowdScenario s;
  test::LevelPlan plan{.runners = {}, .finish = {0, 0, 60}};
  for (size_t i = 0; i < crowd.survivors; ++i) {
    // Waiting civilians are survivors too, so they count for the figures without having to run.
    plan.runners.push_back({.position = {static_cast<float>(i) - 6.0f, 0, 20}, .state = kWaiting});
  }
  for (size_t i = 0; i < crowd.zombies; ++i) {
    plan.runners.push_back(
        {.position = {static_cast<float>(i) - 6.0f, 0, 0}, .type = kZombie, .party = kNeverCalled});
  }
  s.Build(plan);
  auto finish = TheFinish(s);
  ASSERT_EQ(finish->zombies.size(), 10u);
  ASSERT_EQ(finish->civilians.size(), 10u);

  // Calls the trim directly, without playing up to the jump. All ten figures of each group are
  // still there at this point.
  finish->Calc();
  EXPECT_EQ(Alive(finish->zombies), FirstOfTen(crowd.zombies));
  EXPECT_EQ(Alive(finish->civilians), FirstOfTen(crowd.survivors));
}

// One case within both groups, one that empties the zombies and keeps a single civilian, and one
// where both counts exceed the ten figures.
INSTANTIATE_TEST_SUITE_P(Counts, FigureTrim,
                         testing::Values(Crowd{.zombies = 3, .survivors = 5},
                                         Crowd{.zombies = 0, .survivors = 1},
                                         Crowd{.zombies = 12, .survivors = 11}),
                         [](const auto& info) { return CrowdName(info.param); });

// ------------------------------------------------------------------ the line

TEST(FinishLine, TwoCiviliansOverTheLineInOneFrameStartOneJump) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {-1, 0, 0}}, {.position = {1, 0, 0}}}, .finish = {0, 0, 40}});
  StateLog states(s);
  s.gameState->SetValue(GameState::PLAY);
  auto r = s.Runners();
  s.engine.RunFrames(2);
  // Both are moved 40 units forward between two frames, from around z = 0 to the line at 40, so
  // they cross it together.
  for (auto& runner : r) {
    runner->GetTransform().SetPosition(runner->GetTransform().Position() + glm::vec3(0, 0, 40));
  }
  s.engine.RunFrames(2);

  // The second crossing must add neither a trace record nor a state change, since each would start
  // another jump.
  EXPECT_EQ(s.TraceOf("finish_reached").size(), 1u);
  EXPECT_EQ(states.Count(GameState::JUMPTOHELICOPTER), 1u);
  EXPECT_TRUE(TheFinish(s)->reached);
}

TEST(FinishLine, TheJumpShowsTheHelicopterSceneAt200msFliesAwayAt2200AndFinishesAt3200) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 34}},
                       {.position = {1, 0, 33}},
                       {.position = {3, 0, -20}, .type = kZombie, .party = kNeverCalled}},
           .finish = {0, 0, 40}});
  StateLog states(s);
  auto finish = TheFinish(s);
  auto leader = s.Runner(0);
  EXPECT_FALSE(finish->helicopter->ActiveSelf() || finish->zombs->ActiveSelf() ||
               finish->civs->ActiveSelf())
      << "the helicopter scene waits for the jump";
  s.gameState->SetValue(GameState::PLAY);
  while (s.gameState->Value() == GameState::PLAY && NowMs(s) < 10'000) s.engine.RunFrames(1);
  ASSERT_EQ(s.gameState->Value(), GameState::JUMPTOHELICOPTER);
  // The times below count from here. The loop above stops on the first frame whose state is no
  // longer PLAY, or after ten seconds, which the assertion catches.
  const double jump = NowMs(s);
  const glm::vec3 atTheLine = leader->GetTransform().Position();

  // The waits add up to 150, 250, 450, 2050, 2250 and 3250 ms into the jump, so there is a check
  // on either side of 200 and 2200 ms, and the last one falls after 3200.
  s.engine.RunMs(150);
  EXPECT_FALSE(finish->helicopter->ActiveSelf());
  s.engine.RunMs(100);
  EXPECT_TRUE(finish->helicopter->ActiveSelf() && finish->zombs->ActiveSelf() &&
              finish->civs->ActiveSelf());
  // One figure for the zombie that was never called and two for the civilians, the same trim as in
  // the tests above.
  EXPECT_EQ(Alive(finish->zombies), FirstOfTen(1));
  EXPECT_EQ(Alive(finish->civilians), FirstOfTen(2));
  EXPECT_TRUE(LiveIs(s, finish->_camera)) << "the jump camera has the view";
  s.engine.RunMs(200);
  ASSERT_TRUE(leader->Owner().ActiveSelf()) << "runners are hidden 500 ms into the jump";
  const glm::vec3 inTheAir = leader->GetTransform().Position();
  EXPECT_GT(inTheAir.y, atTheLine.y + 1.0f) << "the crowd leaps towards the helicopter";
  EXPECT_GT(inTheAir.z, atTheLine.z + 1.0f);

  s.engine.RunMs(1600);  // 2050 ms into the jump
  EXPECT_FALSE(finish->anim->IsTriggerSet("FlyAway") ||
               finish->anim->CurrentStateName() == "FlyAway");
  const auto& bursts = finish->smileParticlesView->particles;
  EXPECT_TRUE(std::any_of(bursts.begin(), bursts.end(), [](const auto& p) {
    return p->IsPlaying();
  })) << "the celebration has begun";
  s.engine.RunMs(200);
  // As with any trigger, the animator may have used it already, so being in the state counts too.
  EXPECT_TRUE(finish->anim->IsTriggerSet("FlyAway") ||
              finish->anim->CurrentStateName() == "FlyAway");
  EXPECT_EQ(s.gameState->Value(), GameState::JUMPTOHELICOPTER);

  s.engine.RunMs(1000);
  ASSERT_EQ(s.gameState->Value(), GameState::FINISH);
  ASSERT_EQ(states.changes.back().first, GameState::FINISH);
  // Uses the time logged at the change itself, not the time of this check, and allows one frame of
  // 60 a second, about 16.7 ms.
  EXPECT_NEAR(states.changes.back().second - jump, 3200.0, 17.0);
  EXPECT_EQ(states.Count(GameState::FINISH), 1u);
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

// A lost level stays lost: the eaten last civilian can still finish as far as its flags go, and
// the horde may push it on over the approach and the line.
TEST(FinishLine, AfterALossNeitherTheApproachNorTheLineReacts) {
  // The loss is in place before the level is built, so the finish never sees PLAY.
  CrowdScenario s(GameState::GAMEOVER);
  s.Build({.runners = {{.position = {0, 0, 0}}}, .finish = {0, 0, 40}});
  StateLog states(s);
  auto runner = s.Runner(0);
  s.engine.RunFrames(2);
  for (float z : {34.0f, 40.0f}) {  // into the approach volume, then over the line
    // The runner is placed by hand because nothing else would carry it forward in a lost game. Two
    // frames at each place give the contacts time to be noticed.
    runner->GetTransform().SetPosition({0, 0, z});
    s.engine.RunFrames(2);
  }
  // Longer than the 1200 ms between the approach and slow motion, so an approach that had been
  // accepted would show in the time scale below.
  s.engine.RunMs(1500);

  EXPECT_TRUE(s.TraceOf("finish_approach").empty());
  EXPECT_TRUE(s.TraceOf("finish_reached").empty());
  EXPECT_EQ(states.Count(GameState::JUMPTOHELICOPTER), 0u);
  EXPECT_EQ(s.gameState->Value(), GameState::GAMEOVER);
  EXPECT_EQ(TimeScale(s), 1.0f);
}

// ------------------------------------------------------------------ speed

TEST(FinishSpeed, SlowMotionComes1200msAfterTheApproachCameraAndEndsWithTheLevel) {
  CrowdScenario s;
  // The approach volume stands at z = 23.
  s.Build({.runners = {{.position = {0, 0, 14}}}, .finish = {0, 0, 30}});
  auto finish = TheFinish(s);
  s.gameState->SetValue(GameState::PLAY);
  while (!finish->vcam->Owner().ActiveSelf() && NowMs(s) < 10'000) s.engine.RunFrames(1);
  ASSERT_EQ(s.TraceOf("finish_approach").size(), 1u);
  // LiveIs takes a scene object, so the camera's owner is wrapped in a reference for it.
  EXPECT_TRUE(LiveIs(s, engine::Ref<engine::SceneObject>(&finish->vcam->Owner())));

  // Checks at 1150 and 1250 ms lie on either side of the 1200.
  s.engine.RunMs(1150);
  EXPECT_EQ(TimeScale(s), 1.0f);
  s.engine.RunMs(100);
  EXPECT_EQ(TimeScale(s), FinishView::kSlowMotion);
  ASSERT_EQ(s.gameState->Value(), GameState::PLAY) << "still short of the line";

  // The level goes while slow motion is on. The time scale belongs to the engine and outlives the
  // level, so the finish has to put it back or the next level would run slowly.
  s.level->Dispose();
  EXPECT_EQ(TimeScale(s), 1.0f);
}

TEST(FinishSpeed, ANewFinishStartsAtNormalSpeed) {
  CrowdScenario s;
  // Stands for a slow speed left over from before; building the level must clear it without any
  // help from the test.
  s.engine->GetTime().timeScale = FinishView::kSlowMotion;
  s.Build({.runners = {{.position = {0, 0, 0}}}});
  EXPECT_EQ(TimeScale(s), 1.0f);
}

}  // namespace
}  // namespace evac
