// The heads-up display: level label, level-start counter, play timer and the two analytics
// events per level, on the game's own main scene with the channels in the test's hands.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/services/analytics_reporter.h"
#include "tests/support/hud_scenario.h"
#include "ui/level_numbers.h"

namespace evac {
namespace {

using nlohmann::ordered_json;
using test::HudScenario;

// The top of the int range, where adding one would overflow. The level numbers and the start
// counter stay at it, while the label counts on in a wider type.
constexpr int kIntMax = std::numeric_limits<int>::max();

// ordered_json iterates in insertion order, so comparing these lists checks the order of the keys
// as well as their names.
std::vector<std::string> Keys(const ordered_json& params) {
  std::vector<std::string> keys;
  for (auto it = params.begin(); it != params.end(); ++it) keys.push_back(it.key());
  return keys;
}

const std::vector<std::string> kStartKeys = {"level_number", "level_name", "level_count",
                                             "level_diff", "level_loop"};
// The start event's five keys come first in the same order, followed by four that only an ending
// has.
const std::vector<std::string> kFinishKeys = {"level_number", "level_name", "level_count",
                                              "level_diff",   "level_loop", "continue",
                                              "result",       "time",       "progress"};

// Every entry is a 32-bit integer but the two texts.
void ExpectTypes(const ordered_json& params) {
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (it.key() == "level_diff" || it.key() == "result") {
      EXPECT_TRUE(it.value().is_string()) << it.key();
    } else {
      EXPECT_TRUE(it.value().is_number_integer()) << it.key();
    }
  }
}

// Both states are needed: START raises the level counter, and PLAY sends level_start and starts
// the timer.
void Play(HudScenario& s) {
  s.gameState->SetValue(GameState::START);
  s.gameState->SetValue(GameState::PLAY);
}

TEST(LevelNumbers, PositionInTheSetAndPassThroughIt) {
  struct Case {
    int index, scenes, number, loop;
  };
  // The number is index % scenes + 1 and the loop index / scenes + 1: index 25 of 10 scenes is
  // level 6 of pass 3. An empty set must not divide by zero, so its number is index + 1 in pass 1.
  // Where adding one would overflow, the result stays at the top, as for the number with no scenes
  // and the loop with one.
  for (const Case& c : std::vector<Case>{{0, 10, 1, 1},
                                         {9, 10, 10, 1},
                                         {10, 10, 1, 2},
                                         {25, 10, 6, 3},
                                         {0, 0, 1, 1},
                                         {7, 0, 8, 1},
                                         {kIntMax, 3, 2, 715827883},
                                         {kIntMax, 0, kIntMax, 1},
                                         {kIntMax, 1, 1, kIntMax}}) {
    EXPECT_EQ(LevelNumberInSet(c.index, c.scenes), c.number) << c.index << " of " << c.scenes;
    EXPECT_EQ(LoopThroughSet(c.index, c.scenes), c.loop) << c.index << " of " << c.scenes;
  }
}

TEST(HudAnalytics, ALostLevelReportsItsStartAndFinishWithEveryKeyInOrder) {
  HudScenario s;
  s.levelIndex->SetValue(4);  // three level scenes: the second level of the second pass
  // START raises the counter before the event is sent at PLAY, so the 6 set here is reported as
  // level_count 7.
  s.levelCounter->SetValue(6);
  Play(s);
  s.RunMs(1500);
  s.gameState->SetValue(GameState::GAMEOVER);

  const auto events = s.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "level_start");
  EXPECT_EQ(Keys(events[0]["params"]), kStartKeys);
  EXPECT_EQ(
      events[0]["params"],
      ordered_json::parse(
          R"({"level_number":2,"level_name":2,"level_count":7,"level_diff":"standart","level_loop":2})"));
  EXPECT_EQ(events[1]["name"], "level_finish");
  EXPECT_EQ(Keys(events[1]["params"]), kFinishKeys);
  EXPECT_EQ(events[1]["params"]["result"], "lose");
  // 1.5 s holds one whole second, and the count begins at one, which gives 2.
  EXPECT_EQ(events[1]["params"]["time"], 2);
  EXPECT_EQ(events[1]["params"]["continue"], 0);
  EXPECT_EQ(events[1]["params"]["progress"], 0);
  for (const auto& event : events) ExpectTypes(event["params"]);
  EXPECT_EQ(s.Game().Engine().GetSystem<engine::AnalyticsReporter>().BufferedCount(), 0u)
      << "each event is sent as soon as it is reported";
}

// The timer counts whole seconds waited and starts from one: 3500 ms gives 1 + 3 = 4, and 900 ms
// gives 1 + 0 = 1. The cases stay clear of exact seconds, where a single frame would decide the
// result.
TEST(HudAnalytics, TimeIsOnePlusTheSecondsWaitedBeforeTheEnd) {
  struct Case {
    double playedMs;
    GameState end;
    int time;
  };
  for (const Case& c : {Case{400, GameState::GAMEOVER, 1}, Case{3500, GameState::GAMEOVER, 4},
                        Case{900, GameState::FINISH, 1}, Case{1100, GameState::FINISH, 2}}) {
    HudScenario s;
    Play(s);
    s.RunMs(c.playedMs);
    s.gameState->SetValue(c.end);
    s.RunMs(3000);  // the stopped timer adds nothing more
    const auto events = s.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["params"]["time"], c.time) << c.playedMs << " ms";
    EXPECT_EQ(events[1]["params"]["result"], c.end == GameState::FINISH ? "win" : "lose");
  }
}

// The jump neither stops nor restarts the timer: 1500 + 3200 = 4700 ms, four whole seconds, gives
// 5. Restarting at the jump would give 4.
TEST(HudAnalytics, TheJumpToTheHelicopterIsTimedWithTheWin) {
  HudScenario s;
  Play(s);
  s.RunMs(1500);
  s.gameState->SetValue(GameState::JUMPTOHELICOPTER);
  s.RunMs(3200);
  s.gameState->SetValue(GameState::FINISH);
  ASSERT_EQ(s.Events().size(), 2u) << "nothing is reported for the jump";
  EXPECT_EQ(s.Events()[1]["params"]["time"], 5);
}

// A loss leaves the level index alone, so the second start repeats the number, name and loop, and
// only level_count moves on.
TEST(HudAnalytics, ARetryCountsAnotherStartOfTheSameLevel) {
  HudScenario s;
  s.levelIndex->SetValue(1);
  Play(s);
  s.RunMs(500);
  s.gameState->SetValue(GameState::GAMEOVER);
  Play(s);
  s.RunMs(2500);
  s.gameState->SetValue(GameState::GAMEOVER);

  const auto events = s.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["params"]["level_count"], 1);
  EXPECT_EQ(events[2]["name"], "level_start");
  EXPECT_EQ(events[2]["params"]["level_count"], 2);
  for (const char* key : {"level_number", "level_name", "level_loop"}) {
    EXPECT_EQ(events[2]["params"][key], events[0]["params"][key]) << key;
  }
  // 2.5 s of the second play gives 1 + 2 = 3; a timer carried on from the first play would have
  // reached 3 s and given 4.
  EXPECT_EQ(events[3]["params"]["time"], 3) << "the second play is timed afresh";
  EXPECT_EQ(s.levelCounter->Value(), 2);
}

// Shutting the engine down sends one more level_finish with the result "leave", even after a loss
// has already been reported. Its time is the one last measured, or zero if play never began.
TEST(HudAnalytics, QuittingSendsLeaveWithTheLastPlaysTime) {
  {
    HudScenario s;
    // START alone sends nothing, so the single event found after the shutdown is the leave.
    s.gameState->SetValue(GameState::START);
    s.Game().Engine().Shutdown();
    const auto events = s.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "level_finish");
    EXPECT_EQ(events[0]["params"]["result"], "leave");
    EXPECT_EQ(events[0]["params"]["time"], 0) << "nothing was played";
    EXPECT_EQ(Keys(events[0]["params"]), kFinishKeys);
  }
  HudScenario s;
  Play(s);
  s.RunMs(2500);
  s.gameState->SetValue(GameState::GAMEOVER);
  s.RunMs(2500);  // on the loss screen
  s.Game().Engine().Shutdown();
  const auto events = s.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2]["params"]["result"], "leave");
  EXPECT_EQ(events[2]["params"]["time"], events[1]["params"]["time"]);
  // 2.5 s of play gives 3. The equal wait on the loss screen is left out; counted in, the total of
  // 5 s would give 6.
  EXPECT_EQ(events[2]["params"]["time"], 3);
}

// Counter and label are independent: the counter goes up on entering START and on no other state,
// while the label shows the level index plus one and ignores the counter.
TEST(HudCounters, EveryStartRaisesTheCounterAndTheLabelFollowsTheIndex) {
  HudScenario s;
  EXPECT_EQ(s.TextOf("HUD/GameInfo/LevelLabel"), "Level 1");
  EXPECT_EQ(s.levelCounter->Value(), 0) << "NONE counts nothing";
  s.gameState->SetValue(GameState::START);
  s.gameState->SetValue(GameState::PLAY);
  s.gameState->SetValue(GameState::GAMEOVER);
  s.gameState->SetValue(GameState::START);
  // The two entries into START are counted; PLAY and GAMEOVER between them add nothing.
  EXPECT_EQ(s.levelCounter->Value(), 2);

  s.levelIndex->SetValue(11);
  EXPECT_EQ(s.TextOf("HUD/GameInfo/LevelLabel"), "Level 12") << "the raw index, past the level set";
  s.levelIndex->SetValue(kIntMax);
  // One more than the largest int, so the sum for the label has to be done in a wider type; in int
  // it would overflow.
  EXPECT_EQ(s.TextOf("HUD/GameInfo/LevelLabel"), "Level 2147483648");

  s.levelCounter->SetValue(kIntMax);
  // The state is already START, so it is left for PLAY first to make the next line a new entry
  // into START.
  s.gameState->SetValue(GameState::PLAY);
  s.gameState->SetValue(GameState::START);
  EXPECT_EQ(s.levelCounter->Value(), kIntMax) << "a counter at the top stays there";
}

}  // namespace
}  // namespace evac
