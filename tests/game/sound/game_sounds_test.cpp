// The game's synthesised sounds: one for every event that sounds, each audible and within its
// level, a shot short enough to stay a distinct crack at 20 a second, and all made the same way
// every time without touching the game's random sequence.

#include "app/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/support/fake_audio_device.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::FakeAudioDevice;
using evac::test::HeadlessEngine;
namespace sounds = evac::sounds;

constexpr int kRate = 44100;

// Every variant of every game sound, as a device receives them, by sound name.
struct Bank {
  explicit Bank(HeadlessEngine& engine) {
    auto& audio = engine->GetSystem<engine::Audio>();
    evac::DefineGameSounds(audio);
    audio.AttachDevice(std::make_unique<FakeAudioDevice>(record, kRate));
    names = audio.Names();
    // Variants play in turn: a few plays of a sound meet all of its buffers.
    for (const std::string& name : names) {
      std::set<int> seen;
      for (int i = 0; i < 6; ++i) {
        audio.Play(name);
        const int sound = device.plays.back().sound;
        if (seen.insert(sound).second)
          variants[name].push_back(device.sounds[static_cast<size_t>(sound)]);
      }
    }
  }
  std::shared_ptr<FakeAudioDevice::Record> record = std::make_shared<FakeAudioDevice::Record>();
  FakeAudioDevice::Record& device = *record;
  std::vector<std::string> names;
  std::map<std::string, std::vector<std::vector<float>>> variants;
};

float Peak(const std::vector<float>& s, size_t from = 0) {
  float peak = 0.0f;
  for (size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

TEST(GameSoundsTest, EveryEventHasAnAudibleSoundWithinItsLevel) {
  HeadlessEngine engine;
  Bank bank(engine);
  const std::vector<std::string_view> events = {
      sounds::kShot,       sounds::kZombieHit, sounds::kBarrelBlast, sounds::kBallRelease,
      sounds::kBallImpact, sounds::kCatch,     sounds::kRescue,      sounds::kPartyStart,
      sounds::kCountdown,  sounds::kGo,        sounds::kHelicopter,  sounds::kWin,
      sounds::kLose,       sounds::kButton};
  EXPECT_EQ(bank.names.size(), events.size());
  for (std::string_view event : events) {
    const std::string name(event);
    ASSERT_TRUE(bank.variants.contains(name)) << name;
    for (const auto& samples : bank.variants[name]) {
      EXPECT_GT(samples.size(), static_cast<size_t>(kRate / 50)) << name;
      EXPECT_LE(samples.size(), static_cast<size_t>(3 * kRate)) << name;
      EXPECT_GT(Peak(samples), 0.25f) << name;
      EXPECT_LE(Peak(samples), 0.8f) << name << " leaves headroom for the mix";
      EXPECT_EQ(samples.back(), 0.0f) << name << " ends without a click";
    }
  }
  EXPECT_GE(bank.variants["shot"].size(), 2u) << "a burst alternates its shots";
}

TEST(GameSoundsTest, AShotIsOverBeforeTheNextRoundAt20ASecond) {
  HeadlessEngine engine;
  Bank bank(engine);
  for (const auto& shot : bank.variants["shot"]) {
    // 45 ms on, before the next round 50 ms after it, the crack has fallen by more than 20 dB.
    EXPECT_LT(Peak(shot, static_cast<size_t>(0.045 * kRate)), 0.1f * Peak(shot));
    EXPECT_LE(shot.size(), static_cast<size_t>(0.1 * kRate));
  }
}

TEST(GameSoundsTest, TheSoundsAreTheSameEveryTimeAndLeaveTheGamesRandomAlone) {
  auto randomAfter = [](bool makeSounds, std::vector<std::vector<float>>* made) {
    HeadlessEngine engine;
    if (makeSounds) *made = Bank(engine).device.sounds;
    std::vector<float> values;
    for (int i = 0; i < 5; ++i) values.push_back(engine->GetRandom().Value());
    return values;
  };
  std::vector<std::vector<float>> first, second;
  const auto plain = randomAfter(false, nullptr);
  EXPECT_EQ(randomAfter(true, &first), plain);
  randomAfter(true, &second);
  EXPECT_EQ(first, second);
}

}  // namespace
