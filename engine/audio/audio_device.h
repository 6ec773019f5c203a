#pragma once
// Where the sounds are heard: the contract between the audio service and a sound card's mixer
// (engine/platform/sdl has the one over SDL_mixer). A device plays mono sounds it was given, on
// voices: each voice plays one sound at a time. Which voice plays what is the service's choice.

#include <vector>

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Samples a second that the sounds must be made at.
  virtual int SampleRate() const = 0;
  // Keeps a sound (mono samples in [-1, 1]); returns its number: 0, 1, 2... in order of loading.
  virtual int Load(std::vector<float> samples) = 0;
  // Makes voices 0 to count - 1 available (never fewer than before).
  virtual void SetVoiceCount(int count) = 0;
  // Starts the sound on the voice, cutting short whatever the voice was playing.
  virtual void Play(int voice, int sound) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void StopAll() = 0;
  // Holds every voice where it is, or lets them go on from there.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
