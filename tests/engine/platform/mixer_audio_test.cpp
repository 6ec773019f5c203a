// The sound card through SDL_mixer: a driver that cannot be opened leaves one warning and the
// sounds are still traced; one that opens plays them (SDL's dummy driver discards the mix).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/platform/sdl/mixer_audio_device.h"
#include "tests/support/audio_driver.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::AudioDriver;
using evac::test::Beep;
using evac::test::HeadlessEngine;

TEST(MixerAudioTest, ADeviceThatCannotBeOpenedLeavesOneWarningAndSilentPlay) {
  AudioDriver driver("nonexistent");
  HeadlessEngine engine;
  std::vector<std::string> played;
  engine->GetTrace().AddSink([&](const nlohmann::ordered_json& r) {
    if (r["type"] == "sound") played.push_back(r["name"]);
  });
  auto& audio = engine->GetSystem<engine::Audio>();
  audio.Define(Beep());
  EXPECT_FALSE(engine::AttachMixerAudio(*engine));
  EXPECT_EQ(audio.Device(), nullptr);
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Warning), 1u);
  EXPECT_EQ(engine->GetLog().Lines().back().text.rfind("no sound: ", 0), 0u)
      << engine->GetLog().Lines().back().text;
  audio.Play("beep");
  EXPECT_EQ(played, std::vector<std::string>{"beep"});
}

TEST(MixerAudioTest, AnOpenDevicePlaysAndHoldsItsVoices) {
  AudioDriver driver("dummy");
  HeadlessEngine engine;
  auto& audio = engine->GetSystem<engine::Audio>();
  audio.Define(Beep());  // a second long
  ASSERT_TRUE(engine::AttachMixerAudio(*engine));
  ASSERT_NE(audio.Device(), nullptr);
  audio.Play("beep");
  EXPECT_TRUE(audio.Device()->IsPlaying(0));
  audio.SetEnabled(false);
  EXPECT_FALSE(audio.Device()->IsPlaying(0)) << "the switch stops it";
  audio.DetachDevice();
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
