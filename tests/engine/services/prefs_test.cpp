#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>

#include "engine/services/prefs.h"
#include "tests/support/headless_engine.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrefsTest, TypedValuesSurviveARestart) {
  evac::test::TempDir dir;
  {
    evac::test::HeadlessEngine engine({.dataDir = dir.Path()});
    auto& prefs = engine->GetPrefs();
    prefs.SetString("saved", "{\"level\":1}");
    prefs.SetInt("level", 3);
    prefs.SetFloat("volume", 0.5f);
  }
  evac::test::HeadlessEngine engine({.dataDir = dir.Path()});
  auto& prefs = engine->GetPrefs();
  EXPECT_EQ(prefs.GetString("saved"), "{\"level\":1}");
  EXPECT_EQ(prefs.GetInt("level"), 3);
  EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.5f);
  EXPECT_EQ(prefs.GetInt("saved", -1), -1) << "a value of another type reads as the default";
  EXPECT_FALSE(fs::exists(dir.Path() / "prefs.json.tmp"));
}

TEST(PrefsTest, UnreadableFileIsMovedAsideNeverDeleted) {
  for (const std::string bad : {"{not json", "[1,2,3]", "null", ""}) {
    evac::test::TempDir dir;
    { std::ofstream(dir.Path() / "prefs.json") << bad; }
    { std::ofstream(dir.Path() / "prefs.json.unreadable") << "older backup"; }
    evac::test::HeadlessEngine engine({.dataDir = dir.Path()});
    EXPECT_FALSE(engine->GetPrefs().HasKey("level")) << bad;
    EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Warning), 1u) << bad;
    std::vector<engine::LogLevel> toLateSink;  // the log file and the trace attach after start-up
    engine->GetLog().AddSink([&](const engine::LogLine& line) { toLateSink.push_back(line.level); });
    EXPECT_EQ(std::count(toLateSink.begin(), toLateSink.end(), engine::LogLevel::Warning), 1) << bad;
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.unreadable"), "older backup");
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.unreadable.1"), bad);
    engine->GetPrefs().SetInt("level", 2);
    EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find("\"level\": 2"), std::string::npos);
  }
}

}  // namespace
