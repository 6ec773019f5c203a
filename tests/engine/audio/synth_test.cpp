// The synthesiser and the limiter on the final mix.

#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/limiter.h"

namespace {

using engine::Layer;
using engine::SoundBuilder;
using engine::Wave;

// Looks at samples from "from" up to but not including "to", cut off at the end of the sound. An
// empty range gives 0.
float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (size_t i = from; i < std::min(to, samples.size()); ++i)
    peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

// At 10000 samples a second, 1 ms is 10 samples and the default 0.1 s is 1000, which makes the
// indices in the tests easy to work out.
std::vector<float> Make(const std::vector<Layer>& layers, float seconds = 0.1f, float peak = 0.5f) {
  SoundBuilder sound(10000, seconds);
  for (const Layer& layer : layers) sound.Add(layer);
  return sound.Finish(peak);
}

TEST(SynthTest, ASoundHasItsLengthAndPeakAndEndsInSilence) {
  // The layer is twice as long as the sound, so it has to be cut at 0.1 s and still end on a zero
  // sample.
  const auto samples = Make({{.wave = Wave::Square, .length = 0.2f, .pitch = 300.0f}}, 0.1f, 0.6f);
  ASSERT_EQ(samples.size(), 1000u);
  EXPECT_FLOAT_EQ(Peak(samples), 0.6f);
  EXPECT_EQ(samples.back(), 0.0f) << "no click at the end";
  EXPECT_EQ(Make({}).size(), 1000u) << "a sound with no layers is silent, not empty";
  EXPECT_EQ(Peak(Make({})), 0.0f);
}

TEST(SynthTest, LayersTakeTheirPlaceAndEnvelope) {
  // A layer from 50 ms to 70 ms: silence before and after it.
  const auto samples =
      Make({{.wave = Wave::Sine, .start = 0.05f, .length = 0.02f, .pitch = 500.0f}});
  // 0.05 s is sample 500 and 0.07 s is sample 700, so the layer fills exactly the middle range.
  EXPECT_EQ(Peak(samples, 0, 500), 0.0f);
  EXPECT_GT(Peak(samples, 500, 700), 0.4f);
  EXPECT_EQ(Peak(samples, 700), 0.0f);

  // An exponential decay of 10 ms: 30 ms on, the level is about e^-3 of the start.
  const auto decaying = Make({{.wave = Wave::Square,
                               .length = 0.1f,
                               .attack = 0.0f,
                               .decay = 0.01f,
                               .release = 0.0f,
                               .pitch = 1000.0f}});
  // Sample 300 is 30 ms in, three decay times, and e^-3 is about 0.05. Dividing by the start
  // cancels the scaling to the peak, and ten samples are one full period of the 1000 Hz wave.
  EXPECT_NEAR(Peak(decaying, 300, 310) / Peak(decaying, 0, 10), std::exp(-3.0f), 0.01f);
}

TEST(SynthTest, NoiseIsTheSameForTheSameSeedAndDiffersForAnother) {
  const Layer noise{.wave = Wave::Noise, .length = 0.1f, .seed = 7};
  Layer other = noise;
  other.seed = 8;
  // Compared sample for sample, so the noise may depend on nothing but the layer's own settings.
  EXPECT_EQ(Make({noise}), Make({noise}));
  EXPECT_NE(Make({noise}), Make({other}));
}

TEST(SynthTest, ALowPassDarkensNoise) {
  // Fewer sign changes a second means less high-frequency content.
  auto crossings = [](const std::vector<float>& s) {
    int count = 0;
    // Adds 1 wherever two neighbouring samples lie on different sides of zero.
    for (size_t i = 1; i < s.size(); ++i) count += (s[i] > 0.0f) != (s[i - 1] > 0.0f);
    return count;
  };
  const auto bright = Make({{.wave = Wave::Noise, .length = 0.1f}});
  const auto dark = Make({{.wave = Wave::Noise, .length = 0.1f, .lowPass = 200.0f}});
  // The filtered noise must change sign less than a fifth as often, a margin wide enough not to
  // hang on one seed.
  EXPECT_LT(crossings(dark) * 5, crossings(bright));
}

TEST(LimiterTest, NothingLeavesLouderThanTheCeilingAndQuietPassesUntouched) {
  engine::Limiter limiter(1000, 0.9f, 0.05f);
  // Stereo: quiet, then three sounds piled up to 2.4, then quiet again.
  std::vector<float> mix;
  for (int f = 0; f < 300; ++f) {
    const float level = f >= 100 && f < 150 ? 2.4f : 0.3f;
    const float sign = f % 2 ? 1.0f : -1.0f;
    mix.push_back(sign * level);
    // The second channel has half the level and the opposite sign, so a mix-up of the interleaved
    // channels would show.
    mix.push_back(-sign * level * 0.5f);
  }
  // Kept because the limiter works in place and the checks below need the untouched samples.
  const std::vector<float> input = mix;
  limiter.Process(mix.data(), 300, 2);
  EXPECT_LE(Peak(mix), 0.9f + 1e-6f);
  EXPECT_EQ(mix[0], input[0]) << "below the ceiling nothing changes";
  EXPECT_LT(limiter.Gain(), 1.0f);
  // Holding 2.4 under 0.9 takes a gain of 0.9 / 2.4 = 0.375. The 150 quiet frames that follow must
  // bring it back above 0.9, though not yet all the way to 1.
  EXPECT_GT(limiter.Gain(), 0.9f) << "the gain comes back after the pile-up";
  // Index 599 is the second channel of the last frame, so the gain reported is the one applied
  // there too.
  EXPECT_NEAR(mix[599] / input[599], limiter.Gain(), 1e-6f);
}

}  // namespace
