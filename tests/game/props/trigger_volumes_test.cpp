// Party triggers and help points react to the runners that may start parties (running
// civilians) and to nobody else.
#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "props/help_view.h"
#include "props/party_trigger_view.h"
#include "tests/game/props/props_scenario.h"

namespace evac {
namespace {

using test::CrowdScenario;
using test::PropsOf;

constexpr RunnerType kZombie = RunnerType::zombie;

LevelContainer::PartyTriggerObject TriggerAt(float z, int partyNum) {
  return {.position = {0, 0, z}, .partyNum = partyNum};
}
LevelContainer::HelpObject HelpAt(float z) { return {.position = {0, 0, z}}; }

bool Armed(const engine::Ref<PartyTriggerView>& trigger) {
  return trigger->Owner().FindComponent<engine::Collider>()->Enabled();
}

// Two civilians run ahead of a zombie as fast as they. The volumes at z = 4 and 5 lie between them
// at the start, so only the zombie ever walks through those; the ones at 20 and 25 see the
// civilians first.
class CrowdThroughVolumes : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Build({.runners = {{.position = {0, 0, 10}},
                         {.position = {0.8f, 0, 9}},
                         {.position = {0, 0, 0}, .type = kZombie},
                         {.position = {4, 0, -30}, .type = kZombie, .party = 1}},
             .finish = {0, 0, 80},
             .speedUp = 0.0f,  // the zombie keeps its distance
             .partyTriggers = {TriggerAt(20, 1), TriggerAt(5, 2)},
             .helps = {HelpAt(25), HelpAt(4)}});
    s.Level().party->SubscribeWithSkip([this](int n) { called.push_back(n); });
  }

  // Seven seconds of play: the civilians pass z = 25, the zombie z = 20 without catching them.
  void Play() {
    s.gameState->SetValue(GameState::PLAY);
    s.engine.RunMs(7000);
    ASSERT_GT(s.Runner(2)->GetTransform().Position().z, 21.0f);
    ASSERT_EQ(s.TraceOf("catch").size(), 0u);
  }

  CrowdScenario s;
  std::vector<int> called;
};

TEST_F(CrowdThroughVolumes, APartyTriggerCallsItsPartyOnceForTheFirstCivilianAndNeverForAZombie) {
  auto triggers = PropsOf<PartyTriggerView>(s);
  ASSERT_EQ(triggers.size(), 2u);
  auto lateZombie = s.Runner(3);
  Play();

  EXPECT_EQ(called, (std::vector<int>{0, 1})) << "party 0 at PLAY, party 1 once for two civilians";
  EXPECT_FALSE(Armed(triggers[0]));
  EXPECT_TRUE(Armed(triggers[1])) << "a zombie leaves it armed";
  EXPECT_TRUE(lateZombie->agent->Enabled()) << "the called party set off";
  ASSERT_EQ(s.TraceOf("party_start").size(), 1u);
  EXPECT_EQ(s.TraceOf("party_start")[0]["party"], 1);
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

TEST_F(CrowdThroughVolumes, AHelpPointHidesWhenACivilianPassesAndStaysForAZombie) {
  auto helps = PropsOf<HelpView>(s);
  ASSERT_EQ(helps.size(), 2u);
  s.engine.RunMs(500);
  EXPECT_TRUE(helps[0]->Owner().ActiveSelf() && helps[1]->Owner().ActiveSelf())
      << "nobody runs before PLAY";

  Play();
  EXPECT_FALSE(helps[0]->Owner().ActiveSelf());
  EXPECT_TRUE(helps[1]->Owner().ActiveSelf());
  EXPECT_EQ(s.TraceOf("help_hidden").size(), 1u);
  EXPECT_EQ(called, (std::vector<int>{0, 1})) << "a help point calls no party";
}

}  // namespace
}  // namespace evac
