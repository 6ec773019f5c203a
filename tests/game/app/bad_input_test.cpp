// What a new user, or a broken disk, hands to the evac executable: stored settings that cannot be
// read, text that is not UTF-8, a corrupt font, bad options, content that cannot make a game. The
// game starts (again on the next run, where a file was the cause), keeps the bad text, and says
// which file and field were at fault.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/render/gl/font_locator.h"
#include "tests/support/evac_binary.h"
#include "tests/support/game_run.h"

namespace {

namespace fs = std::filesystem;
using evac::test::EvacRun;
using evac::test::TempDir;
using nlohmann::json;

std::string ReadFile(const fs::path& file) {
  std::stringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> States(const EvacRun& run) {
  std::vector<std::string> states;
  for (const auto& record : run.trace) {
    if (record.is_object() && record["type"] == "state") states.push_back(record["value"]);
  }
  return states;
}

// Half a second of the headless game on `data`, with the trace.
EvacRun RunOn(const TempDir& dir, const fs::path& data, std::vector<std::string> more = {}) {
  std::vector<std::string> arguments{"--headless", "--seconds", "0.5", "--data-dir", data.string()};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return evac::test::RunEvac(arguments, dir.Path() / "trace.jsonl");
}

void ExpectStarted(const EvacRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.traceIsJson) << "every trace line is JSON";
  EXPECT_EQ(States(run), std::vector<std::string>{"START"});
}

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct SettingsCase {
  const char* name;
  std::string text;      // prefs.json
  std::string inReason;  // in the warning, after the file's name
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class UnreadableSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(UnreadableSettingsTest, StartTwiceAndKeepTheText) {
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  WriteFile(data / "prefs.json", GetParam().text);

  const EvacRun first = RunOn(dir, data);
  ExpectStarted(first);
  EXPECT_NE(first.errors.find((data / "prefs.json").string() + " are unreadable"),
            std::string::npos)
      << first.errors;
  EXPECT_NE(first.errors.find(GetParam().inReason), std::string::npos) << first.errors;

  const EvacRun second = RunOn(dir, data);
  ExpectStarted(second);
  EXPECT_EQ(second.errors, "") << "the first run left readable settings";
  EXPECT_EQ(ReadFile(data / "prefs.json.unreadable"), GetParam().text) << "kept as it was";
  EXPECT_FALSE(fs::exists(data / "prefs.json.unreadable.1"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UnreadableSettingsTest,
    ::testing::Values(SettingsCase{"NumberBeyondADouble", R"({"volume": 0.5, "level": 1e400})",
                                   "level (line 1, column 30): the number 1e400 is out of range"},
                      SettingsCase{"DeeplyNested", R"({"deep": )" + Nested(200000) + "}",
                                   "nested deeper than 64 levels"},
                      SettingsCase{"JustTooDeep", R"({"deep": )" + Nested(64) + "}",
                                   "nested deeper than 64 levels"},
                      SettingsCase{"NotUtf8InAValue", "{\"name\": \"caf\xe9\"}",
                                   "invalid string: ill-formed UTF-8 byte"},
                      SettingsCase{"NotUtf8InAKey", "{\"\xff\xfe\": 1}", "ill-formed UTF-8 byte"},
                      SettingsCase{"TooLarge", R"({"pad": ")" + std::string(4 << 20, 'x') + "\"}",
                                   "the file is larger than 4 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

// Values nested well within the limit are kept, and writing them back keeps their size.
TEST(BadInputTest, NestedSettingsAreNotAmplifiedWhenWrittenBack) {
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  const std::string text = R"({"deep": )" + Nested(60) + "}";
  WriteFile(data / "prefs.json", text);
  ExpectStarted(RunOn(dir, data));
  const json written = json::parse(ReadFile(data / "prefs.json"));
  EXPECT_EQ(written["deep"], json::parse(Nested(60)));
  EXPECT_LT(ReadFile(data / "prefs.json").size(), text.size() + 200)
      << "only the saved record was added";
}

// Paths and names from outside may not be UTF-8; the log and the trace replace what is not.
TEST(BadInputTest, TextThatIsNotUtf8ReachesTheLogAndTraceReplaced) {
  TempDir dir;
  const fs::path data = dir.Path() / "data\xff\xfe";
  WriteFile(data / "prefs.json", "[1, 2]");  // unreadable: a warning that quotes the path
  WriteFile(dir.Path() / "press.txt",
            "100 press Retry\xe9"
            "Button\n");
  for (int run = 0; run < 2; ++run) {
    const EvacRun result = RunOn(dir, data, {"--script", (dir.Path() / "press.txt").string()});
    ExpectStarted(result);
    std::vector<std::string> logged;
    for (const auto& record : result.trace) {
      if (record.is_object() && record["type"] == "log") logged.push_back(record["text"]);
    }
    if (run == 0) {
      ASSERT_FALSE(logged.empty());
      EXPECT_NE(logged[0].find("data\uFFFD\uFFFD"), std::string::npos) << logged[0];
    }
    EXPECT_NE(
        std::find(logged.begin(), logged.end(),
                  (dir.Path() / "press.txt").string() +
                      ":1: no active UI object named 'Retry\uFFFDButton'; the press is skipped"),
        logged.end());
  }
  EXPECT_EQ(ReadFile(data / "prefs.json.unreadable"), "[1, 2]");
}

// A font file named by "ui.font" that is no font gives way to the default one, with a warning.
TEST(BadInputTest, ACorruptFontFallsBackToTheDefaultOne) {
  const auto fonts = engine::LocateUiFont(engine::FontSearch{}).candidates;
  if (fonts.empty()) GTEST_SKIP() << "no DejaVu Sans Bold here (fonts-dejavu-core)";
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  const std::string font = ReadFile(fonts.front());
  WriteFile(dir.Path() / "cut.ttf", font.substr(0, font.size() / 3));
  WriteFile(data / "prefs.json", json{{"ui.font", (dir.Path() / "cut.ttf").string()}}.dump());
  // A windowed run: at its exit the GL driver unloads with what it never freed, which the leak
  // checker of a sanitizer build would report as leaks of an unknown module.
  const std::vector<std::string> environment = {
      "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
  for (int run = 0; run < 2; ++run) {
    const EvacRun result = evac::test::RunEvac({"--seconds", "0.5", "--data-dir", data.string()},
                                               dir.Path() / "trace.jsonl", environment);
    ExpectStarted(result);
    EXPECT_NE(result.errors.find("UI font: " + (dir.Path() / "cut.ttf").string()),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(result.errors.find("texts are not drawn"), std::string::npos)
        << "the default font is used";
  }
}

TEST(BadInputTest, BadOptionsAreRefusedWithTheOptionNamed) {
  TempDir dir;
  const std::string data = (dir.Path() / "data").string();
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--seconds", "nan"}, "--seconds: expected a finite number of seconds"},
      {{"--seconds", "inf"}, "--seconds: expected a finite number of seconds"},
      {{"--seconds", "-1"}, "--seconds: expected a finite number of seconds"},
      {{"--data-dir", ""}, "--data-dir: expected a folder, got an empty path"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(arguments[0] + " " + arguments[1]);
    std::vector<std::string> all{"--headless"};
    if (arguments[0] != "--data-dir") all.insert(all.end(), {"--data-dir", data});
    all.insert(all.end(), arguments.begin(), arguments.end());
    const EvacRun run = evac::test::RunEvac(all);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "data")) << "nothing ran";
}

TEST(BadInputTest, AMainSceneWithoutItsEntryObjectIsRefused) {
  TempDir dir;
  evac::test::ContentCopy content;
  content.RemoveEntryPoint();
  const EvacRun run = RunOn(dir, dir.Path() / "data", {"--content", content.Path().string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(
      run.errors.find(
          "Scenes/Main.json: objects: the main scene has no active object with an EnterPoint"),
      std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(dir.Path() / "data/prefs.json")) << "nothing is saved";
}

}  // namespace
