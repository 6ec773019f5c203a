// The sound card through SDL_mixer: a driver that cannot be opened leaves one warning and a game
// that plays on in silence; under the offscreen video driver there is no sound unless a driver is
// named. (The tests run with SDL_AUDIODRIVER=dummy, which opens and discards the mix.)

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/platform/sdl/mixer_audio_device.h"
#include "engine/platform/sdl/run_windowed.h"
#include "engine/platform/sdl/sdl_window.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::HeadlessEngine;

// Sets the audio driver for one test, and puts the environment's back afterwards.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    if (name) {
      setenv("SDL_AUDIODRIVER", name, 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  ~AudioDriver() {
    if (previous_) {
      setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::optional<std::string> previous_;
};

engine::SoundDefinition Beep() {
  return {.name = "beep", .maxCopies = 1, .variants = {[](int rate) {
            return std::vector<float>(static_cast<size_t>(rate), 0.25f);
          }}};
}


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
  HeadlessEngine engine;  // the dummy driver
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

bool CanOpenWindow() {
  try {
    engine::WindowOptions options;
    options.width = options.height = 64;
    options.hidden = true;
    engine::SdlWindow probe(options);
    return true;
  } catch (const engine::WindowError&) {
    return false;
  }
}

// The window runs with what the audio driver gives: a failure is one warning and frames go on.
TEST(MixerAudioTest, TheWindowedGamePlaysOnWithoutADevice) {
  if (!CanOpenWindow()) GTEST_SKIP() << "no OpenGL context on this machine";
  struct Case {
    const char* driver;  // null: none named
    bool device;
    size_t warnings;
  };
  const Case cases[] = {{"nonexistent", false, 1}, {nullptr, false, 0}, {"dummy", true, 0}};
  for (const Case& c : cases) {
    AudioDriver driver(c.driver);
    engine::EngineOptions windowed;
    windowed.headless = false;
    engine::Engine engine(windowed);
    engine.CreateScene("Main", 0);
    auto& audio = engine.GetSystem<engine::Audio>();
    audio.Define(Beep());
    bool hadDevice = false;
    auto tick = engine.FrameTicks().Add([&](uint64_t frame) {
      hadDevice = audio.Device() != nullptr;
      audio.Play("beep");
      if (frame == 5) engine.RequestQuit();
    });
    engine::WindowedOptions options;
    options.hidden = true;
    EXPECT_EQ(engine::RunWindowed(engine, options), 0) << (c.driver ? c.driver : "none");
    EXPECT_EQ(engine.GetTime().frameCount, 5u);
    EXPECT_EQ(hadDevice, c.device) << (c.driver ? c.driver : "none");
    EXPECT_EQ(engine.GetLog().Count(engine::LogLevel::Warning), c.warnings)
        << (c.driver ? c.driver : "none");
    EXPECT_EQ(audio.Device(), nullptr) << "closed with the window";
  }
}

}  // namespace
