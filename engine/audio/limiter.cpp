/*
 * Scales interleaved audio in place by one running gain, shared by all channels of a frame to keep
 * their balance and carried over from one Process call to the next.
 */
#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(ceiling),
      recovery_(1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(sampleRate)))) {}

void Limiter::Process(float* samples, size_t frames, int channels) {
  for (size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * static_cast<size_t>(channels);
    float peak = 0.0f;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(frame[c]));
    gain_ += (1.0f - gain_) * recovery_;
    // This comes after the recovery step so that the ceiling has the last word: a peak of 1.78
    // under a ceiling of 0.89 sets the gain to 0.5.
    if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
    for (int c = 0; c < channels; ++c) frame[c] *= gain_;
  }
}

}  // namespace engine
