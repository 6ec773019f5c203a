#pragma once
// The engine: owns time, the scenes, the routines, the services and the systems of the other
// modules, and runs the frame. One engine runs at a time; Engine::Current() reaches it from code
// that has no scene object of its own (the game's entities and presenters).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/async/scheduler.h"
#include "engine/loop/ticks.h"
#include "engine/scene/scene_tree.h"
#include "engine/services/log.h"
#include "engine/services/prefs.h"
#include "engine/services/random.h"
#include "engine/services/trace.h"
#include "engine/time/background_pause.h"
#include "engine/time/time.h"

namespace engine {

class Component;
class Scene;

// The phases in which module systems step, in frame order.
enum class Phase { Input, SceneLoading, Physics, Navigation, Animation, Cameras, Render };

// A module's per-engine state (physics world, navigation, input...). Created at boot, stepped in
// every phase in the order of creation; a system ignores the phases it has no work in.
class System {
 public:
  virtual ~System() = default;
  virtual void Step(Phase) {}
};

struct EngineOptions {
  bool headless = true;           // simulated clock, 1/60 s a frame
  uint32_t seed = 1;              // shared random source
  std::filesystem::path dataDir;  // empty: stored settings live in memory only
  int width = 540;                // canvas size in pixels
  int height = 960;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  const EngineOptions& Options() const { return options_; }
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Scheduler& GetScheduler() { return *scheduler_; }
  Log& GetLog() { return log_; }
  Trace& GetTrace() { return trace_; }
  Random& GetRandom() { return random_; }
  Prefs& GetPrefs() { return *prefs_; }
  TickList& FrameTicks() { return frameTicks_; }
  TickList& LateFrameTicks() { return lateTicks_; }
  // The window in the background, and whether that pauses the game now.
  BackgroundPause& GetBackgroundPause() { return pause_; }
  bool Paused() const { return pause_.Paused(); }

  // Replaces the clock (tests drive time in their own steps).
  void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // Canvas size in pixels; the window updates it when resized.
  void SetCanvasSize(int width, int height) {
    options_.width = width;
    options_.height = height;
  }

  // ---- systems of other modules
  // Creates a module's system. CreateSystems (engine/boot/systems.h) makes every one at boot,
  // in the order they step; they are torn down in the reverse order.
  template <class T>
  T& AddSystem() {
    if (FindSystem<T>()) throw std::logic_error(SystemName(typeid(T)) + " exists already");
    auto system = std::make_unique<T>(*this);
    T& ref = *system;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
    return ref;
  }
  // The system, or null: not created, or torn down already (a component freed at shut-down).
  template <class T>
  T* FindSystem() const {
    for (auto& [type, system] : systems_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    }
    return nullptr;
  }
  // The system; throws std::logic_error naming it if it was not created at boot.
  template <class T>
  T& GetSystem() const {
    if (T* found = FindSystem<T>()) return *found;
    throw std::logic_error(SystemName(typeid(T)) + " was not created: call CreateSystems at boot");
  }

  // ---- scenes: the tree holds them and the lifecycle of their objects
  SceneTree& GetSceneTree() { return tree_; }
  Scene& CreateScene(std::string name, int buildIndex = -1) {
    return tree_.CreateScene(std::move(name), buildIndex);
  }
  void UnloadScene(Scene& scene) { tree_.UnloadScene(scene); }
  std::vector<Scene*> LoadedScenes() const { return tree_.LoadedScenes(); }
  Scene* FindScene(std::string_view name) const { return tree_.FindScene(name); }
  Scene& ActiveScene() { return tree_.ActiveScene(); }
  void SetActiveScene(Scene& scene) { tree_.SetActiveScene(scene); }
  Scene& Assets() { return tree_.Assets(); }

  // ---- frames
  void RunFrame();
  // Runs frames until `seconds` of real time have passed or a quit was requested.
  void RunFor(double seconds);
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void AddQuitHandler(std::function<void()> handler) {
    quitHandlers_.push_back(std::move(handler));
  }
  // Quit handlers, then every object destroyed, routines freed, systems dropped. Idempotent.
  void Shutdown();

  // Runs a component hook; an exception is logged as the failure of that one call.
  template <class F>
  void Guarded(Component& component, const char* hook, F&& call) {
    tree_.Guarded(component, hook, std::forward<F>(call));
  }

 private:
  void AdvanceClock();
  void StepSystems(Phase phase);
  static std::string SystemName(const std::type_info& type);

  EngineOptions options_;
  Time time_;
  std::unique_ptr<Clock> clock_;
  Log log_;
  Trace trace_{time_};
  BackgroundPause pause_{log_, trace_};
  double pausedSeconds_ = 0.0;  // real time spent in paused frames
  Random random_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Scheduler> scheduler_;
  TickList frameTicks_;
  TickList lateTicks_;
  int targetFrameRate_ = 60;

  SceneTree tree_{*this, log_};
  std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;

  std::vector<std::function<void()>> quitHandlers_;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace engine
