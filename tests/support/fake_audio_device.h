#pragma once
// An audio device for tests: keeps the sounds it is given and what each voice was asked to play.
// A voice plays until the test says it finished (or everything is stopped).

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.h"

namespace evac::test {

class FakeAudioDevice : public engine::AudioDevice {
 public:
  struct Started {
    int voice;
    int sound;
  };
  // What the test looks at, shared with the device (which the audio service owns and may close
  // after the test's own variables are gone).
  struct Record {
    std::vector<std::vector<float>> sounds;
    std::vector<Started> plays;
    std::vector<bool> playing;  // by voice
    int stops = 0;
    bool paused = false;
    void Finish(int voice) { playing.at(static_cast<size_t>(voice)) = false; }
  };

  explicit FakeAudioDevice(std::shared_ptr<Record> record, int sampleRate = 8000)
      : shared_(std::move(record)), record_(*shared_), sampleRate_(sampleRate) {}

  int SampleRate() const override { return sampleRate_; }
  int Load(std::vector<float> samples) override {
    record_.sounds.push_back(std::move(samples));
    return static_cast<int>(record_.sounds.size()) - 1;
  }
  void SetVoiceCount(int count) override {
    if (count > static_cast<int>(record_.playing.size()))
      record_.playing.resize(static_cast<size_t>(count));
  }
  void Play(int voice, int sound) override {
    record_.plays.push_back({voice, sound});
    record_.playing.at(static_cast<size_t>(voice)) = true;
  }
  bool IsPlaying(int voice) const override {
    return record_.playing.at(static_cast<size_t>(voice));
  }
  void StopAll() override {
    ++record_.stops;
    record_.playing.assign(record_.playing.size(), false);
  }
  void SetPaused(bool paused) override { record_.paused = paused; }

 private:
  std::shared_ptr<Record> shared_;
  Record& record_;
  int sampleRate_;
};

}  // namespace evac::test
