#pragma once
// The social-network SDK layer. There is no network: initialisation completes on the next frame
// (or fails, when a test asks it to), and every call is recorded in the trace as "social".
//
// The shared service is the engine's: engine.GetSystem<SocialSdk>().

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/loop/engine.h"

namespace engine {

class SocialSdk : public System {
 public:
  using Completion = std::function<void()>;
  // Called with false when the SDK covers the game with its own screen, and true when it is
  // gone again. This layer never shows one.
  using VisibilityCallback = std::function<void(bool gameShown)>;

  explicit SocialSdk(Engine& engine) : engine_(engine) {}

  void Step(Phase phase) override;

  bool IsInitialized() const { return initialized_; }
  // Starts initialising; `completion` runs in the input phase of the next frame, after which
  // IsInitialized tells whether it worked.
  void Initialize(Completion completion, VisibilityCallback onVisibilityChanged = {});
  // Tells the network the app was opened. Ignored, with a warning, before initialisation.
  void ActivateApp();
  size_t ActivationCount() const { return activations_; }

  // For tests: the next initialisations fail.
  void SimulateInitFailure(bool fail) { failInit_ = fail; }

 private:
  struct Pending {
    uint64_t requestedInFrame;
    Completion completion;
  };

  Engine& engine_;
  std::vector<Pending> pending_;
  VisibilityCallback onVisibilityChanged_;
  bool initialized_ = false;
  bool failInit_ = false;
  size_t activations_ = 0;
};

}  // namespace engine
