// The built evac binary, run headless as tools outside the code run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/game_run.h"

namespace {

namespace fs = std::filesystem;
using evac::test::TempDir;

struct RunResult {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
  std::string errors;
};

RunResult RunEvac(const TempDir& dir, const std::string& arguments) {
  const fs::path trace = dir.Path() / "trace.jsonl";
  const fs::path errors = dir.Path() / "stderr.txt";
  const std::string command = std::string("'") + EVAC_BINARY + "' --headless --data-dir '" +
                              (dir.Path() / "data").string() + "' --trace '" + trace.string() + "' " + arguments +
                              " > /dev/null 2> '" + errors.string() + "'";
  RunResult result;
  const int status = std::system(command.c_str());
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) result.trace.push_back(nlohmann::json::parse(line));
  std::stringstream text;
  text << std::ifstream(errors).rdbuf();
  result.errors = text.str();
  return result;
}

TEST(BinaryTest, OneHeadlessSecondStartsTheFirstLevelAndSavesIt) {
  TempDir dir;
  std::ofstream(dir.Path() / "tap.txt") << "500 tap 270 480\n";
  const RunResult run = RunEvac(dir, "--seconds 1 --script '" + (dir.Path() / "tap.txt").string() + "'");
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
  EXPECT_EQ(nlohmann::json::parse(prefs)["saved"],
            R"({"level":0,"levelCounter":0,"coins":0,"forwardLevel":0,"upwardLevel":0,"coinsLevel":0})");
}

TEST(BinaryTest, BrokenContentExitsWithTheFileAndFieldAndSavesNothing) {
  TempDir dir;
  evac::test::ContentCopy content;
  content.Write("Levels/Level2.json", R"({"runners": [], "finish": {}, "partyTriggers": [], "elevators": [],
                                          "helps": [], "cameras": [{"delay": "soon"}]})");
  const RunResult run = RunEvac(dir, "--seconds 1 --content '" + content.Path().string() + "'");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("Levels/Level2.json"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("cameras[0].delay"), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(dir.Path() / "data/prefs.json"));
}

}  // namespace
