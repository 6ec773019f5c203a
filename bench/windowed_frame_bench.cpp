// Frames of the windowed game on the largest shipped level (the one with the most runners), and
// on its stress copy with 1000 runners (stress_level.h), drawn into a hidden window (SDL's
// offscreen driver works), split into simulation and drawing. The simulation steps the
// simulated clock, so every run plays the same frames; drawing has no vsync and no frame cap,
// so the numbers are what the machine can do.
//
// Usage: evac_bench_windowed_frame_bench [frames [runners]]
//   default: 1200 frames (twenty seconds of play) of the shipped level, then of 1000 runners;
//   runners 0 is the shipped level alone.
// SDL_VIDEODRIVER picks the video driver; it defaults to offscreen here.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/frame_stats.h"
#include "bench/shipped_levels.h"
#include "bench/stress_level.h"
#include "engine/boot/systems.h"
#include "engine/input/input_script.h"
#include "engine/loop/engine.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/scripted_input.h"
#include "main/game_boot.h"

namespace {

using evac::bench::Clock;
using evac::bench::CpuMs;
using evac::bench::FrameSummary;
using evac::bench::Ms;
using evac::bench::Summarise;

// Plays `frames` frames of the saved level `level` of `content` in a hidden window.
int RunLevel(const std::filesystem::path& content, int level, const std::string& levelName,
             int frames) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "evac-windowed-bench";
  evac::bench::PrepareDataDir(data, level);

  engine::EngineOptions options;
  options.dataDir = data;
  engine::Engine engine(options);
  engine::CreateSystems(engine);
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::GlRenderer> renderer;
  try {
    engine::WindowOptions windowOptions;
    windowOptions.hidden = true;
    windowOptions.vsync = false;
    window = std::make_unique<engine::SdlWindow>(windowOptions);
    renderer = std::make_unique<engine::GlRenderer>(engine, window->Api());
    evac::BootGame(engine, content);
  } catch (const std::exception& e) {
    std::cerr << "windowed frame benchmark: " << e.what() << "\n";
    return 1;
  }
  int width = 0, height = 0;
  window->DrawableSize(width, height);
  engine.SetCanvasSize(width, height);
  // Play starts half a second in, with a tap at the screen's centre.
  const std::string script =
      "500 tap " + std::to_string(width / 2) + " " + std::to_string(height / 2) + "\n";
  engine::PlayInputScript(engine, engine::ParseInputScript(script, "bench"));

  std::vector<double> simulation, drawing, submit, present;
  size_t drawCalls = 0;
  const auto started = Clock::now();
  const double cpuStarted = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  double submitCpu = 0;  // this thread's, in Render
  for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
    const auto t0 = Clock::now();
    engine.RunFrame();
    const auto t1 = Clock::now();
    const double c1 = CpuMs();
    renderer->Render(engine.Options().width, engine.Options().height);
    submitCpu += CpuMs() - c1;
    const auto t2 = Clock::now();
    renderer->Present(width, height);
    window->Swap();
    const auto t3 = Clock::now();
    simulation.push_back(Ms(t1 - t0));
    drawing.push_back(Ms(t3 - t1));
    submit.push_back(Ms(t2 - t1));
    present.push_back(Ms(t3 - t2));
    drawCalls += renderer->LastDrawCalls();
  }
  const double wall = Ms(Clock::now() - started);
  const double cpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStarted;
  engine.Shutdown();

  const FrameSummary sim = Summarise(simulation);
  const FrameSummary draw = Summarise(drawing);
  std::printf("windowed frames: %s, %zu frames at %dx%d, %s\n", levelName.c_str(),
              simulation.size(), width, height, window->Description().c_str());
  std::printf("%-12s %9s %9s %9s %9s\n", "ms/frame", "mean", "p50", "p95", "max");
  std::printf("%-12s %9.3f %9.3f %9.3f %9.3f\n", "simulation", sim.mean, sim.p50, sim.p95, sim.max);
  std::printf("%-12s %9.3f %9.3f %9.3f %9.3f\n", "drawing", draw.mean, draw.p50, draw.p95,
              draw.max);
  for (const auto& [name, times] :
       {std::pair{" submit", &submit}, std::pair{" present", &present}}) {
    const FrameSummary part = Summarise(*times);
    std::printf("%-12s %9.3f %9.3f %9.3f %9.3f\n", name, part.mean, part.p50, part.p95, part.max);
  }
  std::printf("submit: %.3f ms of the main thread's processor time a frame\n",
              submitCpu / static_cast<double>(simulation.size()));
  std::printf(
      "frame time %.3f ms (%.3f ms of processor time, every thread), %.1f frames per "
      "second, %.0f draw calls a frame\n",
      wall / static_cast<double>(simulation.size()), cpu / static_cast<double>(simulation.size()),
      1000.0 * static_cast<double>(simulation.size()) / wall,
      static_cast<double>(drawCalls) / static_cast<double>(std::max<size_t>(simulation.size(), 1)));
  std::filesystem::remove_all(data);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // No display needed: the offscreen driver, unless the caller picked another.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1200;
  const int runners = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1000;
  const evac::bench::ShippedLevel shipped = evac::bench::LargestShippedLevel(evac::bench::kContent);
  const std::string name = shipped.file.stem().string();
  if (argc <= 2 || runners == 0) {
    const int status =
        RunLevel(evac::bench::kContent, shipped.index,
                 name + " (" + std::to_string(shipped.runners) + " runners)", frames);
    if (status != 0 || runners == 0) return status;
  }
  const std::filesystem::path stress =
      std::filesystem::temp_directory_path() / "evac-windowed-bench-content";
  evac::bench::WriteStressContent(evac::bench::kContent, stress, runners);
  const std::string base = evac::bench::StressBaseLevel(evac::bench::kContent).file.stem().string();
  const int status =
      RunLevel(stress, 0, base + " grown to " + std::to_string(runners) + " runners", frames);
  std::filesystem::remove_all(stress);
  return status;
}
