// The game in a window (SDL's offscreen video driver) on a machine whose sound card cannot be
// opened: it plays, silently, and says so once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/boot/systems.h"
#include "engine/input/input_script.h"
#include "engine/loop/engine.h"
#include "engine/platform/sdl/run_windowed.h"
#include "engine/ui/scripted_input.h"
#include "main/game_boot.h"
#include "tests/engine/render_gl/keep_gl_driver.h"
#include "tests/support/audio_driver.h"
#include "tests/support/game_run.h"

namespace evac {
namespace {

using nlohmann::ordered_json;

// Each case points SDL at audio that fails at a different stage, then boots the whole game and
// plays a scripted four seconds in a hidden window. Sinks copy the trace and the log into vectors,
// which are read once the engine is gone. Both failures must look the same from outside: one
// warning, no errors, and the same states and shots as with a working card.
TEST(WindowedSound, ACardThatCannotBeOpenedLeavesOneWarningAndAGameThatPlays) {
  struct Case {
    const char* driver;
    const char* diskFile;  // where the disk driver is to write
    const char* says;
  };
  const Case cases[] = {
      {"no_such_driver", nullptr, "cannot start SDL's audio"},
      {"disk", "/nonexistent/folder/mix.raw", "cannot open the audio device"},
  };
  for (const Case& c : cases) {
    test::AudioDriver driver(c.driver);
    // Only the disk case needs a path, and its folder does not exist, so the driver starts but
    // opening the device fails.
    if (c.diskFile) setenv("SDL_DISKAUDIOFILE", c.diskFile, 1);
    test::TempDir data;
    // Declared outside the engine's block, because the sinks hold references to them and they are
    // read after the engine is destroyed.
    std::vector<ordered_json> trace;
    std::vector<engine::LogLine> lines;
    {
      engine::Engine game({.headless = false, .dataDir = data.Path()});
      engine::CreateSystems(game);
      // The sinks go in before the boot, so that the first START state and any warning raised
      // while booting are caught.
      game.GetTrace().AddSink([&](const ordered_json& record) { trace.push_back(record); });
      game.GetLog().AddSink([&](const engine::LogLine& line) { lines.push_back(line); });
      BootGame(game, test::GameContentDir());
      // The tap comes well after the window is up: its clock starts with the engine.
      const char* script = "1500 tap 270 480\n1700 down 270 480\n3700 up\n";
      engine::PlayInputScript(game, engine::ParseInputScript(script, "script"));
      engine::WindowedOptions window;
      window.seconds = 4.0;
      window.hidden = true;
      ASSERT_EQ(engine::RunWindowed(game, window), 0) << c.driver;
      game.Shutdown();
    }
    // The variable belongs to the whole process, so it is cleared before the next case or test
    // opens a device.
    unsetenv("SDL_DISKAUDIOFILE");

    std::vector<std::string> warnings;
    for (const auto& line : lines) {
      EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
      if (line.level == engine::LogLevel::Warning) warnings.push_back(line.text);
    }
    ASSERT_EQ(warnings.size(), 1u) << c.driver;
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    std::vector<std::string> states;
    size_t shots = 0, shotSounds = 0;
    for (const auto& r : trace) {
      if (r["type"] == "state") states.push_back(r["value"]);
      if (r["type"] == "shot") ++shots;
      if (r["type"] == "sound" && r["name"] == "shot") ++shotSounds;
    }
    EXPECT_EQ(states, (std::vector<std::string>{"START", "PLAY"})) << c.driver;
    EXPECT_GT(shots, 0u) << "the gun fired";
    EXPECT_EQ(shotSounds, shots) << "every sound is still traced, heard by nobody";
  }
}

}  // namespace
}  // namespace evac
