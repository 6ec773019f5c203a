// A recording of the real mix: SDL's disk audio driver writes what the sound card would have
// played while the game's shots go off 20 times a second and barrel blasts land in the burst,
// first from the sounds alone, then from the game itself being played. The mix must be heard,
// stay below full scale, and keep the shots apart.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "app/game_sounds.h"
#include "engine/audio/audio.h"
#include "engine/platform/sdl/mixer_audio_device.h"
#include "tests/support/audio_driver.h"
#include "tests/support/course_run.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::GameRun;
using evac::test::HeadlessEngine;
using evac::test::RunnerAt;
using evac::test::TempDir;

constexpr int kRate = 44100;  // the device's: stereo 32-bit float

std::vector<float> ReadFloats(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float sample = 0.0f;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
  return samples;
}

// The loudness of each 5 ms stretch of the left channel, for `seconds` from the first sound on
// (the card starts with silence of its own), quietest first.
std::vector<float> WindowLevels(const std::vector<float>& stereo, double seconds) {
  size_t onset = 0;
  while (2 * onset < stereo.size() && std::abs(stereo[2 * onset]) < 1e-4f) ++onset;
  const size_t window = kRate / 200;
  const size_t end = onset + static_cast<size_t>(seconds * kRate);
  std::vector<float> levels;
  for (size_t f = onset; f + window <= end; f += window) {
    double sum = 0.0;
    for (size_t i = f; i < f + window && 2 * i < stereo.size(); ++i)
      sum += stereo[2 * i] * stereo[2 * i];
    levels.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

TEST(RecordingTest, TwentyShotsASecondAndBlastsStayCleanAndBelowFullScale) {
  TempDir dir;
  const auto file = dir.Path() / "mix.raw";
  evac::test::AudioDriver driver("disk");
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  HeadlessEngine engine;
  auto& audio = engine->GetSystem<engine::Audio>();
  evac::DefineGameSounds(audio);
  ASSERT_TRUE(engine::AttachMixerAudio(*engine));

  // Two seconds of fire on the wall clock (the disk driver writes at the card's pace); the
  // blasts come half a second and a second in.
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < 40; ++round) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(50 * round));
    audio.Play(evac::sounds::kShot);
    if (round == 10 || round == 20) audio.Play(evac::sounds::kBarrelBlast);
  }
  std::this_thread::sleep_until(start + std::chrono::milliseconds(2100));
  audio.DetachDevice();

  const std::vector<float> mix = ReadFloats(file);
  ASSERT_GT(mix.size(), static_cast<size_t>(2 * 2 * kRate)) << "two seconds of stereo were written";
  float peak = 0.0f;
  double sum = 0.0;
  for (float s : mix) {
    peak = std::max(peak, std::abs(s));
    sum += static_cast<double>(s) * s;
  }
  const double rms = std::sqrt(sum / static_cast<double>(mix.size()));
  EXPECT_GT(rms, 0.02) << "not silent";
  EXPECT_LT(peak, 1.0f) << "no clipping";
  EXPECT_GT(peak, 0.3f);

  // Before the first blast: between the cracks the mix falls well back (by more than 14 dB),
  // instead of running into one hiss.
  const auto levels = WindowLevels(mix, 0.4);
  ASSERT_FALSE(levels.empty());
  const float quiet = levels[levels.size() / 10];
  const float loud = levels[levels.size() * 9 / 10];
  EXPECT_LT(quiet * 5.0f, loud) << "quiet " << quiet << ", loud " << loud;
}

// The game, scripted: three seconds of fire at the middle of the screen, where a barrel stands a
// second into the burst. The game runs on its own clock (exactly 20 rounds a second), each frame
// let out when its time comes on the wall clock, so that the card hears them as a player would.
TEST(RecordingTest, AGameRunOfFireAndABarrelBlastIsHeardAndStaysBelowFullScale) {
  evac::test::ContentCopy content;
  evac::test::OnlyLevel1(content,
                         {RunnerAt(-3, 12), RunnerAt(-2, 12), RunnerAt(2, 12), RunnerAt(3, 12),
                          RunnerAt(-1, 4, "zombie"), RunnerAt(1, 4, "zombie")});
  auto level = nlohmann::json::parse(std::ifstream(content.Path() / "Levels/Level1.json"));
  level["barrels"][0]["position"] = {0, 0, 15.5};
  content.Write("Levels/Level1.json", level.dump());
  TempDir dir;
  const auto file = dir.Path() / "mix.raw";
  evac::test::AudioDriver driver("disk");
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  GameRun game(std::nullopt, content.Path());
  ASSERT_TRUE(engine::AttachMixerAudio(game.Engine()));
  game.PlayScript("500 tap 270 480\n700 down 270 480\n3700 up\n");
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 4 * 60; ++frame) {
    std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 * frame / 60));
    game.Headless().RunFrames(1);
  }
  game.Engine().GetSystem<engine::Audio>().DetachDevice();

  const auto shots = game.Records("shot");
  const auto blasts = game.Records("blast");
  ASSERT_EQ(shots.size(), 60u);
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_GT(blasts[0]["ms"], shots[10]["ms"]);
  EXPECT_LT(blasts[0]["ms"], shots[40]["ms"]) << "the fire goes on through the blast";

  const std::vector<float> mix = ReadFloats(file);
  ASSERT_GT(mix.size(), static_cast<size_t>(3 * 2 * kRate)) << "the run was recorded";
  float peak = 0.0f;
  double sum = 0.0;
  for (float s : mix) {
    peak = std::max(peak, std::abs(s));
    sum += static_cast<double>(s) * s;
  }
  EXPECT_LT(peak, 1.0f) << "no clipping";
  EXPECT_GT(peak, 0.3f);
  EXPECT_GT(std::sqrt(sum / static_cast<double>(mix.size())), 0.02) << "not silent";
}

}  // namespace
