#pragma once
// The enumerations every part of the game shares. Their numbers are stable: content, saves and
// the trace rely on them. ToString gives the name as written in content and in the trace
// ("PLAY", "zombie"); FromString reads it back (exact spelling, nullopt for anything else).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace evac {

// The shared state of play.
enum class GameState : int32_t {
  NONE = 0,
  START = 1,
  PLAY = 2,
  FINISH = 3,
  GAMEOVER = 4,
  JUMPTOHELICOPTER = 5,
};

// A civilian is a man.
enum class RunnerType : int32_t { man = 0, zombie = 1 };

// rinning: sets off when its party starts; waiting: stands until a running civilian reaches it.
enum class StartState : int32_t { rinning = 0, waiting = 1 };

// Picks the elevator template.
enum class ElevtorType : int32_t { red = 0, blue = 1 };

// What hit a shootable object.
enum class DamageType : int32_t { bullet = 0, explosion = 1, wreckingBall = 2 };

// A value outside the enumeration gives its number ("7").
std::string ToString(GameState value);
std::string ToString(RunnerType value);
std::string ToString(StartState value);
std::string ToString(ElevtorType value);
std::string ToString(DamageType value);

template <class E>
std::optional<E> FromString(std::string_view text);

template <>
std::optional<GameState> FromString<GameState>(std::string_view text);
template <>
std::optional<RunnerType> FromString<RunnerType>(std::string_view text);
template <>
std::optional<StartState> FromString<StartState>(std::string_view text);
template <>
std::optional<ElevtorType> FromString<ElevtorType>(std::string_view text);
template <>
std::optional<DamageType> FromString<DamageType>(std::string_view text);

}  // namespace evac
