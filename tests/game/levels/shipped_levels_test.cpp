// Every shipped level, played with no input but the tap that starts it, is lost: the horde
// catches the whole crowd well within a minute and a half of play.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/loop/engine.h"
#include "tests/support/game_run.h"

namespace {

using evac::test::GameRun;
using evac::test::SavedAtLevel;
using evac::test::ShippedLevelCount;

class ShippedLevelTest : public testing::TestWithParam<int> {};

TEST_P(ShippedLevelTest, IsLostWithoutShootingWithinNinetySeconds) {
  GameRun game(SavedAtLevel(GetParam()));
  game.Start();
  game.Headless().RunMs(500);
  game.Tap();

  constexpr double kPlayMs = 90'000;
  const double playStarted = game.Engine().GetTime().realtime * 1000.0;
  while (game.States().back() == "PLAY" &&
         game.Engine().GetTime().realtime * 1000.0 - playStarted < kPlayMs) {
    game.Headless().RunFrames(30);
  }

  EXPECT_EQ(game.States(), (std::vector<std::string>{"START", "PLAY", "GAMEOVER"}));
  EXPECT_GT(game.Records("catch").size(), 0u);
  EXPECT_EQ(game.LogCount("error"), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevelTest, testing::Range(0, ShippedLevelCount()));

}  // namespace
