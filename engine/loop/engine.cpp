#include "engine/loop/engine.h"

#include <algorithm>
#include <cxxabi.h>
#include <stdexcept>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

std::string TypeName(const Component& component) {
  int status = 0;
  const char* mangled = typeid(component).name();
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  return name;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), random_(options_.seed) {
  if (g_current) throw std::logic_error("only one engine may run at a time");
  g_current = this;
  if (options_.headless) {
    clock_ = std::make_unique<SimulatedClock>();
  } else {
    clock_ = std::make_unique<WallClock>();
  }
  const auto prefsFile = options_.dataDir.empty() ? std::filesystem::path()
                                                  : options_.dataDir / "prefs.json";
  prefs_ = std::make_unique<Prefs>(log_, trace_, prefsFile);
  scheduler_ = std::make_unique<Scheduler>(log_, time_);
  assets_ = std::make_unique<Scene>(*this, "Assets", -1, true);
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

// ---- scenes -----------------------------------------------------------------

Scene& Engine::CreateScene(std::string name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex, false));
  if (!activeScene_) activeScene_ = scenes_.back().get();
  return *scenes_.back();
}

void Engine::UnloadScene(Scene& scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes_.end()) return;
  // Root by root as they stand, so that one a destroy hook makes in this scene goes too.
  for (;;) {
    auto next = std::find_if(scene.roots_.begin(), scene.roots_.end(), [](const auto& r) { return !r->IsGoingAway(); });
    if (next == scene.roots_.end()) break;
    DestroyObject(**next);
  }
  deadScenes_.push_back(std::move(*it));
  scenes_.erase(it);
  if (activeScene_ == &scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> loaded;
  for (auto& s : scenes_) loaded.push_back(s.get());
  return loaded;
}

Scene* Engine::FindScene(std::string_view name) const {
  for (auto& s : scenes_) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

Scene& Engine::ActiveScene() {
  if (!activeScene_) CreateScene("Main", 0);
  return *activeScene_;
}

// ---- frames -----------------------------------------------------------------

void Engine::RunFrame() {
  AdvanceClock();
  StepSystems(Phase::Input);          // poll input
  StepSystems(Phase::SceneLoading);   // finish requested scene loads and unloads
  StepSystems(Phase::Physics);        // fixed steps on scaled time, then contact callbacks
  StepSystems(Phase::Navigation);     // crowd agents on scaled time
  StartNewComponents();
  CallFrameHooks(false);
  auto onTickError = [this](const std::exception& e, uint64_t unreported) {
    std::string line = std::string("a tick subscriber failed: ") + e.what();
    if (unreported > 0) line += " (and " + std::to_string(unreported) + " times since the last report)";
    log_.Error(std::move(line));
  };
  frameTicks_.Fire(time_.frameCount, onTickError);
  scheduler_->RunDue();               // routines whose wait is over
  CallFrameHooks(true);
  lateTicks_.Fire(time_.frameCount, onTickError);
  StepSystems(Phase::Animation);      // animators and particles
  StepSystems(Phase::Cameras);        // virtual cameras place the main camera
  StepSystems(Phase::Render);         // windowed only
  FreeDestroyed();
}

void Engine::RunFor(double seconds) {
  const double end = time_.realtime + seconds;
  while (!quitRequested_ && time_.realtime + 1e-9 < end) RunFrame();
}

void Engine::AdvanceClock() {
  const double now = clock_->Advance();
  const double real = std::max(0.0, now - time_.realtime);
  time_.realtime = now;
  // Whether the frame is paused is settled here, at its start, for the whole frame.
  time_.paused = pause_.Paused();
  if (time_.paused) pausedSeconds_ += real;
  time_.unpausedRealtime = now - pausedSeconds_;
  time_.unscaledDeltaTime = time_.paused ? 0.0f : static_cast<float>(real);
  time_.deltaTime = std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
}

void Engine::StepSystems(Phase phase) {
  // Index loop: a system may create another one while stepping.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->Step(phase);
}

void Engine::StartNewComponents() {
  std::vector<Component*> starting;
  starting.swap(pendingStart_);
  for (Component* c : starting) {
    if (c->IsDestroyed()) continue;
    if (!c->created_ || !c->IsActiveAndEnabled()) {
      pendingStart_.push_back(c);  // starts when it first becomes active
      continue;
    }
    c->started_ = true;
    Guarded(*c, "OnStart", [&] { c->OnStart(); });
  }
}

void Engine::CallFrameHooks(bool late) {
  const size_t count = components_.size();
  const uint8_t hook = late ? Component::kOnLateFrameHook : Component::kOnFrameHook;
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!(c->frameHooks_ & hook)) continue;  // it has none
    if (c->IsDestroyed() || !c->started_ || !c->IsActiveAndEnabled()) continue;
    if (late) {
      Guarded(*c, "OnLateFrame", [&] { c->OnLateFrame(); });
    } else {
      Guarded(*c, "OnFrame", [&] { c->OnFrame(); });
    }
  }
}

void Engine::FreeDestroyed() {
  if (deadObjects_.empty() && deadComponents_.empty() && deadScenes_.empty()) return;
  auto dead = [](Component* c) { return c->IsDestroyed(); };
  std::erase_if(components_, dead);
  std::erase_if(pendingStart_, dead);
  std::erase_if(deferredCreate_, dead);
  deadComponents_.clear();
  deadObjects_.clear();
  deadScenes_.clear();
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  auto handlers = std::move(quitHandlers_);
  for (auto& handler : handlers) {
    try {
      handler();
    } catch (const std::exception& e) {
      log_.Error(std::string("a quit handler failed: ") + e.what());
    }
  }
  while (!scenes_.empty()) UnloadScene(*scenes_.front());
  FreeDestroyed();
  scheduler_->DestroyAll();
  FreeDestroyed();
  while (!systems_.empty()) systems_.pop_back();
  assets_.reset();
}

// ---- components ---------------------------------------------------------------

void Engine::ReportHookError(Component& component, const char* hook, const std::string& what) {
  log_.Error(TypeName(component) + "." + hook + " failed: " + what);
}

Engine::CreationBatch::CreationBatch(Engine& engine) : engine_(engine) { ++engine_.creationDepth_; }

Engine::CreationBatch::~CreationBatch() {
  if (--engine_.creationDepth_ == 0) engine_.CreateDeferred();
}

void Engine::RegisterComponent(Component& component) {
  component.live_ = true;
  components_.push_back(&component);
  pendingStart_.push_back(&component);
  if (creationDepth_ > 0) {
    deferredCreate_.push_back(&component);
  } else {
    Activate(component);
  }
}

void Engine::CreateDeferred() {
  // OnCreate may build further templates; those join the list and are created in turn.
  for (size_t i = 0; i < deferredCreate_.size(); ++i) {
    Component* c = deferredCreate_[i];
    if (!c->IsDestroyed()) Activate(*c);
  }
  deferredCreate_.clear();
}

void Engine::Activate(Component& c) {
  if (c.created_) return;
  c.created_ = true;
  Guarded(c, "OnCreate", [&] { c.OnCreate(); });
  if (!c.IsDestroyed() && c.IsActiveAndEnabled()) Guarded(c, "OnEnabled", [&] { c.OnEnabled(); });
}

void Engine::DestroyComponent(Component& c) {
  if (c.IsDestroyed() || c.destroying_) return;
  if (c.owner_->destroying_) return;  // the owner's teardown is telling every component already
  c.destroying_ = true;
  if (c.live_ && c.created_) {
    if (c.IsActiveAndEnabled()) Guarded(c, "OnDisabled", [&] { c.OnDisabled(); });
    Guarded(c, "OnDestroyed", [&] { c.OnDestroyed(); });
  }
  c.MarkDestroyedNow();
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    deadComponents_.push_back(std::move(*it));
    list.erase(it);
  }
}

void Engine::DestroyObject(SceneObject& root) {
  if (root.IsDestroyed() || root.destroying_) return;
  std::vector<SceneObject*> subtree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->destroying_ || o->IsDestroyed()) continue;
    subtree.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  // Which components were running, before anything changes.
  std::vector<std::pair<Component*, bool>> components;
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      const bool hooked = c->live_ && c->created_ && !c->destroying_;
      components.emplace_back(c.get(), hooked && c->IsActiveAndEnabled());
    }
  }
  for (SceneObject* o : subtree) o->destroying_ = true;
  for (auto& [component, wasRunning] : components) {
    Component* c = component;
    if (wasRunning) Guarded(*c, "OnDisabled", [c] { c->OnDisabled(); });
  }
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->destroying_) continue;
      c->destroying_ = true;
      if (c->live_ && c->created_) Guarded(*c, "OnDestroyed", [&] { c->OnDestroyed(); });
    }
    auto listeners = std::move(o->destroyListeners_);
    for (auto& listener : listeners) {
      try {
        listener();
      } catch (const std::exception& e) {
        log_.Error("a destroy listener of " + o->Name() + " failed: " + e.what());
      }
    }
  }
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) c->MarkDestroyedNow();
    o->MarkDestroyedNow();
  }
  root.ClearActiveInHierarchy();
  // Out of the hierarchy now, so child counts are right at once; freed at the end of the frame.
  // Searched from the back: undoing a build, or checking a scene, takes the newest first, and
  // each removal is then quick however many roots the scene has.
  auto& siblings = root.parent_ ? root.parent_->children_ : root.scene_->roots_;
  auto it = std::find_if(siblings.rbegin(), siblings.rend(),
                         [&](const auto& p) { return p.get() == &root; });
  if (it != siblings.rend()) {
    deadObjects_.push_back(std::move(*it));
    siblings.erase(std::next(it).base());
  }
  root.parent_ = nullptr;
}

}  // namespace engine
