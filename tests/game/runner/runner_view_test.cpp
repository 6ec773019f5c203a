/*
 * Drives a crowd of runners through catches, rescues, party starts, shots and endings, and checks
 * the state each step leaves. Each test lays out its runners with Build and takes the views by
 * index in the order of that plan. It then calls a runner's methods directly or sets the game
 * state, and lets the engine run for frames or milliseconds where an effect is delayed. A catch or
 * rescue counts only during PLAY, so those tests set it before the first contact. Delays are
 * bracketed: one check falls just before the moment, the next just after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/render/renderer.h"
#include "engine/services/haptics.h"
#include "tests/support/crowd_scenario.h"

namespace evac {
namespace {

using test::CrowdScenario;
using test::RunnerPlan;

constexpr RunnerType kMan = RunnerType::man;
constexpr RunnerType kZombie = RunnerType::zombie;
constexpr StartState kWaiting = StartState::waiting;

// The return converts the view to the interface reference that Touch takes, so the same runner can
// be passed as a toucher and looked up in a TouchbleList.
engine::Ref<ITouchble> AsTouchble(const engine::Ref<RunnerView>& view) { return view; }

bool Holds(const TouchbleList& list, const engine::Ref<RunnerView>& view) {
  return std::find(list.begin(), list.end(), AsTouchble(view)) != list.end();
}

// Body 0 is the zombie's and body 1 the civilian's. The index must be 0 or 1, because the other
// body is found as 1 - index; both are checked, so two bodies shown at once also fail.
bool ShowsBody(const engine::Ref<RunnerView>& view, size_t index) {
  return view->skin.at(index)->ActiveSelf() && !view->skin.at(1 - index)->ActiveSelf();
}

// Compares references to the victim's transform, not positions, so two runners standing on the
// same spot are still told apart.
bool ChasesMe(const engine::Ref<RunnerView>& zombie, const engine::Ref<RunnerView>& victim) {
  return zombie->zombieVictim == engine::Ref<engine::Transform>(&victim->GetTransform());
}

// ------------------------------------------------------------------ the catch

TEST(RunnerCatch, ACaughtCivilianTurnsAfter350msAndEveryRunningZombieRetargetsAtOnce) {
  CrowdScenario s;
  // The runner with the lowest z is the hindmost: 10, then 14, then 18. Both zombies start behind
  // them all, so their first victim must be runner 0 and the next one runner 1.
  s.Build({.runners =
               {
                   {.position = {0, 0, 10}},                   // 0: hindmost civilian
                   {.position = {2, 0, 14}},                   // 1: next
                   {.position = {-2, 0, 18}},                  // 2: front
                   {.position = {0, 0, 0}, .type = kZombie},   // 3
                   {.position = {3, 0, -2}, .type = kZombie},  // 4
               },
           .speedUp = 1.0f});
  auto r = s.Runners();
  s.gameState->SetValue(GameState::PLAY);
  // The zombies need a victim before the contact; otherwise the retargeting checked below would
  // prove nothing.
  s.engine.RunFrames(2);
  ASSERT_TRUE(ChasesMe(r[3], r[0]) && ChasesMe(r[4], r[0])) << "zombies chase the hindmost";

  // Touch is called on the runner that is touched, with the toucher as its argument. Calling it
  // directly fixes the moment of the catch, so the delays below count from here.
  r[0]->Touch(AsTouchble(r[3]));
  EXPECT_EQ(r[0]->type, kZombie) << "a zombie in type at once";
  EXPECT_FALSE(r[0]->zombie()) << "but it does not infect yet";
  EXPECT_FALSE(Holds(*s.Level().survivors->Value(), r[0]));
  EXPECT_TRUE(ChasesMe(r[3], r[1]) && ChasesMe(r[4], r[1])) << "retargeted inside the catch";
  EXPECT_FALSE(r[0]->agent->HasPath()) << "stops where it is";
  ASSERT_EQ(s.TraceOf("catch").size(), 1u);
  // Three civilians less the caught one leaves 2; the count is already lowered when the trace is
  // written.
  EXPECT_EQ(s.TraceOf("catch")[0]["survivors"], 2);

  r[0]->Touch(AsTouchble(r[4]));  // a second contact during the conversion catches nothing
  EXPECT_EQ(s.TraceOf("catch").size(), 1u);

  s.engine.RunMs(300);
  EXPECT_FALSE(r[0]->zombie());
  EXPECT_TRUE(ShowsBody(r[0], 1)) << "still the civilian body";

  // 300 + 70 = 370 ms since the catch, just past the 350 ms of the conversion.
  s.engine.RunMs(70);
  EXPECT_TRUE(r[0]->zombie());
  EXPECT_TRUE(ShowsBody(r[0], 0));
  EXPECT_EQ(r[0]->Owner().Layer(), RunnerView::kZombieLayer);
  EXPECT_FALSE(r[0]->canFinish());
  EXPECT_FALSE(r[0]->canTrigger());
  EXPECT_FLOAT_EQ(r[0]->agent->speed, 3.5f + 1.0f)
      << "the template speed plus the level's speed-up";
  EXPECT_TRUE(r[0]->activate && r[0]->agent->Enabled());
  EXPECT_TRUE(ChasesMe(r[0], r[1])) << "the new zombie chases the hindmost survivor";
  const auto& zombies = *s.Level().zombies->Value();
  EXPECT_EQ(zombies.size(), 3u);
  // The level's list holds scene objects, not views, so the runner's owner is compared. The new
  // zombie comes last, after the two placed ones.
  EXPECT_TRUE(zombies.back() == engine::Ref<engine::SceneObject>(&r[0]->Owner()));
  // The streamed message is evaluated only when the expectation fails, that is when there is an
  // error, so front() is not called on an empty list.
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

TEST(RunnerCatch, TheLastCatchLosesTheGameInsideItAndTheCrowdEatsTheCaughtOne) {
  CrowdScenario s;
  // Everyone is in party 1, which is not called here, so PLAY moves nobody and the distances stay
  // as placed. From runner 0 they are 1 for runner 1, about 1.12 for runner 2 (1 across, 0.5
  // along) and 4 for runner 3.
  s.Build({.runners = {
               {.position = {0, 0, 10}, .party = 1},                      // 0: the last civilian
               {.position = {0, 0, 9}, .type = kZombie, .party = 1},      // 1: within 1.5
               {.position = {1, 0, 10.5f}, .type = kZombie, .party = 1},  // 2: within 1.5
               {.position = {4, 0, 10}, .type = kZombie, .party = 1},     // 3: too far
           }});
  auto r = s.Runners();
  s.gameState->SetValue(GameState::PLAY);

  // Both flags start true, so the test also fails if the loss is never announced and the callback
  // never overwrites them.
  bool dieSetWhenLost = true;
  bool eatSetWhenLost = true;
  // The callback may also be called with the state at subscription, hence the early return for
  // anything but GAMEOVER. It captures locals by reference and is disposed of as soon as the catch
  // is done.
  auto watch = s.gameState->Subscribe([&](GameState state) {
    if (state != GameState::GAMEOVER) return;
    dieSetWhenLost = r[0]->anim->IsTriggerSet("Die");
    eatSetWhenLost = r[1]->anim->IsTriggerSet("Eat");
  });
  r[0]->Touch(AsTouchble(r[1]));
  watch->Dispose();

  EXPECT_EQ(s.gameState->Value(), GameState::GAMEOVER);
  EXPECT_FALSE(dieSetWhenLost || eatSetWhenLost) << "the loss comes first, inside the catch";
  // No frame has run since the catch, so the animator has had no chance to use up the triggers.
  EXPECT_TRUE(r[0]->anim->IsTriggerSet("Die"));
  // Runner 0 is in the list too: the caught one gets "Eat" as well as "Die".
  for (size_t i : {0u, 1u, 2u}) EXPECT_TRUE(r[i]->anim->IsTriggerSet("Eat")) << "runner " << i;
  EXPECT_FALSE(r[3]->anim->IsTriggerSet("Eat"));

  // Well past the 350 ms after which an ordinary catch turns the civilian.
  s.engine.RunMs(500);
  EXPECT_TRUE(ShowsBody(r[0], 1)) << "the last civilian never turns";
  EXPECT_FALSE(r[0]->zombie());
  EXPECT_EQ(s.Level().zombies->Value()->size(), 3u);
}

TEST(RunnerCatch, ZombiesStopASecondAfterTheLossButOneThatTurnedAfterItKeepsChasing) {
  CrowdScenario s;
  s.Build({.runners = {
               {.position = {0, 0, 30}},                  // 0: caught first
               {.position = {4, 0, 34}},                  // 1: the last one
               {.position = {0, 0, 0}, .type = kZombie},  // 2
           }});
  auto r = s.Runners();
  s.gameState->SetValue(GameState::PLAY);
  s.engine.RunFrames(1);

  r[0]->Touch(AsTouchble(r[2]));
  s.engine.RunMs(100);
  r[1]->Touch(AsTouchble(r[2]));
  ASSERT_EQ(s.gameState->Value(), GameState::GAMEOVER);

  // Now 400 ms after the first catch and 300 ms after the loss. Runner 0 turned at 350 ms, so it
  // became a zombie when GAMEOVER was already set.
  s.engine.RunMs(300);  // the first one turns, after the loss
  ASSERT_TRUE(r[0]->zombie());
  // 300 + 600 = 900 ms since the loss, so runner 2 still runs; the next 150 ms bring it to 1050,
  // past the second.
  s.engine.RunMs(600);
  EXPECT_TRUE(r[2]->activate) << "not before a second";
  s.engine.RunMs(150);
  EXPECT_FALSE(r[2]->activate);
  EXPECT_FALSE(r[2]->agent->Enabled());
  EXPECT_EQ(r[2]->anim->GetFloat("Move"), 0.0f);

  EXPECT_TRUE(r[0]->activate) << "it listened for the loss only after it was announced";
  EXPECT_TRUE(r[0]->agent->Enabled());
  EXPECT_TRUE(ChasesMe(r[0], r[1])) << "still after the last victim it saw";
  EXPECT_FALSE(r[1]->TakeShoot(DamageType::bullet));
  EXPECT_FALSE(r[2]->TakeShoot(DamageType::bullet)) << "a stopped zombie cannot be shot";
}

TEST(RunnerCatch, ContactsOutsidePlayChangeNothing) {
  CrowdScenario s;
  s.Build({.runners = {
               {.position = {0, 0, 10}},
               {.position = {0, 0, 20}, .state = kWaiting},
               {.position = {0, 0, 0}, .type = kZombie},
           }});
  auto r = s.Runners();
  // The level is not rebuilt between states, so a change made in one would also fail the later
  // rounds. No frames run either, which keeps delayed effects, such as hiding the runners after
  // the jump, out of the checks.
  for (GameState state :
       {GameState::START, GameState::FINISH, GameState::JUMPTOHELICOPTER, GameState::GAMEOVER}) {
    s.gameState->SetValue(state);
    // With PLAY set, the first contact would be a catch and the second a rescue.
    r[0]->Touch(AsTouchble(r[2]));
    r[1]->Touch(AsTouchble(r[0]));
    EXPECT_EQ(r[0]->type, kMan) << ToString(state);
    EXPECT_EQ(s.Level().survivors->Value()->size(), 2u) << ToString(state);
    EXPECT_TRUE(r[1]->isWaiting()) << ToString(state);
    EXPECT_EQ(s.Level().rescueManIndex->Value(), 0) << ToString(state);
  }
  EXPECT_TRUE(s.TraceOf("catch").empty());
}

// ------------------------------------------------------------------ the rescue

TEST(RunnerRescue, ARunningCivilianReachesTheWaitingOnesInOrderAndTheCrowdMovesOnEachTime) {
  CrowdScenario s;
  // Finish and waiting civilians lie in a line ahead of the runners, so they meet each waiting one
  // by walking, without a direct Touch. The zombie's party is not called, so nothing disturbs the
  // run.
  s.Build({.runners =
               {
                   {.position = {0, 0, 0}},                                 // 0: runs
                   {.position = {-1, 0, 2}},                                // 1: runs
                   {.position = {0, 0, 12}, .state = kWaiting},             // 2: first to rescue
                   {.position = {0, 0, 24}, .state = kWaiting},             // 3: second
                   {.position = {0, 0, -40}, .type = kZombie, .party = 5},  // never starts
               },
           .finish = {0, 0, 60}});
  auto r = s.Runners();
  const glm::vec3 second = r[3]->GetTransform().Position();
  EXPECT_EQ(r[2]->Owner().Layer(), 0) << "a waiting civilian keeps the template's layer";
  s.gameState->SetValue(GameState::PLAY);
  s.engine.RunFrames(1);
  EXPECT_EQ(r[0]->agent->Destination(), r[2]->GetTransform().Position());
  EXPECT_FALSE(r[2]->agent->Enabled()) << "waiting ones do not start with their party";

  // Stops on the frame the count changes, so the checks see the crowd right after the rescue. The
  // limit of 360 frames, six seconds at 60 a second, ends the loop if nobody arrives.
  for (int frame = 0; frame < 60 * 6 && s.Level().rescueManIndex->Value() < 1; ++frame)
    s.engine.RunFrames(1);
  ASSERT_EQ(s.Level().rescueManIndex->Value(), 1)
      << "the runners reached the first waiting civilian";
  EXPECT_FALSE(r[2]->isWaiting());
  EXPECT_EQ(r[2]->Owner().Layer(), RunnerView::kCivilianLayer);
  EXPECT_TRUE(r[2]->canTrigger());
  EXPECT_TRUE(r[2]->saveFx->IsPlaying() || r[2]->saveFx->ParticleCount() > 0);
  for (size_t i : {0u, 1u, 2u}) {
    EXPECT_TRUE(r[i]->agent->Enabled()) << i;
    EXPECT_EQ(r[i]->agent->Destination(), second) << "every running civilian heads for the next";
  }
  EXPECT_EQ(s.TraceOf("rescue").size(), 1u);

  for (int frame = 0; frame < 60 * 8 && s.Level().rescueManIndex->Value() < 2; ++frame)
    s.engine.RunFrames(1);
  ASSERT_EQ(s.Level().rescueManIndex->Value(), 2);
  // With nobody left to rescue, all four, the last rescued included, head for the finish.
  for (size_t i : {0u, 1u, 2u, 3u}) EXPECT_EQ(r[i]->agent->Destination(), glm::vec3(0, 0, 60)) << i;
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

TEST(RunnerRescue, ACaughtWaitingCivilianKeepsWaitingAndIsStillRescuedAsAZombie) {
  CrowdScenario s;
  // The civilian in party 1 stays a survivor, so catching runner 0 does not lose the game and the
  // conversion can finish. Party 1 is not called, so the contacts are the ones made by hand.
  s.Build({.runners = {
               {.position = {0, 0, 20}, .state = kWaiting},           // 0
               {.position = {0, 0, 10}, .party = 1},                  // 1: a free civilian
               {.position = {0, 0, 0}, .type = kZombie, .party = 1},  // 2
           }});
  auto r = s.Runners();
  s.gameState->SetValue(GameState::PLAY);

  r[0]->Touch(AsTouchble(r[2]));
  s.engine.RunMs(400);
  ASSERT_TRUE(r[0]->zombie());
  EXPECT_TRUE(r[0]->isWaiting());
  EXPECT_TRUE(Holds(*s.Level().menToRescue->Value(), r[0])) << "the rescue order keeps it";

  // The toucher's kind decides what happens: a zombie's touch caught this runner, a civilian's
  // touch now rescues it.
  r[0]->Touch(AsTouchble(r[1]));  // touched by a civilian: the rescue applies
  EXPECT_EQ(s.Level().rescueManIndex->Value(), 1);
  EXPECT_FALSE(r[0]->isWaiting());
  // It stays a zombie, and on the zombies' layer: civilians never touch civilians, so on theirs
  // it could not catch anyone.
  EXPECT_EQ(r[0]->Owner().Layer(), RunnerView::kZombieLayer);
  EXPECT_TRUE(r[0]->canTrigger());
  EXPECT_TRUE(r[0]->zombie() && ShowsBody(r[0], 0)) << "it stays a zombie";
  // One zombie placed and one turned; the rescue does not take runner 0 off the list.
  EXPECT_EQ(s.Level().zombies->Value()->size(), 2u);

  r[1]->Touch(AsTouchble(r[0]));  // and it catches the civilian in that one's own call
  EXPECT_EQ(r[1]->type, kZombie);
}

// The crowd heads for the entry of the rescue order that the count of rescues points at; one
// that waits no more must not hold it there, or a level whose zombies are all shot never ends.
TEST(RunnerRescue, TheCrowdPassesOverOnesThatWaitNoMore) {
  CrowdScenario s;
  s.Build({.runners =
               {
                   {.position = {0, 0, 0}},                                 // 0: runs
                   {.position = {0, 0, 10}, .state = kWaiting},             // 1: first in the order
                   {.position = {3, 0, 12}, .state = kWaiting},             // 2: second
                   {.position = {0, 0, 30}, .state = kWaiting},             // 3: third
                   {.position = {0, 0, 40}, .state = kWaiting},             // 4: fourth
                   {.position = {0, 0, -30}, .type = kZombie, .party = 1},  // never starts
               },
           .finish = {0, 0, 60}});
  auto r = s.Runners();
  s.gameState->SetValue(GameState::PLAY);
  s.engine.RunFrames(1);

  // The rescue order is runners 1, 2, 3, 4. The count becomes 1, which is the entry of runner 2
  // itself, no longer waiting, so the crowd goes on to entry 2, runner 3.
  r[2]->Touch(AsTouchble(r[0]));  // rescued before its turn: the count now points at it
  ASSERT_EQ(s.Level().rescueManIndex->Value(), 1);
  EXPECT_EQ(r[0]->agent->Destination(), r[3]->GetTransform().Position());

  r[1]->Touch(AsTouchble(r[5]));  // the first is caught where it waits...
  s.engine.RunMs(400);
  ASSERT_TRUE(r[1]->zombie() && r[1]->isWaiting());
  r[3]->Touch(AsTouchble(r[1]));  // ...and, still counted as waiting, catches the third
  s.engine.RunMs(400);
  ASSERT_TRUE(r[3]->zombie() && r[3]->isWaiting());
  // A waiting civilian that has turned can be shot although no party set it off. Entry 2 then
  // waits no more, so with the count still at 1 the crowd passes entries 1 and 2 and heads for
  // entry 3, runner 4.
  ASSERT_TRUE(r[3]->TakeShoot(DamageType::bullet));  // shot down: it can never be rescued now
  EXPECT_FALSE(r[3]->isWaiting());
  EXPECT_EQ(s.Level().rescueManIndex->Value(), 1) << "no rescue is counted for it";
  for (size_t i : {0u, 2u}) {
    EXPECT_EQ(r[i]->agent->Destination(), r[4]->GetTransform().Position()) << i;
  }
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

// ------------------------------------------------------------------ parties, shots, the end

TEST(RunnerParty, PartyZeroStartsWithPlayAndOthersASecondAfterTheirNumber) {
  CrowdScenario s;
  s.Build({.runners = {
               {.position = {0, 0, 10}},                               // 0: party 0
               {.position = {3, 0, 10}, .party = 2},                   // 1
               {.position = {0, 0, -5}, .type = kZombie, .party = 2},  // 2
               {.position = {3, 0, 30}, .state = kWaiting},  // 3: waits whatever the party
           }});
  auto r = s.Runners();
  EXPECT_FALSE(r[0]->activate || r[0]->agent->Enabled()) << "nobody moves before play";

  s.gameState->SetValue(GameState::PLAY);
  // Party 0 starts inside the change of state itself; no frame has run yet.
  EXPECT_TRUE(r[0]->activate && r[0]->agent->Enabled());
  const float move = r[0]->anim->GetFloat("Move");
  // Any of the three values is accepted, and the speed below is checked as a range. Whole numbers
  // this small are exact in a float, so == is fine here.
  EXPECT_TRUE(move == 1.0f || move == 2.0f || move == 3.0f) << move;
  EXPECT_GE(r[0]->anim->Speed(), 0.8f);
  EXPECT_LE(r[0]->anim->Speed(), 1.1f);
  EXPECT_FALSE(r[1]->activate);

  s.Level().party->Notify(2);
  // 950 ms is short of the second after the call, and the next 70 ms make it 1020, just past it.
  s.engine.RunMs(950);
  EXPECT_FALSE(r[1]->activate || r[2]->activate);
  s.engine.RunMs(70);
  EXPECT_TRUE(r[1]->activate && r[2]->activate);
  EXPECT_TRUE(r[2]->agent->Enabled());
  EXPECT_FALSE(r[3]->activate);
}

TEST(RunnerShot, OnlyAZombieOnTheMoveCanBeShot) {
  CrowdScenario s;
  s.Build({.runners = {
               {.position = {0, 0, 40}},                               // 0
               {.position = {0, 0, 0}, .type = kZombie},               // 1: runs
               {.position = {4, 0, 0}, .type = kZombie},               // 2: runs
               {.position = {-4, 0, 0}, .type = kZombie, .party = 3},  // 3: never starts
           }});
  auto r = s.Runners();
  s.gameState->SetValue(GameState::PLAY);
  s.engine.RunFrames(1);
  auto& haptics = s.engine->GetSystem<engine::Haptics>();

  EXPECT_FALSE(r[0]->TakeShoot(DamageType::bullet)) << "a civilian";
  EXPECT_FALSE(r[3]->TakeShoot(DamageType::explosion)) << "a zombie that has not started";
  // Refused shots must not pulse, so the count of 1 below belongs to the bullet that hit.
  EXPECT_EQ(haptics.PulseCount(), 0u);

  ASSERT_TRUE(r[1]->TakeShoot(DamageType::bullet));
  EXPECT_EQ(haptics.PulseCount(), 1u);
  EXPECT_FALSE(r[1]->agent->Enabled());
  EXPECT_TRUE(r[1]->anim->IsTriggerSet("Die"));
  EXPECT_FALSE(r[1]->Owner().FindComponent<engine::CapsuleCollider>()->Enabled());
  for (const auto& renderer : r[1]->smr) EXPECT_EQ(renderer->material, r[1]->dead);
  // Three zombies were placed, the one that never starts among them, and the shot one leaves the
  // list at once.
  EXPECT_EQ(s.Level().zombies->Value()->size(), 2u);

  EXPECT_TRUE(r[2]->TakeShoot(DamageType::explosion));
  EXPECT_EQ(haptics.PulseCount(), 1u) << "only bullets pulse";
  // A few frames run with the shot zombies in the scene, so that an error raised while updating
  // them would reach s.errors.
  s.engine.RunFrames(3);
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

TEST(RunnerEnding, TheJumpToTheHelicopterHidesEveryRunnerHalfASecondLater) {
  CrowdScenario s;
  // One runner of each kind, running, waiting and zombie, as the jump must hide them all.
  s.Build({.runners = {{.position = {0, 0, 10}},
                       {.position = {0, 0, 20}, .state = kWaiting},
                       {.position = {0, 0, 0}, .type = kZombie}}});
  auto r = s.Runners();
  s.gameState->SetValue(GameState::PLAY);
  s.engine.RunFrames(1);
  s.gameState->SetValue(GameState::JUMPTOHELICOPTER);
  s.engine.RunMs(450);
  for (auto& view : r) EXPECT_TRUE(view->Owner().ActiveSelf());
  // 450 + 70 = 520 ms, just past the half second.
  s.engine.RunMs(70);
  for (auto& view : r) {
    EXPECT_FALSE(view->Owner().ActiveSelf());
    EXPECT_FALSE(view->activate);
  }
}

TEST(RunnerEnding, AJumpToTheHelicopterLeapsAndVanishes) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 10}}}});
  auto runner = s.Runner(0);
  // A frame can use up the trigger and enter the state, so either one counts as having jumped.
  auto jumped = [&] {
    return runner->anim->IsTriggerSet("Jump") || runner->anim->CurrentStateName() == "Jump";
  };
  runner->JumpToHeli();
  s.engine.RunMs(80);
  EXPECT_FALSE(jumped()) << "not before 100 ms";
  // 80 + 240 = 320 ms since the call: the leap starts somewhere between 100 and 300 ms, so just
  // the two ends are checked.
  s.engine.RunMs(240);
  EXPECT_TRUE(jumped()) << "within 300 ms";
  EXPECT_TRUE(runner->Owner().ActiveSelf());
  // 1870 ms after the call the runner must be gone; at 320 ms it was still shown.
  s.engine.RunMs(1550);
  EXPECT_FALSE(runner->Owner().ActiveSelf());
}

}  // namespace
}  // namespace evac
