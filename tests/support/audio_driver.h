#pragma once
// For the audio tests: the audio driver SDL is to use, set for one test (SDL reads it when its
// audio starts), and a plain sound to play.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/sound_definition.h"

namespace evac::test {

// Sets SDL_AUDIODRIVER (null: unsets it), and puts the environment's back afterwards.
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

// A second of a quiet constant tone.
inline engine::SoundDefinition Beep() {
  return {.name = "beep", .maxCopies = 1, .variants = {[](int rate) {
                                            return std::vector<float>(static_cast<size_t>(rate),
                                                                      0.25f);
                                          }}};
}

}  // namespace evac::test
