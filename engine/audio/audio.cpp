/*
 * Turns sound names into playback on numbered device voices. Each definition reserves its own
 * block of voices, as large as its copy cap, so a sound can only cut short copies of itself. Play
 * picks the variant and the voice, and the attached device holds the samples. Definitions outlive
 * devices: attaching one makes every sound again at that device's rate, and a sound defined
 * afterwards is loaded on the spot.
 */
#include "engine/audio/audio.h"

#include <stdexcept>

namespace engine {

Audio::Audio(Engine& engine) : engine_(engine) {
  ReadSetting();
  foregroundWatch_ = engine_.GetBackgroundPause().Subscribe([this] { FollowForeground(); });
}

Audio::~Audio() {
  // The subscription's callback captures this, so it has to be cancelled before the object goes
  // away.
  foregroundWatch_->Cancel();
  DetachDevice();
}

void Audio::ReadSetting() {
  const Prefs& prefs = engine_.GetPrefs();
  if (!prefs.HasKey(kSettingKey)) return;
  const nlohmann::json& value = prefs.All()[kSettingKey];
  if (value == "on" || value == "off") {
    enabled_ = value == "on";
    return;
  }
  engine_.GetLog().Warning(std::string("the stored setting \"") + kSettingKey + "\" is " +
                           value.dump() + ", neither \"on\" nor \"off\"; sound stays on");
}

// ---- the sounds ---------------------------------------------------------------------------

void Audio::Define(SoundDefinition definition) {
  if (definition.name.empty()) throw std::invalid_argument("a sound needs a name");
  if (byName_.contains(definition.name)) {
    throw std::invalid_argument("the sound '" + definition.name + "' is defined twice");
  }
  if (definition.variants.empty()) {
    throw std::invalid_argument("the sound '" + definition.name + "' has no recipe");
  }
  if (definition.maxCopies < 1) {
    throw std::invalid_argument("the sound '" + definition.name +
                                "' may never play (maxCopies < 1)");
  }
  // The block starts where the previous one ended: caps of 3 and 2 give the first sound voices 0
  // to 2 and the second voices 3 and 4.
  Sound sound{.definition = std::move(definition),
              .firstVoice = voiceCount_,
              .loaded = {},
              .nextVariant = 0};
  voiceCount_ += sound.definition.maxCopies;
  voiceStarted_.resize(static_cast<size_t>(voiceCount_), 0);
  // The size is read before the push below, so it is the new sound's index. An index stays right
  // when the vector grows and moves its elements; a pointer would not.
  byName_.emplace(sound.definition.name, sounds_.size());
  sounds_.push_back(std::move(sound));
  if (device_) {
    device_->SetVoiceCount(voiceCount_);
    Load(sounds_.back());
  }
}

bool Audio::IsDefined(std::string_view name) const { return byName_.contains(name); }

std::vector<std::string> Audio::Names() const {
  std::vector<std::string> names;
  for (const Sound& sound : sounds_) names.push_back(sound.definition.name);
  return names;
}

// ---- playing ------------------------------------------------------------------------------

void Audio::Play(std::string_view name) {
  const auto found = byName_.find(name);
  if (found == byName_.end()) {
    // The set's insert succeeds only the first time a name is seen, which keeps a sound requested
    // every frame from flooding the log.
    if (reportedUnknown_.emplace(name).second) {
      engine_.GetLog().Error("no sound is named '" + std::string(name) + "'");
    }
    return;
  }
  if (!enabled_ || !engine_.GetBackgroundPause().InForeground()) return;
  Sound& sound = sounds_[found->second];
  const size_t variant = sound.nextVariant;
  // The turn moves on before the device check, so runs without a device step through the variants
  // too. Three variants go 0, 1, 2, 0.
  sound.nextVariant = (variant + 1) % sound.definition.variants.size();
  engine_.GetTrace().Record("sound", {{"name", sound.definition.name}});
  if (!device_) return;
  const int voice = ChooseVoice(sound);
  // The counter is raised before it is stored, so a voice that has played is stamped 1 or more and
  // 0 means it never started.
  voiceStarted_[static_cast<size_t>(voice)] = ++plays_;
  device_->Play(voice, sound.loaded[variant]);
}

// Returns the first idle voice of the sound's block, or else the one with the lowest start stamp:
// busy voices stamped 7, 5 and 9 yield the second. It needs an attached device, and Define's check
// that maxCopies is at least 1 is what makes firstVoice a valid fallback.
int Audio::ChooseVoice(const Sound& sound) {
  int oldest = sound.firstVoice;
  for (int voice = sound.firstVoice; voice < sound.firstVoice + sound.definition.maxCopies;
       ++voice) {
    if (!device_->IsPlaying(voice)) return voice;
    if (voiceStarted_[static_cast<size_t>(voice)] < voiceStarted_[static_cast<size_t>(oldest)]) {
      oldest = voice;
    }
  }
  return oldest;
}

// ---- the switch ---------------------------------------------------------------------------

void Audio::SetEnabled(bool enabled) {
  enabled_ = enabled;
  engine_.GetPrefs().SetString(kSettingKey, enabled ? "on" : "off");
  if (!enabled && device_) device_->StopAll();
}

// ---- the device ---------------------------------------------------------------------------

void Audio::AttachDevice(std::unique_ptr<AudioDevice> device) {
  DetachDevice();
  if (!device) return;
  device_ = std::move(device);
  device_->SetVoiceCount(voiceCount_);
  for (Sound& sound : sounds_) Load(sound);
  // Hands the new device the present foreground state at once instead of leaving that to the next
  // notification.
  FollowForeground();
}

void Audio::DetachDevice() {
  if (!device_) return;
  device_->StopAll();
  device_.reset();
  // These numbers were given out by the device that is now gone and mean nothing to the next one.
  for (Sound& sound : sounds_) sound.loaded.clear();
}

void Audio::Load(Sound& sound) {
  // Variants are loaded in order, so loaded[i] belongs to variants[i]; Play indexes both with the
  // same number.
  sound.loaded.clear();
  for (const SoundRecipe& recipe : sound.definition.variants) {
    sound.loaded.push_back(device_->Load(recipe(device_->SampleRate())));
  }
}

void Audio::FollowForeground() {
  if (device_) device_->SetPaused(!engine_.GetBackgroundPause().InForeground());
}

}  // namespace engine
