// The cost of shooting: headless frames of the largest shipped level (the one with the most
// runners) played by the built-in player, firing all the while, against the same level's frames
// when play is started with a tap and nobody shoots. The frames measured are the same stretch of
// play in both: from one second in, for thirty seconds. Each way is played three times and the
// best mean counts, to keep the machine's noise out. Shooting must cost little: the frame with
// the player firing stays within 1.3 times the frame without shooting (the exit code is 1 when
// it does not).
//
// Usage: evac_bench_autoplay_frame_bench

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "bench/shipped_levels.h"
#include "engine/boot/systems.h"
#include "engine/input/input_script.h"
#include "engine/loop/engine.h"
#include "engine/ui/scripted_input.h"
#include "main/game_boot.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSkipFrames = 60;        // the start prompt and the tap
constexpr int kMeasuredFrames = 1800;  // thirty seconds of play
constexpr int kPlays = 3;
constexpr double kLimit = 1.3;

struct Play {
  double meanMs = 0;
  int shots = 0;
  int kills = 0;
};

Play PlayLevel(int level, bool autoplay) {
  // Of this process alone: runs side by side keep out of each other's way.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("evac-autoplay-bench-" + std::to_string(getpid()));
  evac::bench::PrepareDataDir(data, level);

  Play play;
  {
    engine::EngineOptions options;
    options.dataDir = data;
    engine::Engine engine(options);
    engine::CreateSystems(engine);
    engine.GetTrace().AddSink([&play](const nlohmann::ordered_json& record) {
      if (record["type"] == "shot") ++play.shots;
      if (record["type"] == "kill") ++play.kills;
    });
    evac::BootGame(engine, evac::bench::kContent);
    if (autoplay) {
      evac::AddAutoPlayer(engine);
    } else {
      engine::PlayInputScript(engine, engine::ParseInputScript("500 tap 270 480\n", "bench"));
    }
    for (int i = 0; i < kSkipFrames; ++i) engine.RunFrame();
    const auto started = Clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) engine.RunFrame();
    play.meanMs =
        std::chrono::duration<double, std::milli>(Clock::now() - started).count() / kMeasuredFrames;
    engine.Shutdown();
  }
  std::filesystem::remove_all(data);
  return play;
}

Play Best(int level, bool autoplay) {
  Play best{.meanMs = std::numeric_limits<double>::max()};
  for (int i = 0; i < kPlays; ++i) {
    const Play play = PlayLevel(level, autoplay);
    if (play.meanMs < best.meanMs) best = play;
  }
  return best;
}

}  // namespace

int main() {
  const evac::bench::ShippedLevel largest = evac::bench::LargestShippedLevel(evac::bench::kContent);
  const int level = largest.index;
  const std::string levelName =
      largest.file.stem().string() + " (" + std::to_string(largest.runners) + " runners)";
  const Play idle = Best(level, false);
  const Play firing = Best(level, true);
  const double ratio = firing.meanMs / idle.meanMs;
  std::printf("headless frames of %s, %d frames from %d in, best of %d plays\n", levelName.c_str(),
              kMeasuredFrames, kSkipFrames, kPlays);
  std::printf("%-34s %8.3f ms/frame  (%d shots, %d kills)\n", "without shooting", idle.meanMs,
              idle.shots, idle.kills);
  std::printf("%-34s %8.3f ms/frame  (%d shots, %d kills)\n", "the built-in player firing",
              firing.meanMs, firing.shots, firing.kills);
  std::printf("ratio %.2f (limit %.1f): %s\n", ratio, kLimit,
              ratio <= kLimit ? "within" : "OVER THE LIMIT");
  return ratio <= kLimit ? 0 : 1;
}
