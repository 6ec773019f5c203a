/*
 * Plays mono float samples through SDL_mixer and runs a limiter over the finished mix.
 * OpenMixerDevice starts SDL's audio and opens the output before it builds the device, whose
 * destructor undoes both. Load turns samples into chunks and returns their index, which Play then
 * takes together with a voice, that is, a mixer channel. SetVoiceCount has to come before Play,
 * since there are no voices at first.
 */
#include "engine/platform/sdl/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/limiter.h"
#include "engine/loop/engine.h"

namespace engine {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
// Frames a buffer: about 23 ms, short enough that a shot is heard with the flash.
constexpr int kChunkFrames = 1024;

class MixerAudioDevice : public AudioDevice {
 public:
  MixerAudioDevice() : limiter_(kSampleRate) { Mix_SetPostMix(&MixerAudioDevice::PostMix, this); }

  // The order matters: playback stops and the callback holding `this` is removed before the output
  // closes, and the chunks are freed last. Freeing such a chunk leaves its samples alone; they go
  // with sounds_.
  ~MixerAudioDevice() override {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    for (Sound& sound : sounds_) Mix_FreeChunk(sound.chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int SampleRate() const override { return kSampleRate; }

  int Load(std::vector<float> samples) override {
    // The mixer wants the device's own format: the same sample on both channels.
    auto stereo = std::make_unique<float[]>(std::max<size_t>(1, samples.size() * kChannels));
    for (size_t i = 0; i < samples.size(); ++i) {
      stereo[2 * i] = stereo[2 * i + 1] = std::clamp(samples[i], -1.0f, 1.0f);
    }
    // Three mono samples become six floats, so 24 bytes.
    const auto bytes = static_cast<Uint32>(samples.size() * kChannels * sizeof(float));
    // SDL_mixer does not copy these samples, so the buffer must outlive the chunk. Moving the
    // pointer into sounds_, or growing that vector, leaves the buffer where it is.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo.get()), bytes);
    sounds_.push_back({std::move(stereo), chunk});
    return static_cast<int>(sounds_.size()) - 1;
  }

  void SetVoiceCount(int count) override {
    // The count only grows; a smaller request keeps the channels there are.
    if (count > voices_) voices_ = Mix_AllocateChannels(count);
  }

  void Play(int voice, int sound) override {
    // An unknown voice or sound is ignored. The lower bound also matters because SDL_mixer reads
    // channel -1 as "any free channel".
    if (voice < 0 || voice >= voices_ || sound < 0 || sound >= static_cast<int>(sounds_.size()))
      return;
    Mix_Chunk* chunk = sounds_[static_cast<size_t>(sound)].chunk;
    if (chunk) Mix_PlayChannel(voice, chunk, 0);
  }

  bool IsPlaying(int voice) const override {
    // Without the range check, -1 would ask about all channels together. A paused voice still
    // counts as playing.
    return voice >= 0 && voice < voices_ && Mix_Playing(voice) != 0;
  }

  void StopAll() override { Mix_HaltChannel(-1); }

  void SetPaused(bool paused) override {
    if (paused) {
      Mix_Pause(-1);
    } else {
      Mix_Resume(-1);
    }
  }

 private:
  struct Sound {
    std::unique_ptr<float[]> samples;  // the chunk points into it
    Mix_Chunk* chunk;
  };

  // Runs on SDL's audio thread, on the finished mix; the limiter is touched nowhere else.
  static void SDLCALL PostMix(void* self, Uint8* stream, int length) {
    auto& device = *static_cast<MixerAudioDevice*>(self);
    // The length is in bytes: 8192 bytes at 8 bytes a stereo frame make 1024 frames.
    const auto frames = static_cast<size_t>(length) / (sizeof(float) * kChannels);
    device.limiter_.Process(reinterpret_cast<float*>(stream), frames, kChannels);
  }

  Limiter limiter_;
  std::vector<Sound> sounds_;
  int voices_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenMixerDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL's audio: ") + SDL_GetError();
    return nullptr;
  }
  // No format changes: SDL converts to whatever the card takes, after the limiter.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_F32SYS, kChannels, kChunkFrames, nullptr, 0) != 0) {
    // Driver name and error text are fetched before the audio subsystem is shut down again.
    const char* driver = SDL_GetCurrentAudioDriver();
    error = std::string("cannot open the audio device (driver ") + (driver ? driver : "none") +
            "): " + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<MixerAudioDevice>();
}

bool AttachMixerAudio(Engine& engine) {
  std::string error;
  auto device = OpenMixerDevice(error);
  if (!device) {
    engine.GetLog().Warning("no sound: " + error);
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  engine.GetLog().Info(std::string("audio: ") + (driver ? driver : "?") + ", " +
                       std::to_string(kSampleRate) + " Hz");
  engine.GetSystem<Audio>().AttachDevice(std::move(device));
  return true;
}

}  // namespace engine
