#pragma once
// A peak limiter for the final mix, so that sounds that pile up (a barrel blast in the middle of
// a burst of fire) never go past full scale and crackle: no sample leaves it louder than the
// ceiling. The gain drops at once to what the loudest sample of a frame needs and recovers
// smoothly over the release time.

#include <cstddef>

namespace engine {

class Limiter {
 public:
  // `ceiling` is the loudest a sample may leave [> 0, <= 1]; `releaseSeconds` how long the gain
  // takes to come most of the way back [> 0].
  Limiter(int sampleRate, float ceiling = 0.89f, float releaseSeconds = 0.12f);

  // Limits `frames` frames of `channels` interleaved float samples in place.
  void Process(float* samples, size_t frames, int channels);

  float Ceiling() const { return ceiling_; }
  float Gain() const { return gain_; }

 private:
  float ceiling_;
  float recovery_;  // share of the way back to full gain made each frame
  float gain_ = 1.0f;
};

}  // namespace engine
