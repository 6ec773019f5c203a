#pragma once
// Haptic feedback. This machine has no actuator, so each pulse is recorded in the trace as
// "haptics" instead of played, and counted.
//
// The shared service is the engine's: engine.GetSystem<Haptics>().

#include <cstddef>

#include "engine/loop/engine.h"

namespace engine {

class Haptics : public System {
 public:
  explicit Haptics(Engine& engine) : engine_(engine) {}

  // A short, light impact pulse.
  void LightImpact();

  size_t PulseCount() const { return pulses_; }

 private:
  Engine& engine_;
  size_t pulses_ = 0;
};

}  // namespace engine
