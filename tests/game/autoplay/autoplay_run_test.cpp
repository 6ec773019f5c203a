// The built-in player over whole runs: `--autoplay` from a fresh data folder plays the levels in
// order and on into the second loop; and a player that takes over after a scripted loss and
// retry wins the level, with the analytics of each play in order.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/ui/scripted_input.h"
#include "tests/game/autoplay/pointer_check.h"
#include "tests/support/game_run.h"

namespace evac {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using test::GameRun;

// Plays whole runs with the built-in player and checks the analytics, trace and input they leave.
// One test launches the game's binary and reads its files once the process has ended; the others
// run the game in-process, lose the first level without steering, and then hand over with
// AddAutoPlayer. In-process waits advance the headless clock until a state or button appears,
// within a limit of game time. The analytics file is read only after the process exit or Shutdown,
// since quitting adds the final "leave" event.
std::vector<ordered_json> ReadLines(const fs::path& file) {
  std::vector<ordered_json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(ordered_json::parse(line));
  return lines;
}

// Keeps the order of the file, so index i in the result is the i-th event of that name.
std::vector<ordered_json> Named(const std::vector<ordered_json>& events, const std::string& name) {
  std::vector<ordered_json> found;
  for (const auto& event : events) {
    if (event["name"] == name) found.push_back(event);
  }
  return found;
}

// The condition is tested between batches of six frames, about 100 ms at 60 frames a second, so a
// run may go a few frames past the moment it came true. A timeout is a fatal failure, which in
// gtest returns from this helper and not from the calling test.
void RunUntil(GameRun& game, const std::function<bool()>& done, double longestMs) {
  const double until = game.Engine().GetTime().realtime * 1000.0 + longestMs;
  while (!done() && game.Engine().GetTime().realtime * 1000.0 < until) game.Headless().RunFrames(6);
  ASSERT_TRUE(done()) << "still waiting after " << longestMs << " ms";
}

// Counts how often the state was entered, so asking for two PLAYs waits for the replay and isn't
// satisfied by the first play.
bool Reached(const GameRun& game, const std::string& state, size_t times = 1) {
  size_t count = 0;
  for (const auto& value : game.States()) count += value == state ? 1 : 0;
  return count >= times;
}

// Starts the first level with a tap and lets the horde catch everyone.
void LoseTheFirstLevel(GameRun& game) {
  game.Start();
  game.Headless().RunMs(500);
  game.Tap();
  RunUntil(
      game, [&] { return Reached(game, "GAMEOVER"); }, 90'000);
}

TEST(AutoplayRun, FromAFreshDataFolderItPlaysTheLevelsInOrderAndOnIntoTheSecondLoop) {
  test::TempDir dir;
  const fs::path data = dir.Path() / "data";
  // The paths stand in single quotes so that the shell takes each as one argument.
  const std::string command =
      std::string("'") + EVAC_BINARY + "' --headless --autoplay --seconds 230" + " --data-dir '" +
      data.string() + "' --trace '" + (dir.Path() / "trace.jsonl").string() + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, so a normal exit is checked before the
  // code is read from it.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const auto analytics = ReadLines(data / "analytics.jsonl");
  const auto starts = Named(analytics, "level_start");
  const auto finishes = Named(analytics, "level_finish");
  ASSERT_EQ(starts.size(), 4u) << "three levels and the first of the second loop";
  for (int i = 0; i < 4; ++i) {
    // For i = 3 the number wraps to 3 % 3 + 1 = 1 and the loop becomes 2, while the count goes on
    // to 4.
    EXPECT_EQ(starts[i]["params"]["level_number"], i % 3 + 1) << i;
    EXPECT_EQ(starts[i]["params"]["level_loop"], i < 3 ? 1 : 2) << i;
    EXPECT_EQ(starts[i]["params"]["level_count"], i + 1) << i;
  }
  ASSERT_EQ(finishes.size(), 4u) << "three wins and the leave at the quit";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(finishes[i]["params"]["result"], "win") << i;
  EXPECT_EQ(finishes[3]["params"]["result"], "leave");

  const auto trace = ReadLines(dir.Path() / "trace.jsonl");
  std::vector<ordered_json> inputs;
  for (const auto& record : trace) {
    if (record["type"] == "input") inputs.push_back(record);
    if (record["type"] == "log") {
      // A warning or an error anywhere in the run fails here.
      EXPECT_EQ(record["level"], "info") << record;
    }
  }
  test::ExpectAPersonsPointer(inputs, {540, 960});
}

TEST(AutoplayRun, AfterAScriptedLossAndRetryItWinsTheLevelAndTheQuitIsALeave) {
  GameRun game;
  LoseTheFirstLevel(game);
  RunUntil(
      game, [&] { return engine::FindUiObjectCentre(game.Engine(), "RetryButton").has_value(); },
      3000);
  auto& input = game.Engine().GetSystem<engine::Input>();
  input.Down(0, *engine::FindUiObjectCentre(game.Engine(), "RetryButton"));
  // The press and the release fall in separate frames, so the button sees a full tap.
  game.Headless().RunFrames(1);
  input.Up(0);
  game.Headless().RunFrames(1);
  ASSERT_EQ(game.States().back(), "START");

  // Added only after the scripted retry, so the loss and the retry are the test's own doing and
  // the win is the player's.
  AddAutoPlayer(game.Engine());
  RunUntil(
      game, [&] { return Reached(game, "FINISH"); }, 90'000);
  game.Engine().Shutdown();

  const auto analytics = ReadLines(game.DataDir() / "analytics.jsonl");
  // Five events for two plays: a start and a finish for each, then the leave at the quit, which
  // has no start of its own here.
  ASSERT_EQ(analytics.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> expected = {{"level_start", ""},
                                                                     {"level_finish", "lose"},
                                                                     {"level_start", ""},
                                                                     {"level_finish", "win"},
                                                                     {"level_finish", "leave"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const ordered_json& params = analytics[i]["params"];
    EXPECT_EQ(analytics[i]["name"], expected[i].first) << i;
    if (!expected[i].second.empty()) {
      EXPECT_EQ(params["result"], expected[i].second) << i;
    }
    EXPECT_EQ(params["level_number"], 1) << i;
    EXPECT_EQ(params["level_loop"], 1) << i;
    // A retry keeps the level number and loop but raises the count, so the first two events carry
    // 1 and the rest 2.
    EXPECT_EQ(params["level_count"], i < 2 ? 1 : 2) << i;
  }
  const int lostAfter = analytics[1]["params"]["time"];
  EXPECT_GT(lostAfter, 0);
  // Matches the 90,000 ms that LoseTheFirstLevel waits at most.
  EXPECT_LE(lostAfter, 90);
  EXPECT_GT(analytics[3]["params"]["time"].get<int>(), 0);
  EXPECT_EQ(game.LogCount("error"), 0u);
}

TEST(AutoplayRun, ItTapsTheLossScreensButtonOnceItShowsAndPlaysTheLevelAgain) {
  GameRun game;
  LoseTheFirstLevel(game);
  // The number of inputs so far is also the index of the player's first one, which the checks
  // below pick out.
  const size_t before = game.Records("input").size();
  AddAutoPlayer(game.Engine());
  RunUntil(
      game, [&] { return Reached(game, "PLAY", 2); }, 10'000);

  const auto inputs = game.Records("input");
  ASSERT_GT(inputs.size(), before);
  const auto& press = inputs[before];
  EXPECT_EQ(press["command"], "down");
  // The button is measured after the replay has begun, which works because UiRect finds objects
  // that aren't shown as well.
  const engine::PixelRect retry = test::UiRect(game.Engine(), "RetryButton");
  EXPECT_TRUE(retry.Contains({press["x"].get<float>(), press["y"].get<float>()})) << press;
  int64_t lostAt = 0;
  for (const auto& record : game.Records("state")) {
    if (record["value"] == "GAMEOVER") lostAt = record["ms"];
  }
  // Both times come from the trace, so the wait is measured from the loss itself and not from when
  // the player was added.
  EXPECT_GE(press["ms"].get<int64_t>(), lostAt + 2000) << "not before the loss screen is up";
  EXPECT_EQ(game.States(),
            (std::vector<std::string>{"START", "PLAY", "GAMEOVER", "START", "PLAY"}));
}

}  // namespace
}  // namespace evac
