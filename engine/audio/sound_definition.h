#pragma once
// A named sound effect as the game defines it: how to make it, and how many copies of it may
// sound at once.

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Makes one variant of a sound: mono samples in [-1, 1] at the given rate.
using SoundRecipe = std::function<std::vector<float>(int sampleRate)>;

struct SoundDefinition {
  std::string name;   ///< what the game plays it by [not empty, unique]
  int maxCopies = 1;  ///< copies sounding at once; a new one over it cuts the oldest short [>= 1]
  std::vector<SoundRecipe>
      variants;  ///< played in turn, so that a repeated sound is never one sample [>= 1]
};

}  // namespace engine
