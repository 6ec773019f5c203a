#pragma once
// A small synthesiser for the game's sound effects, made at start-up instead of loaded from
// files. A sound is a sum of layers (noise or a tone, with a pitch glide, filters, an envelope
// and a chop), scaled at the end to the peak it is meant to have.
//
//   SoundBuilder click(sampleRate, 0.06f);
//   click.Add({.wave = Wave::Sine, .length = 0.05f, .decay = 0.012f, .pitch = 1200, .pitchEnd =
//   800}); std::vector<float> samples = click.Finish(0.35f);
//
// Everything is deterministic: the noise has its own generator, seeded per layer, so making the
// sounds never touches the game's shared random source.

#include <cstdint>
#include <vector>

namespace engine {

enum class Wave { Noise, Sine, Triangle, Square };

// Deterministic white noise in [-1, 1) (xorshift32).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
  float Next();

 private:
  uint32_t state_;
};

// One part of a sound. Times are seconds from the start of the sound; frequencies in Hz.
struct Layer {
  Wave wave = Wave::Sine;
  float start = 0.0f;       ///< when it begins [>= 0]
  float length = 0.1f;      ///< how long it lasts, release included [> 0]
  float attack = 0.002f;    ///< linear rise at the start [>= 0]
  float decay = 0.0f;       ///< time constant of the exponential fall after the rise; 0: none
  float release = 0.005f;   ///< linear fade to silence at the end [>= 0]
  float gain = 1.0f;        ///< amplitude at the top of the envelope, before the final scaling
  float pitch = 440.0f;     ///< tone frequency at the start
  float pitchEnd = 0.0f;    ///< at the end, reached along an exponential glide; 0: no glide
  float lowPass = 0.0f;     ///< cut-off of a 12 dB/octave low-pass; 0: none
  float lowPassEnd = 0.0f;  ///< the cut-off at the end (exponential glide); 0: no glide
  float highPass = 0.0f;    ///< cut-off of a 6 dB/octave high-pass; 0: none
  float chop = 0.0f;        ///< rate of an amplitude chop (a rotor, a rattle); 0: none
  float chopDepth = 0.0f;   ///< how far the chop pulls the amplitude down [0, 1]
  float drive = 0.0f;       ///< soft saturation: 0 clean, higher is grittier
  uint32_t seed = 1;        ///< noise generator seed
};

class SoundBuilder {
 public:
  // A silent sound of `seconds` (rounded to whole samples) at `sampleRate` samples a second.
  SoundBuilder(int sampleRate, float seconds);

  // Mixes the layer in; the part past the sound's end is left out.
  SoundBuilder& Add(const Layer& layer);

  // The sound scaled so that its loudest sample is `peak` (a silent sound stays silent), with
  // its last 2 ms faded out so that it never ends on a click.
  std::vector<float> Finish(float peak);

  int SampleRate() const { return sampleRate_; }

 private:
  int sampleRate_;
  std::vector<float> samples_;
};

}  // namespace engine
