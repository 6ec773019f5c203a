/*
 * Keeps a list of references to particle systems and simulates the enabled ones in the order they
 * were added, each under the engine's exception guard. Stale references are swept out along the
 * way.
 */
#include "engine/fx/particle_world.h"

#include <algorithm>

#include "engine/fx/particle_system.h"

namespace engine {

void ParticleWorld::Add(ParticleSystem& system) {
  // Removing first keeps one entry per system, so adding twice only moves it to the end.
  Remove(system);
  systems_.emplace_back(&system);
}

void ParticleWorld::Remove(const ParticleSystem& system) {
  std::erase_if(systems_,
                [&](const Ref<ParticleSystem>& s) { return s.Unchecked() == &system || !s; });
}

uint32_t ParticleWorld::NextSeed() {
  // Spread consecutive numbers apart (a multiplicative hash), never 0.
  const uint32_t seed = (engine_.Options().seed + ++seeds_) * 2654435761u;
  return seed == 0 ? 1u : seed;
}

void ParticleWorld::Step(Phase phase) {
  if (phase != Phase::Animation) return;
  const float deltaTime = engine_.GetTime().deltaTime;
  std::erase_if(systems_, [](const Ref<ParticleSystem>& s) { return !s; });
  // Iterates over a copy, so a Simulate call that adds or removes systems cannot invalidate the
  // loop.
  const std::vector<Ref<ParticleSystem>> systems = systems_;
  for (const Ref<ParticleSystem>& ref : systems) {
    ParticleSystem* system = ref.TryGet();
    if (!system || !system->IsActiveAndEnabled()) continue;
    engine_.Guarded(*system, "Simulate", [&] { system->Simulate(deltaTime); });
  }
}

}  // namespace engine
