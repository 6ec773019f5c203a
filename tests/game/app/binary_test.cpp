// The built evac binary, run headless as tools outside the code run it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/evac_binary.h"
#include "tests/support/game_run.h"

namespace {

namespace fs = std::filesystem;
using evac::test::EvacRun;
using evac::test::TempDir;

// Takes the arguments by value so that the fixed options can go in front of them. The data folder
// lies inside `dir`, which must outlive the checks on the files the run leaves there.
EvacRun RunHeadless(const TempDir& dir, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--headless", "--data-dir", (dir.Path() / "data").string()});
  return evac::test::RunEvac(arguments, dir.Path() / "trace.jsonl");
}

TEST(BinaryTest, OneHeadlessSecondStartsTheFirstLevelAndSavesIt) {
  TempDir dir;
  // The stream is a temporary, closed at the end of the statement, so the script is on disk before
  // the binary starts. The tap comes at 500 ms, half-way through the one-second run.
  std::ofstream(dir.Path() / "tap.txt") << "500 tap 270 480\n";
  const EvacRun run =
      RunHeadless(dir, {"--seconds", "1", "--script", (dir.Path() / "tap.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> states;
  bool sawSave = false;
  for (const auto& record : run.trace) {
    if (record["type"] == "state") states.push_back(record["value"]);
    if (record["type"] == "prefs" && record["key"] == "saved") sawSave = true;
  }
  EXPECT_EQ(states, (std::vector<std::string>{"START", "PLAY"}));
  EXPECT_TRUE(sawSave);
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back()["type"], "quit") << "--seconds quits normally";
  std::ifstream prefs(dir.Path() / "data/prefs.json");
  // The record is stored as a string that itself holds JSON, and it is compared as text, so the
  // order of the keys counts too.
  EXPECT_EQ(
      nlohmann::json::parse(prefs)["saved"],
      R"({"level":0,"levelCounter":0,"coins":0,"forwardLevel":0,"upwardLevel":0,"coinsLevel":0})");
}

TEST(BinaryTest, BrokenContentExitsWithTheFileAndFieldAndSavesNothing) {
  TempDir dir;
  evac::test::ContentCopy content;
  // The delay is a word where a number belongs, and the error has to name it by its place in the
  // array, cameras[0].
  content.Write("Levels/Level2.json",
                R"({"runners": [], "finish": {}, "partyTriggers": [], "elevators": [],
                                          "helps": [], "cameras": [{"delay": "soon"}]})");
  const EvacRun run = RunHeadless(dir, {"--seconds", "1", "--content", content.Path().string()});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("Levels/Level2.json"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("cameras[0].delay"), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(dir.Path() / "data/prefs.json"));
}

}  // namespace
