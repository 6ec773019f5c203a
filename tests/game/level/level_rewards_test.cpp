// What a level pays and shows: coins and a floating text for each zombie shot dead, a text for
// each rescue, the survivors' bonus at the helicopter, and how far the crowd got.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/crowd_scenario.h"

namespace evac {
namespace {

using test::CrowdScenario;

constexpr RunnerType kZombie = RunnerType::zombie;
constexpr StartState kWaiting = StartState::waiting;

engine::Ref<ITouchble> AsTouchble(const engine::Ref<RunnerView>& view) { return view; }

// The floating texts asked for, in order.
struct TextRequests {
  // The callback holds this, so an instance must stay where it was built: a copy would leave the
  // callback filling the old one. The vector is declared before the handle and so exists before
  // the subscription is made.
  explicit TextRequests(CrowdScenario& s)
      : handle(s.rewards.showCanvasText->SubscribeWithSkip(
            [this](const CnavasTextObject& t) { seen.push_back(t); })) {}
  std::vector<CnavasTextObject> seen;
  std::shared_ptr<IDisposable> handle;
};

TEST(LevelRewards, AZombieShotDeadPaysOnceAndShowsItsRewardOverIt) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 10}}, {.position = {2, 0, 0}, .type = kZombie}}});
  auto r = s.Runners();
  TextRequests texts(s);
  s.rewards.shopCurrencyAmount->SetValue(100);
  // The same shot succeeds below once the game is in PLAY and a frame has run, so the refusal
  // comes from the state and not from the runner.
  EXPECT_FALSE(r[1]->TakeShoot(DamageType::bullet)) << "not yet running";
  s.gameState->SetValue(GameState::PLAY);
  s.engine.RunFrames(1);

  EXPECT_FALSE(r[0]->TakeShoot(DamageType::bullet)) << "a civilian";
  EXPECT_TRUE(texts.seen.empty());
  ASSERT_TRUE(r[1]->TakeShoot(DamageType::bullet));
  // The balance was 100 and the reward is 5, the same figure the text shows.
  EXPECT_EQ(s.rewards.shopCurrencyAmount->Value(), 105);
  ASSERT_EQ(texts.seen.size(), 1u);
  EXPECT_EQ(texts.seen[0].str, "+5");
  const glm::vec3 feet = r[1]->GetTransform().Position();
  EXPECT_EQ(texts.seen[0].position, feet + glm::vec3(0, RunnerView::kTextHeight, 0));

  // A second hit of another damage type must leave both the balance and the list of texts as they
  // were.
  r[1]->TakeShoot(DamageType::explosion);  // a dead zombie is paid for once
  EXPECT_EQ(s.rewards.shopCurrencyAmount->Value(), 105);
  EXPECT_EQ(texts.seen.size(), 1u);
}

TEST(LevelRewards, TheBalanceStopsAtTheLargestCount) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 10}}, {.position = {2, 0, 0}, .type = kZombie}}});
  auto r = s.Runners();
  // Two below the largest int, so a reward of 5 would overflow by 3 if it were simply added.
  s.rewards.shopCurrencyAmount->SetValue(std::numeric_limits<int>::max() - 2);
  s.gameState->SetValue(GameState::PLAY);
  s.engine.RunFrames(1);
  ASSERT_TRUE(r[1]->TakeShoot(DamageType::bullet));
  EXPECT_EQ(s.rewards.shopCurrencyAmount->Value(), std::numeric_limits<int>::max());
}

TEST(LevelRewards, ARescueShowsSavedOverTheRescuedCivilian) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 10}}, {.position = {0, 0, 20}, .state = kWaiting}}});
  auto r = s.Runners();
  TextRequests texts(s);
  s.gameState->SetValue(GameState::PLAY);
  // Calls the touch directly instead of waiting for the two to meet, so the rescue happens with
  // the waiting civilian still at z = 20.
  r[1]->Touch(AsTouchble(r[0]));
  ASSERT_EQ(texts.seen.size(), 1u);
  EXPECT_EQ(texts.seen[0].str, "SAVED!");
  EXPECT_LT(glm::distance(texts.seen[0].position, glm::vec3(0, RunnerView::kTextHeight, 20)),
            0.01f);
  EXPECT_EQ(s.rewards.shopCurrencyAmount->Value(), 0) << "a rescue pays nothing by itself";
}

TEST(LevelRewards, SurvivorsOnTheMoveArePaidOnceWhenTheyReachTheHelicopter) {
  CrowdScenario s;
  s.Build({.runners = {{.position = {0, 0, 10}},
                       {.position = {1, 0, 11}},
                       {.position = {0, 0, 30}, .state = kWaiting},  // left behind: no bonus
                       {.position = {0, 0, 0}, .type = kZombie}}});
  s.rewards.shopCurrencyAmount->SetValue(40);
  s.gameState->SetValue(GameState::PLAY);
  // Setting the state by hand skips the run to the line; the bonus depends on the state change
  // alone.
  s.gameState->SetValue(GameState::JUMPTOHELICOPTER);
  // Three civilians are alive but one still waits, so the bonus counts two.
  EXPECT_EQ(s.rewards.bonusCoinsLvl->Value(), 2 * LevelRewards::kBonusPerSurvivor);
  EXPECT_EQ(s.rewards.shopCurrencyAmount->Value(), 40 + 2 * LevelRewards::kBonusPerSurvivor);
  // FINISH follows the jump in a won game, and it must not pay the bonus a second time.
  s.gameState->SetValue(GameState::FINISH);
  EXPECT_EQ(s.rewards.shopCurrencyAmount->Value(), 40 + 2 * LevelRewards::kBonusPerSurvivor);
}

TEST(LevelRewards, ALevelBuiltWhileTheLastOnesWinStandsPaysNothing) {
  // The state is already FINISH when the level subscribes to it, so a level that treated the
  // current value as a fresh win would pay for its one survivor.
  CrowdScenario s(GameState::FINISH);
  s.Build({.runners = {{.position = {0, 0, 10}}, {.position = {0, 0, 0}, .type = kZombie}}});
  EXPECT_EQ(s.rewards.shopCurrencyAmount->Value(), 0);
  EXPECT_EQ(s.rewards.bonusCoinsLvl->Value(), 0);
}

TEST(LevelRewards, TheDistanceIsTheFurthestTheCrowdGotTowardTheFinish) {
  CrowdScenario s;
  s.rewards.flyDistance->SetValue(99.0f);  // the last level's
  s.Build({.runners = {{.position = {0, 0, 10}}, {.position = {0, 0, 0}, .type = kZombie}},
           .finish = {0, 0, 150}});  // the start place is the civilian's, 140 from the finish
  // The 99 left from before must be cleared by building the level, before any centre is published.
  EXPECT_FLOAT_EQ(s.rewards.flyDistance->Value(), 0.0f) << "a new level starts from nothing";
  struct Step {
    glm::vec3 centre;
    float distance;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The steps run in order against one level, and each builds on the furthest distance so far.
  // From the start at z = 10, a centre at z = 40 gives 30, where a straight line including the 4
  // sideways would give about 30.27. Going back to 35 or publishing NaN keeps the 30. A centre at
  // 400 would give 390 but is held at 140, the whole way from start to finish.
  for (const Step& step : std::vector<Step>{{{0, 0, 5}, 0.0f},         // behind the start
                                            {{4, 0, 40}, 30.0f},       // sideways does not count
                                            {{0, 0, 35}, 30.0f},       // the furthest stays
                                            {{nan, nan, nan}, 30.0f},  // nobody on the move
                                            {{0, 0, 400}, 140.0f}}) {  // not past the finish
    s.lookPoint->SetValue(step.centre);
    EXPECT_FLOAT_EQ(s.rewards.flyDistance->Value(), step.distance) << step.centre.z;
  }
}

}  // namespace
}  // namespace evac
