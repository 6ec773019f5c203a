// The audio service: what plays reaches the trace (and the device, when there is one), in turn
// through a sound's variants, within its cap of copies; the switch and the background silence it.

#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fake_audio_device.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::FakeAudioDevice;
using evac::test::HeadlessEngine;
using evac::test::TempDir;

// A recipe whose single sample tells which sound and variant it is.
engine::SoundRecipe Marker(float value) {
  // The value is captured by copy because the recipe runs later, when a device is attached. The
  // sample rate is ignored, so the sound is one sample long at any rate.
  return [value](int) { return std::vector<float>{value}; };
}

// Variants get the samples 0.1, 0.2, 0.3 and so on. Zero variants leave the list empty, which the
// test of refused definitions relies on.
engine::SoundDefinition Sound(std::string name, int maxCopies, int variants = 1) {
  engine::SoundDefinition sound{.name = std::move(name), .maxCopies = maxCopies, .variants = {}};
  for (int v = 0; v < variants; ++v)
    sound.variants.push_back(Marker(0.1f * static_cast<float>(v + 1)));
  return sound;
}

class AudioTest : public ::testing::Test {
 protected:
  // Collects the names of traced sounds in order, whether or not a device is attached. Other trace
  // records are passed over.
  AudioTest() {
    engine_->GetTrace().AddSink([this](const nlohmann::ordered_json& r) {
      if (r["type"] == "sound") played_.push_back(r["name"].get<std::string>());
    });
  }
  engine::Audio& audio() { return engine_->GetSystem<engine::Audio>(); }
  // Attaching is left to each test, so it can define and play sounds before a device exists. The
  // service takes ownership of the device, and the shared record is how the test still sees what
  // reached it.
  void AttachDevice() { audio().AttachDevice(std::make_unique<FakeAudioDevice>(record_)); }

  std::vector<std::string> played_;  // before the engine, whose trace sink fills it
  HeadlessEngine engine_;
  std::shared_ptr<FakeAudioDevice::Record> record_ = std::make_shared<FakeAudioDevice::Record>();
  // Bound to what record_ points to, so it has to be declared after it: members are initialised in
  // the order of their declaration.
  FakeAudioDevice::Record& device_ = *record_;
};

TEST_F(AudioTest, EveryPlayIsTracedInOrderWithOrWithoutADevice) {
  audio().Define(Sound("shot", 2));
  audio().Define(Sound("blast", 1));
  audio().Play("shot");
  audio().Play("blast");
  EXPECT_EQ(played_, (std::vector<std::string>{"shot", "blast"}));

  AttachDevice();
  audio().Play("shot");
  EXPECT_EQ(played_.size(), 3u);
  // The trace has all three plays, the device only the one made after it was attached.
  ASSERT_EQ(device_.plays.size(), 1u) << "plays before the device are not replayed on it";
}

TEST_F(AudioTest, ADeviceGetsEverySoundAtItsRateAndVariantsPlayInTurn) {
  // Each variant becomes a device sound of its own, numbered in order of definition: the shots are
  // 0, 1 and 2 and the tone is 3.
  audio().Define(Sound("shot", 3, 3));
  audio().Define({.name = "tone", .maxCopies = 1, .variants = {[](int rate) {
                                                    return std::vector<float>(
                                                        static_cast<size_t>(rate / 100), 0.5f);
                                                  }}});
  AttachDevice();  // the fake's rate is 8000
  ASSERT_EQ(device_.sounds.size(), 4u);
  // 8000 / 100 gives 80 samples, which shows that the recipe was called with the device's rate.
  EXPECT_EQ(device_.sounds[3].size(), 80u) << "made at the device's rate";

  audio().Define(Sound("late", 1));
  EXPECT_EQ(device_.sounds.size(), 5u) << "a sound defined with a device attached is made at once";

  for (int i = 0; i < 4; ++i) audio().Play("shot");
  std::vector<int> sounds;
  for (auto& p : device_.plays) sounds.push_back(p.sound);
  // The fourth play wraps round to the first of the three variants.
  EXPECT_EQ(sounds, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(AudioTest, OverItsCapASoundCutsItsOldestCopyAndNeverTakesAnotherSoundsVoice) {
  // The caps fix the voices: one for the blast and two for the shot, three in all.
  audio().Define(Sound("blast", 1));
  audio().Define(Sound("shot", 2));
  AttachDevice();
  audio().Play("blast");  // voice 0
  audio().Play("shot");   // voices 1 and 2 are the shot's
  audio().Play("shot");
  audio().Play("shot");  // both busy: the first copy (voice 1) is cut short
  audio().Play("shot");  // now voice 2 is the oldest
  device_.Finish(1);
  audio().Play("shot");  // a finished voice is taken before any is cut
  std::vector<int> voices;
  for (auto& p : device_.plays) voices.push_back(p.voice);
  // Voice 0 appears once: however many shots pile up, they reuse voices 1 and 2 and leave the
  // blast alone.
  EXPECT_EQ(voices, (std::vector<int>{0, 1, 2, 1, 2, 1}));
  EXPECT_EQ(played_.size(), 6u) << "a copy over the cap still plays";
}

TEST_F(AudioTest, TheSwitchOffSilencesEverythingAndIsStored) {
  audio().Define(Sound("shot", 2));
  AttachDevice();
  audio().Play("shot");
  audio().SetEnabled(false);
  EXPECT_EQ(device_.stops, 1) << "what was playing stops";
  audio().Play("shot");
  // While switched off, a play is dropped before the trace as well as before the device, so both
  // counts stay at one.
  EXPECT_EQ(played_.size(), 1u);
  EXPECT_EQ(device_.plays.size(), 1u);
  // The preference can be read back right after the call, without a frame or a shutdown in
  // between.
  EXPECT_EQ(engine_->GetPrefs().GetString("sound"), "off");

  audio().SetEnabled(true);
  audio().Play("shot");
  EXPECT_EQ(played_.size(), 2u);
  EXPECT_EQ(engine_->GetPrefs().GetString("sound"), "on");
}

TEST_F(AudioTest, InTheBackgroundNothingPlaysAndTheDeviceIsHeld) {
  audio().Define(Sound("shot", 2));
  AttachDevice();
  auto& pause = engine_->GetBackgroundPause();
  pause.SetPauseAllowed(false);  // silent in the background even where the game does not pause
  pause.SetInForeground(false);
  // The device is held during the focus call itself, as no frame has run yet.
  EXPECT_TRUE(device_.paused);
  audio().Play("shot");
  EXPECT_TRUE(played_.empty());
  EXPECT_TRUE(device_.plays.empty());
  pause.SetInForeground(true);
  EXPECT_FALSE(device_.paused);
  audio().Play("shot");
  // One entry, not two: the play made in the background was dropped, not kept for the return.
  EXPECT_EQ(played_.size(), 1u);
}

TEST_F(AudioTest, AnUnknownNameLogsOneErrorAndPlaysNothing) {
  audio().Define(Sound("shot", 1));
  // The same wrong name three times gives a single error line, so a sound played often cannot
  // flood the log.
  for (int i = 0; i < 3; ++i) audio().Play("shoot");
  EXPECT_TRUE(played_.empty());
  EXPECT_EQ(engine_->GetLog().Count(engine::LogLevel::Error, "no sound is named 'shoot'"), 1u);
}

TEST_F(AudioTest, BadDefinitionsAreRefused) {
  audio().Define(Sound("shot", 1));
  // In order: an empty name, a name already taken, no variants, and a cap of zero copies.
  const std::vector<engine::SoundDefinition> bad = {Sound("", 1), Sound("shot", 1),
                                                    Sound("none", 1, 0), Sound("never", 0)};
  for (const auto& sound : bad) {
    EXPECT_THROW(audio().Define(sound), std::invalid_argument) << "'" << sound.name << "'";
  }
  // A refused definition leaves nothing behind, and the duplicate has not added a second "shot".
  EXPECT_EQ(audio().Names(), std::vector<std::string>{"shot"});
}

// The stored switch, read when the service starts.
TEST(AudioSettingTest, TheSwitchIsReadAtStartUp) {
  struct Case {
    const char* stored;  // prefs.json, or null for none
    bool enabled;
    size_t warnings;
  };
  // A missing file is normal and gives no warning. A value that is neither "on" nor "off", or not
  // a string at all, falls back to enabled with one warning.
  const Case cases[] = {
      {nullptr, true, 0},
      {R"({"sound":"on"})", true, 0},
      {R"({"sound":"off"})", false, 0},
      {R"({"sound":"loud"})", true, 1},
      {R"({"sound":false})", true, 1},
  };
  for (const Case& c : cases) {
    TempDir data;
    // Written before the engine is built, since the switch is read at start-up. The temporary
    // stream closes the file at the end of this statement.
    if (c.stored) std::ofstream(data.Path() / "prefs.json") << c.stored;
    HeadlessEngine engine({.dataDir = data.Path()});
    EXPECT_EQ(engine->GetSystem<engine::Audio>().Enabled(), c.enabled)
        << (c.stored ? c.stored : "none");
    EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Warning), c.warnings)
        << (c.stored ? c.stored : "none");
  }
}

TEST(AudioSettingTest, TheSwitchSurvivesARestart) {
  TempDir data;
  {
    // The inner scope ends the first engine before the second one opens the same data folder.
    HeadlessEngine engine({.dataDir = data.Path()});
    engine->GetSystem<engine::Audio>().SetEnabled(false);
  }
  HeadlessEngine engine({.dataDir = data.Path()});
  auto& audio = engine->GetSystem<engine::Audio>();
  audio.Define(Sound("shot", 1));
  size_t records = 0;
  // The comparison adds 1 for a sound record and 0 for anything else.
  engine->GetTrace().AddSink(
      [&](const nlohmann::ordered_json& r) { records += r["type"] == "sound"; });
  audio.Play("shot");
  EXPECT_FALSE(audio.Enabled());
  EXPECT_EQ(records, 0u);
}

}  // namespace
