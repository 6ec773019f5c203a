#pragma once
// Simulates every live ParticleSystem once a frame, in Phase::Animation, on scaled time, and
// hands out their random seeds.

#include <cstdint>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/scene/ref.h"

namespace engine {

class ParticleSystem;

class ParticleWorld : public System {
 public:
  explicit ParticleWorld(Engine& engine) : engine_(engine) {}
  void Step(Phase phase) override;

  void Add(ParticleSystem& system);
  void Remove(const ParticleSystem& system);
  // A different seed for each system, in order of creation, derived from the run's seed.
  uint32_t NextSeed();

 private:
  Engine& engine_;
  std::vector<Ref<ParticleSystem>> systems_;
  uint32_t seeds_ = 0;
};

}  // namespace engine
