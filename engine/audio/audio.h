#pragma once
// The game's sound effects: the shared service is the engine's, engine.GetSystem<Audio>().
//
// The game defines its sounds by name at start-up (each made by a recipe, see synth.h) and plays
// them by name. Every sound that plays is recorded in the trace as {"type":"sound","name":...},
// whether or not a device is there to hear it: headless runs have none, the window opens one
// (engine/platform/sdl). A sound plays only while the sound switch is on and the window is in
// the foreground; otherwise nothing plays and nothing is recorded.
//
// The switch is the stored setting "sound" ("on" or "off"; missing means on), read when the
// service starts and written whenever the game sets it.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_definition.h"
#include "engine/loop/engine.h"

namespace engine {

class Audio : public System {
 public:
  static constexpr const char* kSettingKey = "sound";

  explicit Audio(Engine& engine);
  ~Audio() override;

  // ---- the sounds
  // Adds a sound. Throws std::invalid_argument for an empty or repeated name, no variants or a
  // cap under one. With a device attached it is made at once.
  void Define(SoundDefinition sound);
  bool IsDefined(std::string_view name) const;
  std::vector<std::string> Names() const;

  // ---- playing
  // Plays the named sound's next variant once. Over its cap of copies, the copy that started
  // longest ago stops for it. A name that was never defined plays nothing and logs one error
  // (once per name).
  void Play(std::string_view name);

  // ---- the switch
  bool Enabled() const { return enabled_; }
  // Turns sound on or off and stores it; turning it off silences what is playing.
  void SetEnabled(bool enabled);

  // ---- the device
  // From now on sounds are heard on `device`: every sound is made at its rate and loaded. Replaces
  // (and closes) the one before.
  void AttachDevice(std::unique_ptr<AudioDevice> device);
  void DetachDevice();
  AudioDevice* Device() const { return device_.get(); }

 private:
  struct Sound {
    SoundDefinition definition;
    int firstVoice = 0;       // its voices are firstVoice .. firstVoice + maxCopies - 1
    std::vector<int> loaded;  // the device's number of each variant
    size_t nextVariant = 0;
  };

  void Load(Sound& sound);
  int ChooseVoice(const Sound& sound);
  void FollowForeground();
  void ReadSetting();

  Engine& engine_;
  std::vector<Sound> sounds_;
  std::map<std::string, size_t, std::less<>> byName_;
  int voiceCount_ = 0;
  std::vector<uint64_t> voiceStarted_;  // when (in plays) each voice last started
  uint64_t plays_ = 0;
  std::unique_ptr<AudioDevice> device_;
  std::set<std::string, std::less<>> reportedUnknown_;
  bool enabled_ = true;
  std::shared_ptr<BackgroundPause::Subscription> foregroundWatch_;
};

}  // namespace engine
