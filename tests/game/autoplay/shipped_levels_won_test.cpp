// Every shipped level, played by the built-in player from its start prompt to the win screen's
// button: it is won, the finish plays out as it should, the next level is stored, and the
// pointer moved as a person's finger would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "engine/loop/engine.h"
#include "tests/game/autoplay/pointer_check.h"
#include "tests/support/game_run.h"

namespace evac {
namespace {

using test::GameRun;

int64_t FirstMs(const GameRun& game, const std::string& state) {
  for (const auto& record : game.Records("state")) {
    if (record["value"] == state) return record["ms"].get<int64_t>();
  }
  return -1;
}

class AutoplayWinsTest : public testing::TestWithParam<int> {};

TEST_P(AutoplayWinsTest, EveryShippedLevelIsWonAndTheNextOneStored) {
  const int level = GetParam();
  GameRun game(test::SavedAtLevel(level));
  AddAutoPlayer(game.Engine());
  game.Start();
  // Up to the next level's start prompt, which the win screen's button brings.
  constexpr double kLongestMs = 150'000;
  while (game.States().size() < 5 && game.Engine().GetTime().realtime * 1000.0 < kLongestMs) {
    game.Headless().RunFrames(30);
  }

  EXPECT_EQ(game.States(),
            (std::vector<std::string>{"START", "PLAY", "JUMPTOHELICOPTER", "FINISH", "START"}));
  const int64_t jump = FirstMs(game, "JUMPTOHELICOPTER");
  EXPECT_NEAR(static_cast<double>(FirstMs(game, "FINISH") - jump), 3200.0, 1.0);
  const auto survivors = game.Records("helicopter_scene");
  ASSERT_EQ(survivors.size(), 1u);
  EXPECT_GT(survivors[0]["survivors"].get<int>(), 0);

  // The win screen's own button took it on, not the reward panel's above it.
  const auto starts = game.Records("state");
  const glm::vec2 press =
      test::LastPressBefore(game.Records("input"), starts.back()["frame"].get<int64_t>() + 1);
  EXPECT_TRUE(test::UiRect(game.Engine(), "NextButton").Contains(press))
      << press.x << ", " << press.y;
  EXPECT_EQ(game.Engine().GetPrefs().GetInt("level", -1), level + 1);
  EXPECT_EQ(game.LogCount("error"), 0u);
  const test::PointerStats pointer = test::ExpectAPersonsPointer(game.Records("input"), {540, 960});
  EXPECT_GE(pointer.presses, 3) << "the start prompt, the finger put down to aim, the win screen";
  EXPECT_GT(game.Records("kill").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayWinsTest,
                         testing::Range(0, test::ShippedLevelCount()));

}  // namespace
}  // namespace evac
