/*
 * Runs one particle system: each Simulate step ages and moves the live particles, then emits new
 * ones for the same stretch of time. Emission walks the step through the cycle in windows, and
 * each window adds what the rate and the bursts owe. Two flags hold the play state: playing_
 * covers the whole play, emitting_ only the part that still creates particles.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/fx/particle_world.h"
#include "engine/loop/engine.h"
#include "engine/scene/transform.h"

namespace engine {

void ParticleSystem::OnCreate() {
  // Drawn even when randomSeed is set, so giving one system its own seed does not shift the seeds
  // of those created after it.
  assignedSeed_ = GetEngine().GetSystem<ParticleWorld>().NextSeed();
}

void ParticleSystem::OnEnabled() {
  awakePending_ = true;
  GetEngine().GetSystem<ParticleWorld>().Add(*this);
}

void ParticleSystem::OnDisabled() {
  GetEngine().GetSystem<ParticleWorld>().Remove(*this);
  awakePending_ = false;
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  awakePending_ = false;
  // Does nothing while emission is running, so the cycle is not reset. A one-shot system whose
  // last particles are still dying passes and starts a new cycle.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  rateCarry_ = 0.0f;
}

void ParticleSystem::Stop() {
  awakePending_ = false;
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Restart() {
  Clear();
  // Without this, Play would return early on a system that is still emitting.
  Stop();
  Play();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (simulationSpace == SimulationSpace::World) return particle.position;
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * particle.position;
}

void ParticleSystem::EmitOne() {
  // Checked before any random number is drawn, so a skipped particle does not advance the
  // sequence.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  if (!seeded_) {
    // Seeded at the first particle, so a randomSeed set after creation still counts.
    random_.Seed(randomSeed != 0 ? randomSeed : assignedSeed_);
    seeded_ = true;
  }
  // A direction spread evenly over the cap of the cone around +Z.
  const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  // An even spread over a sphere's cap means an even spread of the cosine, not the angle. With
  // coneAngle 90, a draw of 0.5 gives a cosine of 0.5, which is 60 degrees.
  const float cosTheta = 1.0f - random_.Value() * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = glm::two_pi<float>() * random_.Value();
  const glm::vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);

  glm::vec3 offset(0.0f);
  if (emitRadius > 0.0f) {
    // A point evenly inside the ball: a uniform direction, and the cube root for the radius.
    const float z = random_.Range(-1.0f, 1.0f);
    const float angle = glm::two_pi<float>() * random_.Value();
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // Half the radius encloses an eighth of the volume, so a draw of 0.125 must land at 0.5.
    offset = glm::vec3(ring * std::cos(angle), ring * std::sin(angle), z) * emitRadius *
             std::cbrt(random_.Value());
  }

  Particle particle;
  // Keeps the division by lifetime in Simulate away from zero.
  particle.lifetime = std::max(startLifetime, 1e-4f);
  particle.size = startSize;
  particle.colour = startColour;
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = GetTransform();
    particle.position = t.Position() + t.Rotation() * offset;
    particle.velocity = t.Rotation() * direction * startSpeed;
  } else {
    particle.position = offset;
    particle.velocity = direction * startSpeed;
  }
  particles_.push_back(particle);
}

void ParticleSystem::EmitOverWindow(float from, float to) {
  // The fraction carries over between steps: at 10 a second and steps of 0.016, each adds 0.16, so
  // the seventh reaches 1.12, emits one and keeps 0.12.
  rateCarry_ += std::max(rateOverTime, 0.0f) * (to - from);
  const int fromRate = static_cast<int>(std::floor(rateCarry_));
  rateCarry_ -= static_cast<float>(fromRate);
  Emit(fromRate);
  for (const ParticleBurst& burst : bursts) {
    // The window excludes its end, so a burst on the border of two windows fires once, in the
    // later one.
    if (burst.time >= from && burst.time < to) Emit(burst.count);
  }
}

void ParticleSystem::AdvanceEmission(float deltaTime) {
  const float cycle = std::max(duration, 1e-3f);
  float from = cycleTime_;
  float left = deltaTime;
  // A step may span several short cycles; the bound only guards against absurd settings.
  for (int cycles = 0; cycles < 1000; ++cycles) {
    // With a looping cycle of 1, cycleTime_ 0.9 and a step of 0.3, the windows are 0.9 to 1.0 and
    // then 0 to 0.2.
    const float to = std::min(from + left, cycle);
    EmitOverWindow(from, to);
    left -= to - from;
    if (to < cycle) {
      cycleTime_ = to;
      return;
    }
    if (!looping) {
      emitting_ = false;
      cycleTime_ = cycle;
      return;
    }
    from = 0.0f;
    cycleTime_ = 0.0f;
    if (left <= 0.0f) return;
  }
}

void ParticleSystem::Simulate(float deltaTime) {
  if (awakePending_) {
    awakePending_ = false;
    if (playOnAwake) Play();
  }
  // Ageing comes before emission, so particles born in this step are first moved in the next.
  std::erase_if(particles_, [&](Particle& p) {
    p.age += deltaTime;
    return p.age >= p.lifetime;
  });
  // Local particles live in the object's axes, so world gravity is turned into them; otherwise it
  // would tilt with the object.
  const glm::vec3 acceleration = simulationSpace == SimulationSpace::Local
                                     ? GetTransform().InverseTransformDirection(gravity)
                                     : gravity;
  for (Particle& p : particles_) {
    p.velocity += acceleration * deltaTime;
    p.position += p.velocity * deltaTime;
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Computed from the current settings, not the birth size, so a changed startSize also affects
    // live particles. With endSizeScale 3, half a life gives twice startSize.
    p.size = startSize * (1.0f + (endSizeScale - 1.0f) * life);
    p.colour = glm::mix(startColour, endColour, life);
  }
  if (IsEmitting()) AdvanceEmission(deltaTime);
  // A finished cycle that will not repeat ends the play once its particles are gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
