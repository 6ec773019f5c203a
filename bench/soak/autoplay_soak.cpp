// The soak run: the built-in player plays level after level, headless, in one process, and the
// run reports the peak memory (resident set) after the first stretch of levels and at the end.
// A level that leaks shows as growth between the two; the run fails when the end's peak is more
// than 5% above the early one, when any error line is logged, or when a level stops ending.
//
// Usage: evac_soak [levels]   (default 200; the early figure is taken after level 20, or after
// the tenth of the levels when fewer are asked for)

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "autoplay/auto_player.h"
#include "engine/boot/systems.h"
#include "engine/loop/engine.h"
#include "main/game_boot.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(EVAC_SOURCE_DIR) / "content";
// No shipped level lasts this long: one that does is stuck.
constexpr double kLongestLevelSeconds = 600.0;
constexpr double kGrowthLimit = 1.05;

// Peak resident set size of this process so far, in kilobytes (Linux).
long PeakRssKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const int early = levels >= 200 ? 20 : std::max(1, levels / 10);
  // Of this process alone: runs side by side keep out of each other's way.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("evac-soak-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);

  int played = 0, wins = 0, errors = 0;
  long earlyPeak = -1, endPeak = -1;
  double levelStarted = 0;
  bool stuck = false;
  {
    engine::EngineOptions options;
    options.dataDir = data;
    engine::Engine engine(options);
    engine::CreateSystems(engine);
    engine.GetTrace().AddSink([&](const nlohmann::ordered_json& record) {
      if (record["type"] != "analytics" || record["name"] != "level_finish") return;
      const std::string result = record["params"]["result"];
      if (result != "win" && result != "lose") return;
      ++played;
      wins += result == "win" ? 1 : 0;
      levelStarted = engine.GetTime().realtime;
    });
    engine.GetLog().AddSink([&](const engine::LogLine& line) {
      if (line.level == engine::LogLevel::Info) return;
      ++errors;
      std::fprintf(stderr, "soak: %s line: %s\n", engine::LogLevelName(line.level),
                   line.text.c_str());
    });
    evac::BootGame(engine, kContent);
    evac::AddAutoPlayer(engine);
    while (played < levels) {
      const int before = played;
      engine.RunFrame();
      if (played == before) {
        if (engine.GetTime().realtime - levelStarted > kLongestLevelSeconds) {
          stuck = true;
          break;
        }
        continue;
      }
      if (played == early) earlyPeak = PeakRssKb();
      if (played % 20 == 0 || played == levels) {
        std::printf("level %3d: %3d won, peak memory %ld kB, %.0f s of play\n", played, wins,
                    PeakRssKb(), engine.GetTime().realtime);
        std::fflush(stdout);
      }
    }
    endPeak = PeakRssKb();
    engine.Shutdown();
  }
  std::filesystem::remove_all(data);

  const double growth =
      earlyPeak > 0 ? static_cast<double>(endPeak) / static_cast<double>(earlyPeak) : 0.0;
  std::printf(
      "%d levels played, %d won; peak memory after level %d: %ld kB, after level %d: %ld kB "
      "(%+.1f%%); %d error lines\n",
      played, wins, early, earlyPeak, played, endPeak, (growth - 1.0) * 100.0, errors);
  if (stuck)
    std::printf("soak: level %d did not end within %.0f s\n", played + 1, kLongestLevelSeconds);
  const bool ok = !stuck && errors == 0 && growth <= kGrowthLimit;
  std::printf("%s\n", ok ? "soak passed" : "SOAK FAILED");
  return ok ? 0 : 1;
}
