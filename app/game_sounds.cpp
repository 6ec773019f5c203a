#include "app/game_sounds.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/loop/engine.h"

namespace evac {

namespace {

using engine::Layer;
using engine::SoundRecipe;
using engine::Wave;

// A recipe that sums the layers into `seconds` of sound and scales it to `peak`. Peaks are set
// per sound so that the mix stays balanced and leaves headroom for sounds that pile up.
SoundRecipe Recipe(float seconds, float peak, std::vector<Layer> layers) {
  return [seconds, peak, layers = std::move(layers)](int sampleRate) {
    engine::SoundBuilder sound(sampleRate, seconds);
    for (const Layer& layer : layers) sound.Add(layer);
    return sound.Finish(peak);
  };
}

// The recipes below are tables, one layer a line; the formatter leaves them as they are.
// clang-format off
// A short, dry gunshot: a bright noise crack over a darker, slightly driven noise body and a
// falling sine thump. Almost all of it is over in 30 ms, so 20 rounds a second stay 20 distinct
// cracks; the variants differ in pitch and noise so that a burst does not sound like one sample.
SoundRecipe Shot(float pitch, uint32_t seed) {
  return Recipe(0.085f, 0.42f, {
      {.wave = Wave::Noise, .length = 0.03f, .attack = 0.0005f, .decay = 0.006f, .lowPass = 10000.0f,
       .highPass = 1800.0f, .seed = seed},
      {.wave = Wave::Noise, .length = 0.085f, .attack = 0.001f, .decay = 0.015f, .gain = 0.8f,
       .lowPass = 2200.0f * pitch, .drive = 1.5f, .seed = seed + 100},
      {.wave = Wave::Sine, .length = 0.085f, .attack = 0.001f, .decay = 0.016f, .gain = 0.9f,
       .pitch = 190.0f * pitch, .pitchEnd = 65.0f * pitch},
  });
}

// A wet thwack: a driven low noise slap, a short falling thud and a rattling, darkening squelch.
SoundRecipe ZombieHit(float pitch, uint32_t seed) {
  return Recipe(0.16f, 0.45f, {
      {.wave = Wave::Noise, .length = 0.1f, .attack = 0.001f, .decay = 0.03f, .lowPass = 1400.0f * pitch,
       .drive = 2.0f, .seed = seed},
      {.wave = Wave::Sine, .length = 0.14f, .attack = 0.001f, .decay = 0.05f, .gain = 0.8f,
       .pitch = 160.0f * pitch, .pitchEnd = 70.0f * pitch},
      {.wave = Wave::Noise, .start = 0.01f, .length = 0.12f, .attack = 0.01f, .decay = 0.04f,
       .gain = 0.5f, .lowPass = 2500.0f, .lowPassEnd = 700.0f, .highPass = 500.0f, .chop = 45.0f,
       .chopDepth = 0.6f, .seed = seed + 100},
  });
}

// A barrel going up: a sharp crack, a deep boom falling from 95 to 30 Hz, a long rumble that
// darkens as it fades, and a rattle of debris.
SoundRecipe BarrelBlast() {
  return Recipe(1.4f, 0.8f, {
      {.wave = Wave::Noise, .length = 0.2f, .attack = 0.0005f, .decay = 0.02f, .highPass = 1000.0f,
       .seed = 31},
      {.wave = Wave::Sine, .length = 1.2f, .decay = 0.3f, .release = 0.2f, .pitch = 95.0f,
       .pitchEnd = 30.0f, .drive = 1.0f},
      {.wave = Wave::Noise, .length = 1.4f, .attack = 0.005f, .decay = 0.45f, .release = 0.3f,
       .gain = 1.2f, .lowPass = 700.0f, .lowPassEnd = 120.0f, .seed = 32},
      {.wave = Wave::Noise, .start = 0.06f, .length = 0.7f, .attack = 0.02f, .decay = 0.2f,
       .release = 0.1f, .gain = 0.35f, .highPass = 2500.0f, .chop = 17.0f, .chopDepth = 0.85f,
       .seed = 33},
  });
}

// The catch of a wrecking ball giving way: a metallic clank, then the swelling whoosh of the
// ball starting to swing (noise whose band rises).
SoundRecipe BallRelease() {
  return Recipe(0.6f, 0.5f, {
      {.wave = Wave::Square, .length = 0.12f, .decay = 0.03f, .gain = 0.5f, .pitch = 620.0f,
       .lowPass = 3500.0f},
      {.wave = Wave::Sine, .length = 0.2f, .decay = 0.05f, .gain = 0.3f, .pitch = 1480.0f},
      {.wave = Wave::Noise, .start = 0.05f, .length = 0.55f, .attack = 0.25f, .decay = 0.15f,
       .release = 0.1f, .lowPass = 400.0f, .lowPassEnd = 2400.0f, .highPass = 250.0f, .seed = 41},
  });
}

// The ball landing in the horde: a heavy driven thud, a smash of darkening noise and a faint
// ring of the iron.
SoundRecipe BallImpact() {
  return Recipe(0.8f, 0.75f, {
      {.wave = Wave::Sine, .length = 0.7f, .decay = 0.16f, .release = 0.1f, .pitch = 75.0f,
       .pitchEnd = 34.0f, .drive = 1.5f},
      {.wave = Wave::Noise, .length = 0.5f, .attack = 0.001f, .decay = 0.09f, .gain = 0.9f,
       .lowPass = 1800.0f, .lowPassEnd = 400.0f, .seed = 51},
      {.wave = Wave::Sine, .length = 0.8f, .decay = 0.25f, .release = 0.1f, .gain = 0.18f,
       .pitch = 410.0f},
      {.wave = Wave::Sine, .length = 0.5f, .decay = 0.12f, .gain = 0.1f, .pitch = 1130.0f},
  });
}

// A civilian caught: a bite (a short bright noise snap) and a low, rattling, driven growl.
SoundRecipe Catch(float pitch, uint32_t seed) {
  return Recipe(0.4f, 0.45f, {
      {.wave = Wave::Noise, .length = 0.06f, .decay = 0.012f, .gain = 0.6f, .lowPass = 4000.0f,
       .highPass = 800.0f, .seed = seed},
      {.wave = Wave::Square, .length = 0.4f, .attack = 0.02f, .decay = 0.15f, .release = 0.05f,
       .gain = 0.8f, .pitch = 110.0f * pitch, .pitchEnd = 80.0f * pitch, .lowPass = 900.0f,
       .chop = 28.0f, .chopDepth = 0.7f, .drive = 2.0f},
  });
}

// A civilian rescued: a bright rising two-note chime (A5 then E6) with a glint on top.
SoundRecipe Rescue() {
  return Recipe(0.35f, 0.45f, {
      {.wave = Wave::Sine, .length = 0.14f, .decay = 0.07f, .gain = 0.8f, .pitch = 880.0f},
      {.wave = Wave::Sine, .start = 0.07f, .length = 0.28f, .decay = 0.12f, .gain = 0.9f,
       .pitch = 1318.5f},
      {.wave = Wave::Triangle, .start = 0.07f, .length = 0.2f, .decay = 0.05f, .gain = 0.15f,
       .pitch = 2637.0f},
  });
}

// A party setting off: two quick rising whoops of a softened square wave, like a small siren.
SoundRecipe PartyStart() {
  std::vector<Layer> whoops;
  for (float start : {0.0f, 0.33f}) {
    whoops.push_back({.wave = Wave::Square, .start = start, .length = 0.3f, .attack = 0.01f,
                      .release = 0.05f, .gain = 0.6f, .pitch = 420.0f, .pitchEnd = 840.0f,
                      .lowPass = 2200.0f});
  }
  return Recipe(0.7f, 0.3f, std::move(whoops));
}

// A countdown tick: a short A5 beep with its octave.
SoundRecipe Countdown() {
  return Recipe(0.16f, 0.45f, {
      {.wave = Wave::Sine, .length = 0.15f, .decay = 0.05f, .pitch = 880.0f},
      {.wave = Wave::Sine, .length = 0.15f, .decay = 0.03f, .gain = 0.25f, .pitch = 1760.0f},
  });
}

// "GO!": a longer, brighter beep an octave and a fifth above the ticks' root.
SoundRecipe Go() {
  return Recipe(0.5f, 0.5f, {
      {.wave = Wave::Sine, .length = 0.5f, .attack = 0.005f, .decay = 0.25f, .gain = 0.8f,
       .pitch = 660.0f},
      {.wave = Wave::Square, .length = 0.45f, .attack = 0.005f, .decay = 0.2f, .gain = 0.4f,
       .pitch = 1320.0f, .lowPass = 5000.0f},
      {.wave = Wave::Sine, .length = 0.45f, .attack = 0.005f, .decay = 0.2f, .gain = 0.2f,
       .pitch = 1980.0f},
  });
}

// The helicopter at the finish: rotor blades (dark noise and a low sine chopped 13 times a
// second) spinning up over half a second, with a faint rising turbine whine.
SoundRecipe Helicopter() {
  return Recipe(3.0f, 0.55f, {
      {.wave = Wave::Noise, .length = 3.0f, .attack = 0.6f, .release = 0.6f, .lowPass = 600.0f,
       .chop = 13.0f, .chopDepth = 0.92f, .seed = 61},
      {.wave = Wave::Sine, .length = 3.0f, .attack = 0.6f, .release = 0.6f, .gain = 0.6f,
       .pitch = 60.0f, .chop = 13.0f, .chopDepth = 0.95f},
      {.wave = Wave::Sine, .length = 3.0f, .attack = 1.0f, .release = 0.6f, .gain = 0.05f,
       .pitch = 1150.0f, .pitchEnd = 1400.0f},
  });
}

// The win: a rising C major arpeggio (C5 E5 G5) that lands on a ringing C6.
SoundRecipe Win() {
  std::vector<Layer> notes;
  const float pitches[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    const float start = 0.12f * static_cast<float>(i);
    const float length = last ? 1.1f : 0.3f;
    const float decay = last ? 0.4f : 0.15f;
    notes.push_back({.wave = Wave::Triangle, .start = start, .length = length, .decay = decay,
                     .release = 0.05f, .pitch = pitches[i]});
    notes.push_back({.wave = Wave::Sine, .start = start, .length = length, .decay = decay,
                     .release = 0.05f, .gain = 0.3f, .pitch = 2.0f * pitches[i]});
  }
  return Recipe(1.5f, 0.5f, std::move(notes));
}

// The loss: a slow, sagging chromatic fall (G4 F#4 F4) ending on a long E4 that droops and
// wobbles, in a muffled square tone.
SoundRecipe Lose() {
  std::vector<Layer> notes;
  const float pitches[] = {392.0f, 370.0f, 349.2f};
  for (int i = 0; i < 3; ++i) {
    notes.push_back({.wave = Wave::Square, .start = 0.3f * static_cast<float>(i), .length = 0.28f,
                     .attack = 0.02f, .decay = 0.25f, .release = 0.05f, .pitch = pitches[i],
                     .pitchEnd = pitches[i] * 0.98f, .lowPass = 1100.0f});
  }
  notes.push_back({.wave = Wave::Square, .start = 0.9f, .length = 0.7f, .attack = 0.02f,
                   .decay = 0.35f, .release = 0.1f, .pitch = 329.6f, .pitchEnd = 294.0f,
                   .lowPass = 1100.0f, .chop = 6.0f, .chopDepth = 0.3f});
  return Recipe(1.6f, 0.4f, std::move(notes));
}

// A button: a tiny falling blip with a tick of noise on its front.
SoundRecipe Button() {
  return Recipe(0.07f, 0.35f, {
      {.wave = Wave::Sine, .length = 0.06f, .attack = 0.0005f, .decay = 0.012f, .pitch = 1500.0f,
       .pitchEnd = 900.0f},
      {.wave = Wave::Noise, .length = 0.01f, .attack = 0.0f, .decay = 0.002f, .gain = 0.4f,
       .highPass = 3000.0f, .seed = 71},
  });
}

// clang-format on

void Define(engine::Audio& audio, std::string_view name, int maxCopies,
            std::vector<SoundRecipe> variants) {
  audio.Define(
      {.name = std::string(name), .maxCopies = maxCopies, .variants = std::move(variants)});
}

}  // namespace

void DefineGameSounds(engine::Audio& audio) {
  // Two copies of a shot at most: a third cuts the oldest, by then 100 ms old and nearly silent.
  Define(audio, sounds::kShot, 2, {Shot(1.0f, 11), Shot(0.93f, 12), Shot(1.07f, 13)});
  Define(audio, sounds::kZombieHit, 3, {ZombieHit(1.0f, 21), ZombieHit(0.88f, 22)});
  Define(audio, sounds::kBarrelBlast, 2, {BarrelBlast()});
  Define(audio, sounds::kBallRelease, 2, {BallRelease()});
  Define(audio, sounds::kBallImpact, 2, {BallImpact()});
  Define(audio, sounds::kCatch, 3, {Catch(1.0f, 81), Catch(0.85f, 82)});
  Define(audio, sounds::kRescue, 3, {Rescue()});
  Define(audio, sounds::kPartyStart, 1, {PartyStart()});
  Define(audio, sounds::kCountdown, 1, {Countdown()});
  Define(audio, sounds::kGo, 1, {Go()});
  Define(audio, sounds::kHelicopter, 1, {Helicopter()});
  Define(audio, sounds::kWin, 1, {Win()});
  Define(audio, sounds::kLose, 1, {Lose()});
  Define(audio, sounds::kButton, 2, {Button()});
}

void PlaySound(std::string_view name) {
  engine::Engine::Current().GetSystem<engine::Audio>().Play(name);
}

}  // namespace evac
