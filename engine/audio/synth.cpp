/*
 * Computes sound effects sample by sample. SoundBuilder starts from silence, Add sums one layer
 * into the buffer, and Finish scales the whole, fades its end and moves the buffer out, so it has
 * to be the last call. Inside Add a sample goes from the noise or tone source through high-pass,
 * low-pass and saturation to the envelope. Oscillator, filter and noise state start afresh for
 * each layer.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The coefficient of a one-pole low-pass with the given cut-off.
float OnePole(float cutoff, float sampleRate) {
  // The cut-off is held below half the sample rate: at 48000 Hz anything above 21600 Hz is treated
  // as 21600.
  return 1.0f - std::exp(-kTwoPi * std::min(cutoff, 0.45f * sampleRate) / sampleRate);
}

// A value that glides exponentially from `from` to `to` (or stays at `from` when `to` is 0).
float Glide(float from, float to, float progress) {
  if (to <= 0.0f || from <= 0.0f) return from;
  // Equal steps of progress multiply by equal ratios, so a pitch falls evenly to the ear: 800 to
  // 200 is at 400 halfway.
  return from * std::pow(to / from, progress);
}

float Oscillator(Wave wave, float phase) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      // The wave starts at its crest: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
      return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case Wave::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Noise:
      break;
  }
  return 0.0f;
}

// Multiplies independent factors for rise, fall, final fade and chop, each left out when its
// setting is 0. The fall counts from the end of the attack: one decay time later the level is down
// to about 0.37.
float Envelope(const Layer& layer, float t) {
  float level = layer.attack > 0.0f ? std::min(1.0f, t / layer.attack) : 1.0f;
  if (layer.decay > 0.0f && t > layer.attack) level *= std::exp(-(t - layer.attack) / layer.decay);
  const float left = layer.length - t;
  if (layer.release > 0.0f && left < layer.release) level *= std::max(0.0f, left / layer.release);
  if (layer.chop > 0.0f) {
    // The cosine is 1 at t = 0, so the chop begins at full level and dips to 1 - chopDepth half a
    // period later.
    level *= 1.0f - layer.chopDepth * (0.5f - 0.5f * std::cos(kTwoPi * layer.chop * t));
  }
  return level;
}

}  // namespace

float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly; divided by 2^23 they run from 0 to just under 2, then
  // shift down to [-1, 1).
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

SoundBuilder::SoundBuilder(int sampleRate, float seconds)
    : sampleRate_(sampleRate),
      samples_(static_cast<size_t>(
                   std::lround(std::max(0.0f, seconds) * static_cast<float>(sampleRate))),
               0.0f) {}

SoundBuilder& SoundBuilder::Add(const Layer& layer) {
  const auto rate = static_cast<float>(sampleRate_);
  const auto first = static_cast<size_t>(std::lround(std::max(0.0f, layer.start) * rate));
  const auto count = static_cast<size_t>(std::lround(std::max(0.0f, layer.length) * rate));
  Noise noise(layer.seed);
  float phase = 0.0f;
  float low1 = 0.0f, low2 = 0.0f, highState = 0.0f;
  // Divides by what the saturation makes of a full-scale sample, so an input of 1 still comes out
  // as 1 at any drive.
  const float driveNorm = layer.drive > 0.0f ? 1.0f / std::tanh(1.0f + layer.drive) : 1.0f;
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float progress = layer.length > 0.0f ? t / layer.length : 0.0f;
    float x = 0.0f;
    if (layer.wave == Wave::Noise) {
      x = noise.Next();
    } else {
      x = Oscillator(layer.wave, phase);
      phase += Glide(layer.pitch, layer.pitchEnd, progress) / rate;
      // Keeps the phase in [0, 1), the range Oscillator's triangle and square are written for.
      phase -= std::floor(phase);
    }
    if (layer.highPass > 0.0f) {
      highState += OnePole(layer.highPass, rate) * (x - highState);
      x -= highState;
    }
    if (layer.lowPass > 0.0f) {
      const float a = OnePole(Glide(layer.lowPass, layer.lowPassEnd, progress), rate);
      low1 += a * (x - low1);
      low2 += a * (low1 - low2);
      x = low2;
    }
    if (layer.drive > 0.0f) x = std::tanh(x * (1.0f + layer.drive)) * driveNorm;
    samples_[first + i] += layer.gain * Envelope(layer, t) * x;
  }
  return *this;
}

std::vector<float> SoundBuilder::Finish(float peak) {
  float loudest = 0.0f;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  // A silent buffer has no peak to divide by, so its scale is 0.
  const float scale = loudest > 0.0f ? peak / loudest : 0.0f;
  const size_t fade = std::min(samples_.size(), static_cast<size_t>(sampleRate_ / 500));
  for (size_t i = 0; i < samples_.size(); ++i) {
    float s = samples_[i] * scale;
    const size_t left = samples_.size() - i;
    // At 48000 Hz the fade covers 96 samples: the first is scaled by 95/96 and the last, with left
    // at 1, by exactly 0.
    if (left <= fade) s *= static_cast<float>(left - 1) / static_cast<float>(fade);
    samples_[i] = s;
  }
  return std::move(samples_);
}

}  // namespace engine
