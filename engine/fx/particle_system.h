#pragma once
// CPU particles: emitted over time and in bursts along a cone around the object's forward axis
// (+Z), moved by their velocity and gravity, growing or shrinking and changing colour over their
// life. Simulated by the ParticleWorld in Phase::Animation on scaled time. Each system draws its
// random numbers from its own generator, seeded in order of creation (or from `randomSeed`), so a
// run repeats exactly and the game's shared random sequence is left alone.
//
// Play starts an emission cycle of `duration` seconds (repeating when `looping`); Stop ends
// emission and lets the live particles finish; Clear removes them; Restart is Clear + Play. A
// system with `playOnAwake` plays from its first step after its object becomes active (so fields
// set right after creation still count), unless Play, Stop or Restart was called first; one whose
// object becomes inactive stops and clears. Local space means the object's position and rotation
// (its scale does not stretch the particles).

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"
#include "engine/services/random.h"

namespace engine {

enum class SimulationSpace {
  Local,  // particles move with the object
  World,  // particles stay where they were emitted
};

enum class ParticleBlend {
  Alpha,     // covers what is behind as far as its alpha says (smoke, dust, blood)
  Additive,  // adds its colour (sparks, muzzle flashes, fire)
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle [Limit: 0 <= time < duration]
  int count = 10;
};

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.1f;
  glm::vec4 colour{1.0f};
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() { ListForDrawing(); }
  // ---- emission
  bool playOnAwake = true;
  bool looping = true;
  float duration = 1.0f;       ///< seconds of one emission cycle [Limit: > 0]
  float rateOverTime = 10.0f;  ///< particles a second while emitting [Limit: >= 0]
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;  ///< emission pauses while this many live
  // ---- each particle
  float startLifetime = 1.0f;  ///< seconds
  float startSpeed = 5.0f;     ///< units a second
  float coneAngle = 25.0f;     ///< half-angle of the spread around forward, degrees [Limit: 0..180]
  float emitRadius = 0.0f;     ///< particles start anywhere inside a ball this big
  float startSize = 0.1f;      ///< units
  float endSizeScale = 1.0f;   ///< size at the end of life, as a multiple of startSize
  glm::vec4 startColour{1.0f};  ///< RGBA at birth, fading linearly to endColour
  glm::vec4 endColour{1.0f};
  glm::vec3 gravity{0.0f};  ///< acceleration in world axes, units/s²
  SimulationSpace simulationSpace = SimulationSpace::Local;
  ParticleBlend blend = ParticleBlend::Alpha;
  uint32_t randomSeed = 0;  ///< 0: the ParticleWorld assigns one

  void Play();
  void Stop();
  void Clear();
  void Restart();
  void Emit(int count);

  // Playing from Play until Stop; a non-looping system also stops once its cycle is over and
  // its last particle has died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }

  const std::vector<Particle>& Particles() const { return particles_; }
  size_t ParticleCount() const { return particles_.size(); }
  glm::vec3 WorldPosition(const Particle& particle) const;

  // One step of `deltaTime` scaled seconds: ages and moves the particles, then emits.
  void Simulate(float deltaTime);

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void EmitOne();
  void AdvanceEmission(float deltaTime);
  void EmitOverWindow(float from, float to);

  Random random_;
  uint32_t assignedSeed_ = 1;
  bool seeded_ = false;
  bool awakePending_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float rateCarry_ = 0.0f;  // fractions of a particle owed by the rate
  std::vector<Particle> particles_;
};

}  // namespace engine
