/*
 * Builds the engine's services, advances its clock and runs the frame as a fixed sequence of
 * phases, hooks, ticks and routines. Time is settled first, so everything in a frame works from
 * the same values, and destroyed objects are freed last. A global pointer to the one live engine
 * is set by the constructor and cleared by the destructor after shutdown, so code run during
 * shutdown can still reach the engine through it.
 */
#include "engine/loop/engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  // A constructor that throws never gets its destructor run, so the pointer to the engine already
  // running stays set.
  if (g_current) throw std::logic_error("only one engine may run at a time");
  g_current = this;
  if (options_.headless) {
    clock_ = std::make_unique<SimulatedClock>();
  } else {
    clock_ = std::make_unique<WallClock>();
  }
  const auto prefsFile =
      options_.dataDir.empty() ? std::filesystem::path() : options_.dataDir / "prefs.json";
  prefs_ = std::make_unique<Prefs>(log_, trace_, prefsFile);
  scheduler_ = std::make_unique<Scheduler>(log_, time_);
}

Engine::~Engine() {
  Shutdown();
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---- frames -----------------------------------------------------------------

void Engine::RunFrame() {
  AdvanceClock();
  StepSystems(Phase::Input);         // poll input
  StepSystems(Phase::SceneLoading);  // finish requested scene loads and unloads
  StepSystems(Phase::Physics);       // fixed steps on scaled time, then contact callbacks
  StepSystems(Phase::Navigation);    // crowd agents on scaled time
  tree_.StartNewComponents();
  tree_.CallFrameHooks();
  // Shared by both tick lists: a failing subscriber is logged along with how many failures went
  // unreported since the last message.
  auto onTickError = [this](const std::exception& e, uint64_t unreported) {
    std::string line = std::string("a tick subscriber failed: ") + e.what();
    if (unreported > 0)
      line += " (and " + std::to_string(unreported) + " times since the last report)";
    log_.Error(std::move(line));
  };
  frameTicks_.Fire(time_.frameCount, onTickError);
  scheduler_->RunDue();  // routines whose wait is over
  tree_.CallLateFrameHooks();
  lateTicks_.Fire(time_.frameCount, onTickError);
  StepSystems(Phase::Animation);  // animators and particles
  StepSystems(Phase::Cameras);    // virtual cameras place the main camera
  StepSystems(Phase::Render);     // windowed only
  tree_.FreeDestroyed();
}

void Engine::RunFor(double seconds) {
  // The tolerance absorbs rounding in summed frame times: at 1/60 s a frame, one second should
  // take 60 frames, not a 61st because the sum fell just short.
  const double end = time_.realtime + seconds;
  while (!quitRequested_ && time_.realtime + 1e-9 < end) RunFrame();
}

void Engine::AdvanceClock() {
  const double now = clock_->Advance();
  // Never negative, even if a replaced clock starts behind the old one. It must be computed before
  // realtime is overwritten.
  const double real = std::max(0.0, now - time_.realtime);
  time_.realtime = now;
  // Whether the frame is paused is settled here, at its start, for the whole frame.
  time_.paused = pause_.Paused();
  if (time_.paused) pausedSeconds_ += real;
  time_.unpausedRealtime = now - pausedSeconds_;
  // A paused frame passes no game time, though realtime runs on. After 10 s with 2 s paused,
  // unpausedRealtime is 8.
  time_.unscaledDeltaTime = time_.paused ? 0.0f : static_cast<float>(real);
  // The cap applies before the scale: a 0.5 s frame with a maximum of 0.1 and a scale of 2 gives
  // 0.2.
  time_.deltaTime = std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
}

void Engine::StepSystems(Phase phase) {
  // Systems must not be added from within Step, since growing the vector would invalidate this
  // loop.
  for (auto& [type, system] : systems_) system->Step(phase);
}

std::string Engine::SystemName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  // The demangled name is allocated with malloc and belongs to the caller; freeing null after a
  // failure is harmless.
  std::free(readable);
  return "the system " + name;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set before the handlers run, so a handler that calls Shutdown again returns at once.
  shutDown_ = true;
  // Moved out first, so a handler that registers another cannot disturb the loop; the new one is
  // not called.
  auto handlers = std::move(quitHandlers_);
  for (auto& handler : handlers) {
    try {
      handler();
    } catch (const std::exception& e) {
      log_.Error(std::string("a quit handler failed: ") + e.what());
    }
  }
  // Scenes and routines go while the systems still exist, so their cleanup can use them.
  tree_.UnloadAllScenes();
  tree_.FreeDestroyed();
  scheduler_->DestroyAll();
  tree_.FreeDestroyed();
  while (!systems_.empty()) systems_.pop_back();
  tree_.DropAssets();
}

}  // namespace engine
