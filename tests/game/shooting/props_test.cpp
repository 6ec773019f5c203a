// Barrels and wrecking balls: the blast, the chain, the release and the ball's hits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content_system.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/haptics.h"
#include "shooting/ball.h"
#include "shooting/barrel_view.h"
#include "shooting/wrecking_ball_view.h"
#include "tests/support/crowd_scenario.h"

namespace evac {
namespace {

using test::CrowdScenario;

// Shoots props directly through TakeShoot, without a reticle, and follows what spreads from there:
// a barrel's blast kills zombies, sets off other barrels and releases wrecking balls, and a
// released ball kills the zombies it meets. Each scenario is built, run for a frame and, where
// zombies must die, put into PLAY before the shot. Blasts take effect within the call, while a
// ball needs simulated time to fall or roll. Outcomes are read from colliders, the level's lists
// and the trace records "kill", "blast" and "release".
constexpr RunnerType kZombie = RunnerType::zombie;
constexpr StartState kWaiting = StartState::waiting;

// Looks only at components on the root objects themselves, in the scene's root order. The tests
// index the result by the order of the records they built, so that order matters.
template <class T>
std::vector<engine::Ref<T>> Roots() {
  std::vector<engine::Ref<T>> found;
  for (const auto& root : engine::Engine::Current().ActiveScene().Roots()) {
    if (root->IsDestroyed()) continue;
    if (auto view = root->FindComponent<T>()) found.push_back(view);
  }
  return found;
}

engine::Ref<Ball> BallOf(const engine::Ref<WreckingBallView>& prop) {
  return prop->Owner().FindComponentInChildren<Ball>(true);
}

// Judged by the capsule collider, which a kill switches off, so the answer holds as soon as the
// damage call returns.
bool Dead(const engine::Ref<RunnerView>& runner) {
  return !runner->Owner().FindComponent<engine::CapsuleCollider>()->Enabled();
}

// Where to hang the wrecking-ball template so that its ball's centre is at `ball`.
glm::vec3 HangSoTheBallIsAt(CrowdScenario& s, glm::vec3 ball) {
  // The ball's offset is read from the template, so the tests keep their heights if the template
  // changes. The subtraction works for a prop placed without rotation or scale. It is called while
  // the arguments of Build are put together, so the templates must already be loaded by then.
  auto prop = s.engine->GetSystem<engine::ContentSystem>().TemplateRoot("WreckingBall");
  return ball - prop->GetTransform().Find("Ball")->LocalPosition();
}

// A point `distance` from `centre` on the ground, `degrees` off the -z axis.
glm::vec3 Around(glm::vec3 centre, float distance, float degrees) {
  // At 0 degrees the point lies straight towards -z: 12.3 from a barrel at z 40 gives z 27.7.
  // Positive angles swing towards +x.
  const float a = glm::radians(degrees);
  return centre + glm::vec3(std::sin(a) * distance, 0.0f, -std::cos(a) * distance);
}

// ------------------------------------------------------------------ barrels

TEST(BarrelBlast, KillsTheZombiesWhoseCollidersReachIntoTwelveUnitsAndSparesTheCivilians) {
  const glm::vec3 barrel{0, 0, 40};
  CrowdScenario s;
  s.Build(
      {.runners = {{.position = {2, 0, 44}},   // 0: civilian in range
                   {.position = {-2, 0, 37}},  // 1: civilian in range
                   {.position = Around(barrel, 11.5f, -25), .type = kZombie},  // 2
                   {.position = Around(barrel, 12.3f, 0), .type = kZombie},  // 3: its centre is out
                   {.position = Around(barrel, 12.5f, 25),
                    .type = kZombie}},  // 4: all of it is out
       .barrels = {{.position = barrel}}});
  s.engine.RunFrames(1);
  s.gameState->SetValue(GameState::PLAY);  // the zombies set off: only a running zombie can die
  auto r = s.Runners();
  auto view = Roots<BarrelView>().at(0);

  // No frame has run since PLAY was set, so the runners are still at the distances given above.
  EXPECT_TRUE(view->TakeShoot(DamageType::bullet));
  EXPECT_TRUE(Dead(r[2]));
  EXPECT_TRUE(Dead(r[3])) << "the test is collider against sphere, not centre distance";
  EXPECT_FALSE(Dead(r[4]));
  // Runners 3 and 4 stand at 12.3 and 12.5, both beyond twelve by their centres. Only the collider
  // of the first reaches into the sphere, so one zombie is left.
  EXPECT_EQ(s.Level().zombies->Value()->size(), 1u);
  for (size_t i : {0u, 1u}) {
    EXPECT_FALSE(Dead(r[i])) << "civilian " << i;
    EXPECT_TRUE(r[i]->agent->Enabled()) << "civilian " << i << " runs on";
  }
  EXPECT_EQ(s.Level().survivors->Value()->size(), 2u);
  // The bullet hit only the barrel; what the blast kills is recorded under its own damage type.
  for (const auto& kill : s.TraceOf("kill")) EXPECT_EQ(kill["damage"], "explosion");
  EXPECT_EQ(s.engine->GetSystem<engine::Haptics>().PulseCount(), 1u)
      << "the barrel's own pulse only";

  // Gone: its meshes hidden, its collider off, its explosion going.
  for (const auto& mesh : view->Owner().FindComponentsInChildren<engine::MeshRenderer>(true)) {
    EXPECT_FALSE(mesh->visible) << mesh->Owner().Name();
  }
  EXPECT_FALSE(view->Owner().FindComponent<engine::CapsuleCollider>()->Enabled());
  EXPECT_TRUE(view->explosion->IsPlaying());
  EXPECT_FALSE(view->TakeShoot(DamageType::bullet)) << "it goes off once";
  // The refused second shot must not add a blast record either.
  EXPECT_EQ(s.TraceOf("blast").size(), 1u);
}

TEST(BarrelBlast, BarrelsInEachOthersRangeGoOffOnceEachDepthFirstAndTheChainEnds) {
  CrowdScenario s;
  s.Build(
      {.runners = {{.position = {0, 0, 100}},
                   {.position = {0, 0, 59}, .type = kZombie}},  // only the second barrel reaches it
       .barrels = {{.position = {0, 0, 40}}, {.position = {0, 0, 48}}, {.position = {0, 0, 75}}}});
  s.engine.RunFrames(1);
  s.gameState->SetValue(GameState::PLAY);
  auto barrels = Roots<BarrelView>();

  // The second barrel is 8 from the first and goes off inside this call. The third is 27 from the
  // second and 35 from the first. The zombie at 59 is 19 from the first barrel but 11 from the
  // second, so its death proves that the second blast did damage of its own.
  EXPECT_TRUE(barrels[0]->TakeShoot(DamageType::bullet));
  EXPECT_TRUE(barrels[0]->Exploded() && barrels[1]->Exploded());
  EXPECT_FALSE(barrels[2]->Exploded()) << "out of reach of both";
  // The second blast reaches back to the first barrel, which has already gone off, so the chain
  // ends with two records. They are in the order of explosion.
  const auto blasts = s.TraceOf("blast");
  ASSERT_EQ(blasts.size(), 2u);
  EXPECT_EQ(blasts[0]["position"], nlohmann::ordered_json::parse("[0.0, 0.0, 40.0]"));
  EXPECT_EQ(blasts[1]["position"], nlohmann::ordered_json::parse("[0.0, 0.0, 48.0]"));
  EXPECT_TRUE(Dead(s.Runner(1))) << "the blast passes on down the chain";
  EXPECT_EQ(s.engine->GetSystem<engine::Haptics>().PulseCount(), 2u);
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

// ------------------------------------------------------------------ wrecking balls

TEST(WreckingBall, ABlastReleasesABallInRangeAndALaterBulletOnItIsRefused) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 100}}},
           .barrels = {{.position = {0, 0, 40}}},
           .wreckingBalls = {{.position = HangSoTheBallIsAt(s, {0, 4, 46})}}});
  s.engine.RunFrames(1);
  auto ball = BallOf(Roots<WreckingBallView>().at(0));
  // While it hangs, the ball is kinematic, so physics does not move it, and the chain can be hit.
  // The release has to reverse both.
  ASSERT_TRUE(ball->_rigidbody->IsKinematic());
  ASSERT_TRUE(ball->chainCollider->Enabled());

  Roots<BarrelView>().at(0)->TakeShoot(DamageType::bullet);
  EXPECT_TRUE(ball->isShoot);
  EXPECT_FALSE(ball->_rigidbody->IsKinematic());
  EXPECT_FALSE(ball->chainCollider->Enabled());
  EXPECT_EQ(s.TraceOf("release").size(), 1u);

  // Taken after the release but before a frame has run, so this is still the hanging height.
  const float hung = ball->GetTransform().Position().y;
  s.engine.RunMs(400);
  EXPECT_LT(ball->GetTransform().Position().y, hung - 1.0f) << "it falls";
  // The ball is already released, so the shot is refused and no second release is recorded.
  EXPECT_FALSE(ball->TakeShoot(DamageType::bullet));
  EXPECT_EQ(s.TraceOf("release").size(), 1u);
}

TEST(WreckingBall, AReleasedBallRollsIntoTheZombiesRunningAtItAndKillsEachOne) {
  CrowdScenario s;
  s.Build(
      {.runners = {{.position = {0, 0, 100}},  // what the zombies chase
                   {.position = {-0.7f, 0, 4}, .type = kZombie},
                   {.position = {0.7f, 0, 4}, .type = kZombie}},
       .wreckingBalls = {{.position = HangSoTheBallIsAt(s, {0, 1.2f, 12})}}});  // touching the road
  s.engine.RunFrames(1);
  s.gameState->SetValue(GameState::PLAY);
  auto ball = BallOf(Roots<WreckingBallView>().at(0));
  auto r = s.Runners();
  // The ball lies in the path of the zombies, which start 8 units away and run towards the
  // civilian at z 100. The three seconds give them time to reach it.
  EXPECT_TRUE(ball->TakeShoot(DamageType::bullet));
  s.engine.RunMs(3000);
  EXPECT_TRUE(Dead(r[1]));
  EXPECT_TRUE(Dead(r[2]));
  const auto kills = s.TraceOf("kill");
  // Exactly two: a zombie touched by the ball again after its death must not be counted twice.
  ASSERT_EQ(kills.size(), 2u);
  for (const auto& kill : kills) EXPECT_EQ(kill["damage"], "wreckingBall");
}

TEST(WreckingBall, ACivilianTheBallFallsOnIsUnaffected) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 12}, .state = kWaiting}},
           .wreckingBalls = {{.position = HangSoTheBallIsAt(s, {0, 4, 12})}}});
  s.engine.RunFrames(1);
  s.gameState->SetValue(GameState::PLAY);
  auto ball = BallOf(Roots<WreckingBallView>().at(0));
  auto civilian = s.Runner(0);
  ball->TakeShoot(DamageType::bullet);
  s.engine.RunMs(1500);
  // The ball hung straight above the civilian, so a free fall would end at the same x and z. Lying
  // more than a unit away on the ground plane shows that it was pushed aside by the contact, and
  // without that contact the checks below would prove nothing.
  const glm::vec3 b = ball->GetTransform().Position();
  EXPECT_GT(glm::distance(glm::vec2(b.x, b.z), glm::vec2(0, 12)), 1.0f)
      << "it came down on the civilian";
  EXPECT_FALSE(Dead(civilian));
  EXPECT_TRUE(civilian->isWaiting());
  EXPECT_EQ(s.Level().survivors->Value()->size(), 1u);
  EXPECT_FALSE(civilian->anim->IsTriggerSet("Die"));
  EXPECT_TRUE(s.TraceOf("kill").empty());
}

// ------------------------------------------------------------------ aim targets

TEST(PropAimTargets, BarrelsThenWreckingBallsJoinTheListWithTheirRecordsIndexesAndGoWithTheLevel) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 100}}},
           .barrels = {{.position = {2, 0, 40}, .aimIndex = 7},
                       {.position = {-2, 0, 60}, .aimIndex = 3}},
           .wreckingBalls = {{.position = {0, 6, 80}, .aimIndex = 5}}});
  // This refers to the list inside the level's channel and is not a copy, so it is used only
  // before the Dispose below.
  const auto& targets = *s.Level().flyCamerasIamObject->Value();
  auto barrels = Roots<BarrelView>();
  auto balls = Roots<WreckingBallView>();
  ASSERT_EQ(targets.size(), 3u);
  // The index is the record's aimIndex and not the place in the list: the order follows the
  // records, barrels first, and is not sorted by index.
  EXPECT_EQ(targets[0].index, 7);
  EXPECT_EQ(targets[1].index, 3);
  EXPECT_EQ(targets[2].index, 5);
  EXPECT_TRUE(targets[0].transform == engine::Ref<engine::Transform>(&barrels[0]->GetTransform()));
  EXPECT_TRUE(targets[1].transform == engine::Ref<engine::Transform>(&barrels[1]->GetTransform()));
  EXPECT_TRUE(targets[2].transform == engine::Ref<engine::Transform>(&balls[0]->GetTransform()));
  EXPECT_EQ(barrels[1]->GetTransform().Position(), glm::vec3(-2, 0, 60));

  s.Level().Dispose();
  EXPECT_FALSE(barrels[0] || barrels[1] || balls[0]) << "the level takes its props with it";
}

}  // namespace
}  // namespace evac
