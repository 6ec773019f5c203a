// Elevators open for their party: at once for party 0 without a camera, a second after the call
// otherwise; one with its own camera shows the opening from the call for two seconds.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/render/camera_brain.h"
#include "props/elevator_view.h"
#include "tests/game/props/props_scenario.h"

namespace evac {
namespace {

using test::CrowdScenario;
using test::PropsOf;

// The shipped templates: PrefabsInfo.elevators = [blue (with a camera), red].
constexpr int kRedIndex = 1;

// The trigger may still be waiting to be used or the animator may already have entered the state,
// so either one counts as opened.
bool Opened(const engine::Ref<ElevatorView>& elevator) {
  return elevator->anim->IsTriggerSet("Open") || elevator->anim->CurrentStateName() == "Open";
}

// Null when no camera has the view.
engine::VirtualCamera* LiveCamera(CrowdScenario& s) {
  return s.engine->GetSystem<engine::CameraBrain>().LiveCamera();
}

// Each test gets its own scenario with a single elevator, and the tests differ by its type and
// party.
class ElevatorTest : public ::testing::Test {
 protected:
  // One elevator of `type` for `party`, and the level in PLAY: party 0 has been called.
  engine::Ref<ElevatorView> PlayWith(ElevtorType type, int party) {
    // The index is the red one for both types, so a blue elevator is made here with an index of 1
    // as well.
    s.Build({.runners = {{.position = {0, 0, 0}}},
             .elevators = {
                 {.position = {6, 0, 30}, .type = type, .party = party, .index = kRedIndex}}});
    auto elevators = PropsOf<ElevatorView>(s);
    EXPECT_EQ(elevators.size(), 1u);
    s.gameState->SetValue(GameState::PLAY);
    // PLAY calls party 0. The frame lets the elevator and the camera system respond before a test
    // looks at them.
    s.engine.RunFrames(1);
    return elevators.at(0);
  }

  CrowdScenario s;
};

TEST_F(ElevatorTest, WithoutACameraPartyZeroOpensAtPlayWithItsEffect) {
  auto first = PlayWith(ElevtorType::red, 0);
  EXPECT_FALSE(first->vcam) << "the red template has no camera";
  EXPECT_TRUE(Opened(first));
  EXPECT_TRUE(first->fx->Owner().ActiveSelf()) << "its effect comes on";
  EXPECT_EQ(s.TraceOf("elevator_open").size(), 1u);
}

TEST_F(ElevatorTest, ACameraLessElevatorOfALaterPartyOpensASecondAfterItsCallAndOnlyForItsNumber) {
  auto elevator = PlayWith(ElevtorType::red, 2);
  // Notify makes the call by hand. Waiting 1100 ms covers the full second, so a wrong match of
  // party 5 would have opened the elevator.
  s.Level().party->Notify(5);
  s.engine.RunMs(1100);
  EXPECT_FALSE(Opened(elevator)) << "another party's call";

  s.Level().party->Notify(2);
  // Together with the 100 ms below this brackets the one second: still shut at 950 ms, open by
  // 1050 ms.
  s.engine.RunMs(950);
  EXPECT_FALSE(Opened(elevator));
  EXPECT_FALSE(elevator->fx->Owner().ActiveSelf());
  s.engine.RunMs(100);
  EXPECT_TRUE(Opened(elevator));
  EXPECT_TRUE(elevator->fx->Owner().ActiveSelf());
}

TEST_F(ElevatorTest, WithItsOwnCameraItOpensAtOneSecondAndHandsTheViewBackAtTwo) {
  auto elevator = PlayWith(ElevtorType::blue, 0);
  ASSERT_TRUE(elevator->vcam);
  EXPECT_TRUE(elevator->vcam->Owner().ActiveSelf()) << "the shot starts with the call";
  EXPECT_EQ(LiveCamera(s), &elevator->vcam.Get());
  EXPECT_FALSE(Opened(elevator));

  // From here the waits add up to 950, 1050, 1950 and 2050 ms, on top of the frame already run,
  // which puts a check on each side of the opening at one second and of the end of the shot at
  // two.
  s.engine.RunMs(950);
  EXPECT_FALSE(Opened(elevator));
  s.engine.RunMs(100);
  EXPECT_TRUE(Opened(elevator));
  EXPECT_TRUE(elevator->vcam->Owner().ActiveSelf());

  s.engine.RunMs(900);
  EXPECT_EQ(LiveCamera(s), &elevator->vcam.Get());
  s.engine.RunMs(100);
  EXPECT_FALSE(elevator->vcam->Owner().ActiveSelf());
  EXPECT_EQ(LiveCamera(s), nullptr) << "no other camera in this level: the view is handed back";
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

TEST_F(ElevatorTest, AnElevatorTornDownDuringItsShotEndsItQuietly) {
  auto elevator = PlayWith(ElevtorType::blue, 0);
  // Halfway to the opening, so both the opening and the end of the shot are still to come when the
  // level goes.
  s.engine.RunMs(500);
  s.level->Dispose();
  EXPECT_FALSE(elevator);
  // Runs past both moments; neither may raise an error or trace an opening for the destroyed
  // elevator.
  s.engine.RunMs(2000);
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(s.TraceOf("elevator_open").size(), 0u);
}

}  // namespace
}  // namespace evac
