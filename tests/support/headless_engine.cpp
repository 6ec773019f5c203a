/*
 * Wraps an engine for tests, forcing headless mode whatever the options say, and creates its
 * systems before the Main scene.
 */
#include "tests/support/headless_engine.h"

#include <unistd.h>

#include <atomic>
#include <random>

#include "engine/boot/systems.h"

namespace evac::test {

HeadlessEngine::HeadlessEngine(engine::EngineOptions options) {
  options.headless = true;
  engine_ = std::make_unique<engine::Engine>(options);
  engine::CreateSystems(*engine_);
  engine_->CreateScene("Main", 0);
}

void HeadlessEngine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

void HeadlessEngine::RunMs(double ms) { engine_->RunFor(ms / 1000.0); }

engine::SceneObject& HeadlessEngine::Create(const std::string& name, engine::Transform* parent) {
  return engine::CreateObject(*engine_, name, parent);
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test processes running at once, the counter separates folders within
  // one. A leftover under a reused id is cleared first.
  path_ = std::filesystem::temp_directory_path() /
          ("evac-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace evac::test
