#include "main/run.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "autoplay/auto_player.h"
#include "engine/boot/systems.h"
#include "engine/content/content_error.h"
#include "engine/input/input_script.h"
#include "engine/loop/engine.h"
#include "engine/platform/sdl/offscreen_capture.h"
#include "engine/platform/sdl/run_windowed.h"
#include "engine/services/json_reader.h"
#include "engine/ui/scripted_input.h"
#include "main/game_boot.h"

namespace evac {

namespace {

// Writes trace records as JSON lines to a file or standard output.
class TraceFile {
 public:
  explicit TraceFile(const std::string& target) {
    if (target.empty()) return;
    if (target == "-") {
      out_ = &std::cout;
    } else {
      file_.open(target, std::ios::trunc);
      if (file_) out_ = &file_;
    }
  }
  bool Failed(const std::string& target) const { return !target.empty() && !out_; }
  void Write(const nlohmann::ordered_json& record) {
    if (out_) *out_ << engine::WriteJson(record) << '\n';
  }
  void Flush() {
    if (out_) out_->flush();
  }

 private:
  std::ofstream file_;
  std::ostream* out_ = nullptr;
};

// Runs the frames: until --seconds of game time have passed, or until a quit.
void RunFrames(engine::Engine& engine, const Options& options) {
  if (options.seconds) {
    engine.RunFor(*options.seconds);
  } else {
    while (!engine.QuitRequested()) engine.RunFrame();
  }
}

// The one place that picks how frames are shown. Headless: the simulated clock, nothing drawn
// but the last frame when a screenshot is asked for. Windowed: the window with drawing and its
// mouse and touch input. Returns the exit code.
int Present(engine::Engine& engine, const Options& options) {
  if (options.headless) {
    RunFrames(engine, options);
    return options.screenshot.empty() ? 0 : engine::CaptureFrame(engine, options.screenshot);
  }
  engine::WindowedOptions window;
  window.width = options.width;
  window.height = options.height;
  window.seconds = options.seconds;
  window.screenshot = options.screenshot;
  return engine::RunWindowed(engine, window);
}

}  // namespace

int Run(const Options& options) {
  TraceFile trace(options.trace);
  if (trace.Failed(options.trace)) {
    std::cerr << "evac: cannot write the trace to " << options.trace << "\n";
    return 1;
  }

  engine::EngineOptions engineOptions;
  engineOptions.headless = options.headless;
  engineOptions.seed = options.seed;
  engineOptions.dataDir = options.dataDir;
  engineOptions.width = options.width;
  engineOptions.height = options.height;

  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  std::ofstream logFile(options.dataDir / "evac.log", std::ios::trunc);

  int exitCode = 0;
  {
    engine::Engine engine(engineOptions);
    engine::CreateSystems(engine);
    engine.GetTrace().AddSink([&](const nlohmann::ordered_json& record) { trace.Write(record); });
    engine.GetTrace().Record("start", {{"seed", options.seed},
                                       {"headless", options.headless},
                                       {"size", {options.width, options.height}}});
    // Lines written while the engine started come first, after the start record.
    engine.GetLog().AddSink([&](const engine::LogLine& line) {
      engine.GetTrace().Record("log",
                               {{"level", engine::LogLevelName(line.level)}, {"text", line.text}});
      if (logFile) logFile << engine::LogLevelName(line.level) << ": " << line.text << '\n';
      if (line.level != engine::LogLevel::Info) std::cerr << "evac: " << line.text << '\n';
    });

    try {
      BootGame(engine, options.contentDir);
      RequireEntryPoint(engine);
      if (!options.script.empty())
        engine::PlayInputScript(engine, engine::LoadInputScript(options.script));
    } catch (const engine::ContentError& e) {
      std::cerr << "evac: " << e.what() << "\n";
      return 1;
    } catch (const engine::InputScriptError& e) {
      std::cerr << "evac: " << e.what() << "\n";
      return 2;
    }
    if (options.autoplay) AddAutoPlayer(engine);
    exitCode = Present(engine, options);
    engine.Shutdown();
    engine.GetTrace().Record("quit");
  }
  trace.Flush();
  return exitCode;
}

}  // namespace evac
