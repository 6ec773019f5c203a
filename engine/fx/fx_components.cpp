/*
 * Tells the component registry which names content documents use for the particle types, and which
 * member each name sets. The enums and the burst record are registered as well because fields of
 * the particle system have those types.
 */
#include "engine/fx/fx_components.h"

#include "engine/content/component_registry.h"
#include "engine/fx/particle_system.h"

namespace engine {

void RegisterFxComponents(ComponentRegistry& registry) {
  registry.RegisterEnum<SimulationSpace>(
      "SimulationSpace", {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
  registry.RegisterEnum<ParticleBlend>(
      "ParticleBlend", {{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}});
  // The bursts field is a vector of these; LoadValue hands each element to the registry as a
  // record.
  registry.RegisterRecord<ParticleBurst>("ParticleBurst")
      .Field("time", &ParticleBurst::time)
      .Field("count", &ParticleBurst::count);
  // The names are separate strings, so renaming a C++ member leaves existing documents valid. Run
  // state such as the cycle time is private and not listed, so documents cannot set it.
  registry.Register<ParticleSystem>("ParticleSystem")
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("emitRadius", &ParticleSystem::emitRadius)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSizeScale", &ParticleSystem::endSizeScale)
      .Field("startColour", &ParticleSystem::startColour)
      .Field("endColour", &ParticleSystem::endColour)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("blend", &ParticleSystem::blend)
      .Field("randomSeed", &ParticleSystem::randomSeed);
}

}  // namespace engine
