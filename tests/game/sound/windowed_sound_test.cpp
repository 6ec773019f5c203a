// The windowed game run as a player would (under the offscreen video driver) on a machine whose
// sound card cannot be opened: it plays, silently, and says so once.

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

struct WindowedRun {
  int exitCode = -1;
  std::vector<ordered_json> trace;
  std::vector<ordered_json> Records(const std::string& type) const {
    std::vector<ordered_json> found;
    for (const auto& r : trace) {
      if (r["type"] == type) found.push_back(r);
    }
    return found;
  }
};

// The evac binary with the game's content in an offscreen window, with `environment`
// ("NAME=value ...") before it.
WindowedRun RunWindowed(const TempDir& dir, const std::string& environment,
                        const std::string& script, double seconds) {
  std::ofstream(dir.Path() / "script.txt") << script;
  auto quoted = [](const fs::path& path) { return "'" + path.string() + "'"; };
  const std::string command =
      "SDL_VIDEODRIVER=offscreen " + environment + " " + quoted(EVAC_BINARY) + " --seconds " +
      std::to_string(seconds) + " --data-dir " + quoted(dir.Path() / "data") + " --trace " +
      quoted(dir.Path() / "trace.jsonl") + " --script " + quoted(dir.Path() / "script.txt") +
      " > /dev/null 2>&1";
  WindowedRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream trace(dir.Path() / "trace.jsonl");
  for (std::string line; std::getline(trace, line);) run.trace.push_back(ordered_json::parse(line));
  return run;
}

// A tap well after the window is up, then three seconds of fire at the middle of the screen.
constexpr const char* kShooting = "1500 tap 270 480\n1700 down 270 480\n4700 up\n";

TEST(WindowedSound, ACardThatCannotBeOpenedLeavesOneWarningAndAGameThatPlays) {
  struct Case {
    const char* environment;
    const char* says;
  };
  const Case cases[] = {
      {"SDL_AUDIODRIVER=no_such_driver", "cannot start SDL's audio"},
      {"SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/nonexistent/folder/mix.raw",
       "cannot open the audio device"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const WindowedRun run = RunWindowed(dir, c.environment, kShooting, 5.0);
    EXPECT_EQ(run.exitCode, 0) << c.environment;
    std::vector<std::string> warnings;
    for (const auto& line : run.Records("log")) {
      EXPECT_NE(line["level"], "error") << line["text"];
      if (line["level"] == "warning") warnings.push_back(line["text"]);
    }
    ASSERT_EQ(warnings.size(), 1u) << c.environment;
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    std::vector<std::string> states;
    for (const auto& r : run.Records("state")) states.push_back(r["value"]);
    EXPECT_EQ(states, (std::vector<std::string>{"START", "PLAY"})) << c.environment;
    // Every sound is still traced, heard by nobody.
    size_t shotSounds = 0;
    for (const auto& r : run.Records("sound")) shotSounds += r["name"] == "shot" ? 1 : 0;
    EXPECT_GT(shotSounds, 10u) << "the gun fired";
    EXPECT_EQ(shotSounds, run.Records("shot").size());
  }
}

}  // namespace
}  // namespace evac
