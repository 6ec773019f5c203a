#pragma once
// A headless engine for a test: simulated clock (1/60 s a frame), in-memory settings unless a
// data folder is given, and helpers to run frames.

#include <filesystem>
#include <memory>

#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace evac::test {

class HeadlessEngine {
 public:
  explicit HeadlessEngine(engine::EngineOptions options = {});
  engine::Engine& operator*() { return *engine_; }
  engine::Engine* operator->() { return engine_.get(); }
  engine::Engine& Get() { return *engine_; }

  void RunFrames(int frames);
  // Runs frames until `ms` more real milliseconds have passed on the simulated clock.
  void RunMs(double ms);
  engine::SceneObject& Create(const std::string& name, engine::Transform* parent = nullptr);

 private:
  std::unique_ptr<engine::Engine> engine_;
};

// A fresh, empty folder under the system's temporary directory, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace evac::test
