// Frames of the real game, headless, on stress levels made from the largest shipped level (see
// stress_level.h) with 200, 500 and 1000 runners: play starts with a tap and goes on, with no
// shooting, until the level is lost or won (at most 90 s of play). Beside each count stands the
// runner-frame benchmark's bare-library frame for the same number of runners (bare DetourCrowd
// and bare Bullet on the benchmark street).
//
// Each count runs in a child process of its own, so that its peak memory is its own, three times
// over; the figures printed are each the median of the three runs.
//
// Usage: evac_bench_game_frame_bench [runners...]   (default 200 500 1000)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/bare_bullet.h"
#include "bench/bare_crowd.h"
#include "bench/frame_stats.h"
#include "bench/nav_course.h"
#include "bench/stress_level.h"
#include "engine/boot/systems.h"
#include "engine/input/input_script.h"
#include "engine/loop/engine.h"
#include "engine/nav/detour/recast_bake.h"
#include "engine/ui/scripted_input.h"
#include "main/game_boot.h"

namespace {

namespace fs = std::filesystem;
using evac::bench::Clock;
using evac::bench::CpuMs;
using evac::bench::Ms;

const fs::path kContent = fs::path(EVAC_SOURCE_DIR) / "content";
constexpr int kMaxPlayFrames = 90 * 60;
constexpr int kBareWarmupFrames = 60;
constexpr int kBareFrames = 600;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRuns = 3;  // each figure is the median of this many runs

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Result {
  int frames = 0;
  double mean = 0, p50 = 0, p95 = 0, max = 0, worstSecond = 0;
  double cpuMean = 0;  // processor time
  double peakMb = 0;
  int catches = 0, rescues = 0, errors = 0;
  std::string end;
  int endFrame = 0;
  double bareMs = 0, bareCpuMs = 0;
};

void Summarise(const std::vector<double>& ms, Result& r) {
  const evac::bench::FrameSummary summary = evac::bench::Summarise(ms);
  r.frames = static_cast<int>(ms.size());
  r.mean = summary.mean;
  r.p50 = summary.p50;
  r.p95 = summary.p95;
  r.max = summary.max;
  // The slowest second of play: where the crowd is most bunched.
  for (size_t i = 0; i + 60 <= ms.size(); i += 30) {
    double second = 0;
    for (size_t k = i; k < i + 60; ++k) second += ms[k];
    r.worstSecond = std::max(r.worstSecond, second / 60.0);
  }
}

// The game on the stress level of `runners`, from the tap that starts play to its end.
Result PlayGame(int runners) {
  const fs::path root = fs::temp_directory_path() / ("evac-game-frame-" + std::to_string(getpid()));
  const fs::path content = root / "content";
  const fs::path data = root / "data";
  evac::bench::WriteStressContent(kContent, content, runners);
  fs::create_directories(data);
  const nlohmann::json saved = {{"level", 0},        {"levelCounter", 0}, {"coins", 0},
                                {"forwardLevel", 0}, {"upwardLevel", 0},  {"coinsLevel", 0}};
  std::ofstream(data / "prefs.json") << nlohmann::json{{"saved", saved.dump()}}.dump();

  Result result;
  std::string state;
  {
    engine::EngineOptions options;
    options.dataDir = data;
    engine::Engine engine(options);
    engine::CreateSystems(engine);
    engine.GetTrace().AddSink([&](const nlohmann::ordered_json& record) {
      const std::string& type = record["type"].get_ref<const std::string&>();
      if (type == "state") {
        state = record["value"].get<std::string>();
        if (state != "PLAY" && state != "START") {
          result.end = state;
          result.endFrame = record["frame"].get<int>();
        }
      } else if (type == "catch") {
        ++result.catches;
      } else if (type == "rescue") {
        ++result.rescues;
      }
    });
    evac::BootGame(engine, content);
    engine::PlayInputScript(engine, engine::ParseInputScript("500 tap 270 480\n", "bench"));
    for (int i = 0; i < 120 && state != "PLAY"; ++i) engine.RunFrame();

    std::vector<double> frames;
    frames.reserve(kMaxPlayFrames);
    const double cpuStart = CpuMs();
    while (state == "PLAY" && static_cast<int>(frames.size()) < kMaxPlayFrames) {
      const auto t0 = Clock::now();
      engine.RunFrame();
      frames.push_back(Ms(Clock::now() - t0));
    }
    result.cpuMean = (CpuMs() - cpuStart) / static_cast<double>(std::max<size_t>(frames.size(), 1));
    Summarise(frames, result);
    result.peakMb = PeakMegabytes();
    result.errors = static_cast<int>(engine.GetLog().Count(engine::LogLevel::Error));
    for (const engine::LogLine& line : engine.GetLog().Lines()) {
      if (line.level == engine::LogLevel::Error) {
        std::cerr << runners << " runners, first error: " << line.text << "\n";
        break;
      }
    }
    if (result.end.empty()) result.end = state;
    engine.Shutdown();
  }
  fs::remove_all(root);
  return result;
}

// The runner-frame benchmark's bare-library frame (BM_RunnerFrameBare) for `runners`: wall
// and processor milliseconds.
Result BareFrame(int runners) {
  const std::vector<evac::bench::CrowdMember> layout = evac::bench::CrowdLayout(runners);
  auto baked =
      engine::navimpl::BakeNavMesh(evac::bench::CourseGeometry(), engine::NavBakeSettings{});
  if (!baked.mesh) throw std::runtime_error(baked.error);
  evac::bench::BareCrowd crowd(baked.mesh->Mesh(), layout);
  evac::bench::BareBullet physics(layout.size());
  auto frame = [&] {
    physics.Step(kFrame);
    crowd.Update(kFrame);
    for (size_t i = 0; i < crowd.Count(); ++i) physics.Place(i, crowd.Agent(i).npos);
  };
  for (int i = 0; i < kBareWarmupFrames; ++i) frame();
  const auto t0 = Clock::now();
  const double cpu0 = CpuMs();
  for (int i = 0; i < kBareFrames; ++i) frame();
  Result r;
  r.bareCpuMs = (CpuMs() - cpu0) / kBareFrames;
  r.bareMs = Ms(Clock::now() - t0) / kBareFrames;
  return r;
}

// Runs `work` in a child process and returns what it wrote back.
template <class Work>
bool InChild(Work work, Result& result) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(channel[0]);
    int status = 0;
    try {
      const Result r = work();
      const std::string text =
          nlohmann::json{{"frames", r.frames},     {"mean", r.mean},     {"p50", r.p50},
                         {"p95", r.p95},           {"max", r.max},       {"worst", r.worstSecond},
                         {"cpu", r.cpuMean},       {"peak", r.peakMb},   {"catches", r.catches},
                         {"rescues", r.rescues},   {"errors", r.errors}, {"end", r.end},
                         {"endFrame", r.endFrame}, {"bare", r.bareMs},   {"bareCpu", r.bareCpuMs}}
              .dump();
      if (write(channel[1], text.data(), text.size()) < 0) status = 1;
    } catch (const std::exception& e) {
      std::cerr << "game frame benchmark: " << e.what() << "\n";
      status = 1;
    }
    close(channel[1]);
    std::fflush(nullptr);
    _exit(status);
  }
  close(channel[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return false;
  const nlohmann::json j = nlohmann::json::parse(text);
  result.frames = j["frames"];
  result.mean = j["mean"];
  result.p50 = j["p50"];
  result.p95 = j["p95"];
  result.max = j["max"];
  result.worstSecond = j["worst"];
  result.cpuMean = j["cpu"];
  result.peakMb = j["peak"];
  result.catches = j["catches"];
  result.rescues = j["rescues"];
  result.errors = j["errors"];
  result.end = j["end"];
  result.endFrame = j["endFrame"];
  result.bareMs = j["bare"];
  result.bareCpuMs = j["bareCpu"];
  return true;
}

// Each statistic's median over the runs, and the highest peak memory: the machine's noise moves
// single runs (the slow frames most), while the frames played are the same in every run.
Result MedianOf(const std::vector<Result>& runs) {
  auto median = [&runs](double Result::*field) {
    std::vector<double> values;
    for (const Result& r : runs) values.push_back(r.*field);
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  Result m = runs.front();
  for (double Result::*field :
       {&Result::mean, &Result::p50, &Result::p95, &Result::max, &Result::worstSecond,
        &Result::cpuMean, &Result::bareMs, &Result::bareCpuMs}) {
    m.*field = median(field);
  }
  for (const Result& r : runs) m.peakMb = std::max(m.peakMb, r.peakMb);
  return m;
}

// Whether every run played the same game: the same frames, catches, rescues and end.
bool SamePlay(const std::vector<Result>& runs) {
  return std::all_of(runs.begin(), runs.end(), [&](const Result& r) {
    const Result& f = runs.front();
    return r.frames == f.frames && r.catches == f.catches && r.rescues == f.rescues &&
           r.end == f.end && r.endFrame == f.endFrame && r.errors == f.errors;
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::max(1, std::atoi(argv[i])));
  if (counts.empty()) counts = {200, 500, 1000};

  const evac::bench::ShippedLevel shipped = evac::bench::StressBaseLevel(kContent);
  std::printf("game frames, headless, on %s (%zu runners) grown to each count; no shooting\n",
              shipped.file.stem().string().c_str(), shipped.runners);
  std::printf("%7s %7s %8s %8s %8s %8s %8s %8s %8s %8s %9s %8s %8s  %s\n", "runners", "frames",
              "mean", "p50", "p95", "max", "worst 1s", "cpu", "peak MB", "bare", "bare cpu",
              "mean/bare", "catches", "rescues  end");
  bool ok = true;
  for (int runners : counts) {
    std::vector<Result> games(kRuns), bares(kRuns);
    bool ran = true;
    for (int run = 0; run < kRuns && ran; ++run) {
      ran = InChild([runners] { return PlayGame(runners); }, games[run]) &&
            InChild([runners] { return BareFrame(runners); }, bares[run]);
    }
    if (!ran) {
      std::fprintf(stderr, "game frame benchmark: the run of %d runners failed\n", runners);
      ok = false;
      continue;
    }
    const Result game = MedianOf(games);
    const Result bare = MedianOf(bares);
    if (!SamePlay(games)) {
      std::fprintf(stderr, "game frame benchmark: the %d plays of %d runners differ\n", kRuns,
                   runners);
      ok = false;
    }
    std::printf(
        "%7d %7d %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.1f %8.3f %8.3f %9.2f %8d %8d  %s at frame "
        "%d%s\n",
        runners, game.frames, game.mean, game.p50, game.p95, game.max, game.worstSecond,
        game.cpuMean, game.peakMb, bare.bareMs, bare.bareCpuMs,
        bare.bareMs > 0 ? game.mean / bare.bareMs : 0.0, game.catches, game.rescues,
        game.end.c_str(), game.endFrame,
        game.errors ? (", " + std::to_string(game.errors) + " errors logged").c_str() : "");
    std::fflush(stdout);
    // Figures from a level that logs errors or never ends measure something other than play.
    if (game.errors > 0 || game.end == "PLAY") {
      std::fprintf(stderr, "game frame benchmark: the level of %d runners did not play out\n",
                   runners);
      ok = false;
    }
  }
  std::printf(
      "(medians of %d runs; ms per frame, wall clock; worst 1s: the slowest second of play; "
      "cpu: the frame's processor time, which a busy machine does not stretch; peak MB: the "
      "run's peak resident memory; bare: the runner-frame benchmark's bare libraries)\n",
      kRuns);
  return ok ? 0 : 1;
}
