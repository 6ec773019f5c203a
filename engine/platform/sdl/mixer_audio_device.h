#pragma once
// The sound card, through SDL's audio and SDL_mixer: 44.1 kHz stereo, mixed in floating point so
// that piled-up sounds can be brought down again by a limiter on the final mix before they reach
// the card (see engine/audio/limiter.h). SDL picks the driver, or SDL_AUDIODRIVER names it
// ("disk" writes the mix to the file SDL_DISKAUDIOFILE names, "dummy" discards it).
//
// Only one can be open at a time (SDL_mixer has one output).

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class Engine;

// The open device, or null with the reason in `error`.
std::unique_ptr<AudioDevice> OpenMixerDevice(std::string& error);

// Opens the device and hands it to the engine's audio. A machine whose device cannot be opened
// plays silently: one warning line, and false.
bool AttachMixerAudio(Engine& engine);

}  // namespace engine
