#pragma once
// The game's sound effects, made by the synthesiser at start-up (no sound files), and the names
// the game plays them by: PlaySound(sounds::kShot).

#include <string_view>

namespace engine {
class Audio;
}

namespace evac {

namespace sounds {
inline constexpr std::string_view kShot = "shot";             // every round the reticle fires
inline constexpr std::string_view kZombieHit = "zombie_hit";  // a shot zombie
inline constexpr std::string_view kBarrelBlast = "barrel_blast";
inline constexpr std::string_view kBallRelease = "ball_release";  // a wrecking ball let go
inline constexpr std::string_view kBallImpact = "ball_impact";    // and crashing into zombies
inline constexpr std::string_view kCatch = "catch";               // a civilian caught
inline constexpr std::string_view kRescue = "rescue";             // a waiting civilian rescued
inline constexpr std::string_view kPartyStart = "party_start";
inline constexpr std::string_view kCountdown = "countdown";  // each tick before play
inline constexpr std::string_view kGo = "go";
inline constexpr std::string_view kHelicopter = "helicopter";  // at the finish
inline constexpr std::string_view kWin = "win";
inline constexpr std::string_view kLose = "lose";
inline constexpr std::string_view kButton = "button";
}  // namespace sounds

// Defines every sound above on the audio service.
void DefineGameSounds(engine::Audio& audio);

// Plays one of the sounds above on the running engine's audio service (a sound only traced when
// there is no device, nothing when sound is off or the window is in the background).
void PlaySound(std::string_view name);

}  // namespace evac
