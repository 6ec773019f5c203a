/*
 * Checks that preferences persist in prefs.json under the data directory and survive a bad file.
 * Most tests write that file by hand, start a headless engine on the directory, and then look at
 * the values, the log and the files left behind. Setters write the file while the engine still
 * runs, so tests read it back without a shutdown.
 */
#include "engine/services/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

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
    // The inner scope destroys this engine before the second one starts, so the values below can
    // only come from disk.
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
  const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  // Some of these are valid JSON but no object, such as the array and null. Others are empty, out
  // of number range, far too deep or not UTF-8. All of them must end the same way.
  const std::vector<std::string> texts = {
      "{not json", "[1,2,3]", "null", "", R"({"v": 1e400})", deep, "{\"v\": \"\xff\"}"};
  for (const std::string& bad : texts) {
    evac::test::TempDir dir;
    { std::ofstream(dir.Path() / "prefs.json") << bad; }
    { std::ofstream(dir.Path() / "prefs.json.unreadable") << "older backup"; }
    evac::test::HeadlessEngine engine({.dataDir = dir.Path()});
    SCOPED_TRACE(bad.substr(0, 20));
    EXPECT_FALSE(engine->GetPrefs().HasKey("level"));
    // One bad file gives one warning, and a sink added later must still receive it, which is
    // checked next.
    EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Warning), 1u);
    std::vector<engine::LogLevel> toLateSink;  // the log file and the trace attach after start-up
    engine->GetLog().AddSink(
        [&](const engine::LogLine& line) { toLateSink.push_back(line.level); });
    EXPECT_EQ(std::count(toLateSink.begin(), toLateSink.end(), engine::LogLevel::Warning), 1);
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.unreadable"), "older backup");
    // The older backup is already there, so the bad file gets the suffix .1 and keeps its bytes
    // unchanged.
    EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.unreadable.1"), bad);
    engine->GetPrefs().SetInt("level", 2);
    EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find("\"level\": 2"), std::string::npos);
  }
}

TEST(PrefsTest, ValuesOutOfTheirTypesRangeReadAsTheDefault) {
  evac::test::TempDir dir;
  {
    std::ofstream(dir.Path() / "prefs.json")
        << R"({"big": 1e300, "huge": 3000000000, "low": -3000000000})";
  }
  evac::test::HeadlessEngine engine({.dataDir = dir.Path()});
  auto& prefs = engine->GetPrefs();
  // The largest float is about 3.4e38 and an int of 32 bits ends at 2147483647, so none of these
  // three fits the type asked for.
  EXPECT_EQ(prefs.GetFloat("big", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetInt("huge", -1), -1);
  EXPECT_EQ(prefs.GetInt("low", -1), -1);
  // Floats of this size are 256 apart and 3000000000 is a multiple of 256, so the exact comparison
  // holds.
  EXPECT_EQ(prefs.GetFloat("huge", -1.0f), 3e9f) << "a float holds it";
}

// One member a line, values compact: what was read is never written back larger.
TEST(PrefsTest, WritingBackKeepsTheSizeOfNestedValues) {
  evac::test::TempDir dir;
  // With indentation, each of the 60 levels would take lines of its own with ever more spaces.
  // Kept compact, the value stays at 120 bytes.
  const std::string nested = std::string(60, '[') + std::string(60, ']');
  { std::ofstream(dir.Path() / "prefs.json") << R"({"deep": )" << nested << "}"; }
  evac::test::HeadlessEngine engine({.dataDir = dir.Path()});
  // Setting one key rewrites the whole file, including the nested value that was only read.
  engine->GetPrefs().SetString("name", "caf\xe9");
  EXPECT_EQ(ReadFile(dir.Path() / "prefs.json"),
            "{\n  \"deep\": " + nested + ",\n  \"name\": \"caf\xEF\xBF\xBD\"\n}\n");
}

}  // namespace
