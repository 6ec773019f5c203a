// The built game, headless, played by an input script as a player would: the first level is lost,
// the loss screen's button replays it, and quitting ends the second play. The analytics file
// holds the four events of those two plays.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace evac {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using test::TempDir;

// An exit code of -1 means that the game did not end by a normal exit, for example because a
// signal killed it.
struct ScriptRun {
  int exitCode = -1;
  std::vector<ordered_json> trace;
  std::vector<ordered_json> analytics;  // analytics.jsonl, line by line
};

ScriptRun RunScript(const TempDir& dir, const std::string& name, const std::string& script,
                    double seconds) {
  // Each run has its own folder, so the save and the analytics of the probe cannot reach the
  // second run.
  const fs::path folder = dir.Path() / name;
  fs::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game starts.
  std::ofstream(folder / "script.txt") << script;
  // The single quotes keep paths with spaces whole for the shell; a path that itself holds a
  // single quote would break the command.
  const std::string command = std::string("'") + EVAC_BINARY + "' --headless --seconds " +
                              std::to_string(seconds) + " --data-dir '" +
                              (folder / "data").string() + "' --trace '" +
                              (folder / "trace.jsonl").string() + "' --script '" +
                              (folder / "script.txt").string() + "' > /dev/null 2>&1";
  ScriptRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream trace(folder / "trace.jsonl");
  // A file that was not written gives no lines and leaves the list empty, whereas a malformed line
  // makes parse throw and fails the test.
  for (std::string line; std::getline(trace, line);) run.trace.push_back(ordered_json::parse(line));
  std::ifstream analytics(folder / "data/analytics.jsonl");
  for (std::string line; std::getline(analytics, line);)
    run.analytics.push_back(ordered_json::parse(line));
  return run;
}

// The game time of the first change to `state`, or -1.
int StateAt(const ScriptRun& run, const std::string& state) {
  for (const auto& record : run.trace) {
    // The type is compared first, so "value" is looked up only in state records.
    if (record["type"] == "state" && record["value"] == state) return record["ms"].get<int>();
  }
  return -1;
}

// ordered_json keeps the keys as they stand in the file, so comparing this list checks their order
// as well as their names.
std::vector<std::string> Keys(const ordered_json& params) {
  std::vector<std::string> keys;
  for (auto it = params.begin(); it != params.end(); ++it) keys.push_back(it.key());
  return keys;
}

// A finish event carries the keys of a start event followed by four more. Any name other than
// "level_start" is held to the longer list.
void ExpectLevelEvent(const ordered_json& event, const std::string& name, int count) {
  const std::vector<std::string> start = {"level_number", "level_name", "level_count", "level_diff",
                                          "level_loop"};
  std::vector<std::string> finish = start;
  for (const char* key : {"continue", "result", "time", "progress"}) finish.push_back(key);
  const ordered_json& params = event["params"];
  EXPECT_EQ(event["name"], name);
  EXPECT_EQ(Keys(params), name == "level_start" ? start : finish);
  EXPECT_EQ(params["level_number"], 1);
  EXPECT_EQ(params["level_name"], 1) << "a number, as level_number";
  EXPECT_EQ(params["level_loop"], 1);
  EXPECT_EQ(params["level_count"], count);
  EXPECT_EQ(params["level_diff"], "standart");
  // The values above compare by number, so 1.0 would equal 1. This loop also pins the types: the
  // two named keys are strings and the others must be integers.
  for (auto it = params.begin(); it != params.end(); ++it) {
    const bool text = it.key() == "level_diff" || it.key() == "result";
    EXPECT_EQ(it.value().is_string(), text) << it.key();
    EXPECT_EQ(it.value().is_number_integer(), !text) << it.key();
  }
}

TEST(ScriptedRun, ALostFirstLevelIsReplayedFromTheLossScreenAndTheQuitIsReportedAsLeave) {
  TempDir dir;
  constexpr int kTapMs = 500;
  // Where the first level is lost without shooting, on this build's content.
  const ScriptRun probe = RunScript(dir, "probe", std::to_string(kTapMs) + " tap 270 480\n", 120);
  ASSERT_EQ(probe.exitCode, 0);
  const int lostAt = StateAt(probe, "GAMEOVER");
  ASSERT_GT(lostAt, kTapMs) << "the first level is lost without shooting";

  // The times of the second script are derived from the probe's loss, so a change in the level's
  // content moves them along. This relies on both runs losing at the same moment after the same
  // first tap.
  const int pressAt = lostAt + 2500;  // the loss screen is up 2000 ms after the loss
  const int replayAt = pressAt + 1000;
  const int quitAt = replayAt + 2500;
  const std::string script = std::to_string(kTapMs) + " tap 270 480\n" + std::to_string(pressAt) +
                             " press RetryButton\n" + std::to_string(replayAt) + " tap 270 480\n" +
                             std::to_string(quitAt) + " quit\n";
  // The 300 s are only an upper limit. The script quits 6 s after the loss, and the probe found
  // that loss within 120 s.
  const ScriptRun run = RunScript(dir, "retry", script, 300);
  ASSERT_EQ(run.exitCode, 0);

  ASSERT_EQ(run.analytics.size(), 4u);
  ExpectLevelEvent(run.analytics[0], "level_start", 1);
  ExpectLevelEvent(run.analytics[1], "level_finish", 1);
  EXPECT_EQ(run.analytics[1]["params"]["result"], "lose");
  // Whole seconds of play plus one: a loss at 20700 ms after the tap at 500 ms gives 20200 / 1000
  // = 20, reported as 21.
  EXPECT_EQ(run.analytics[1]["params"]["time"], 1 + (lostAt - kTapMs) / 1000);
  ExpectLevelEvent(run.analytics[2], "level_start", 2);
  ExpectLevelEvent(run.analytics[3], "level_finish", 2);
  EXPECT_EQ(run.analytics[3]["params"]["result"], "leave");
  // The second play lasts 2500 ms, which gives 2 + 1 = 3.
  EXPECT_EQ(run.analytics[3]["params"]["time"], 1 + (quitAt - replayAt) / 1000);

  // "saved" holds JSON as a string, so it is compared as text and not parsed a second time.
  std::ifstream prefs(dir.Path() / "retry/data/prefs.json");
  EXPECT_EQ(
      nlohmann::json::parse(prefs)["saved"],
      R"({"level":0,"levelCounter":1,"coins":0,"forwardLevel":0,"upwardLevel":0,"coinsLevel":0})")
      << "the replay saved the one start counted before it";
}

}  // namespace
}  // namespace evac
