/*
 * Converts the shared enumerations to and from their text names, using one constexpr table per
 * enumeration for both directions. The ToString overloads and FromString specialisations only pick
 * the table; NameOf and ValueOf do the search, entry by entry. A new enumerator therefore needs a
 * table entry as well, or it is written as a number and its name cannot be read back.
 */
#include "app/game_enums.h"

#include <array>
#include <utility>

namespace evac {

namespace {
// N has to match the number of entries: too many do not compile, while too few leave zero-valued
// entries with empty names at the end, which ValueOf would match for an empty text.
template <class E, size_t N>
using NameTable = std::array<std::pair<E, std::string_view>, N>;

constexpr NameTable<GameState, 6> kGameStates{{
    {GameState::NONE, "NONE"},
    {GameState::START, "START"},
    {GameState::PLAY, "PLAY"},
    {GameState::FINISH, "FINISH"},
    {GameState::GAMEOVER, "GAMEOVER"},
    {GameState::JUMPTOHELICOPTER, "JUMPTOHELICOPTER"},
}};
constexpr NameTable<RunnerType, 2> kRunnerTypes{{
    {RunnerType::man, "man"},
    {RunnerType::zombie, "zombie"},
}};
// The spelling is part of the text format: ValueOf compares exactly, so text with "rinning" stops
// being read if the name here changes.
constexpr NameTable<StartState, 2> kStartStates{{
    {StartState::rinning, "rinning"},
    {StartState::waiting, "waiting"},
}};
constexpr NameTable<ElevtorType, 2> kElevatorTypes{{
    {ElevtorType::red, "red"},
    {ElevtorType::blue, "blue"},
}};
constexpr NameTable<DamageType, 3> kDamageTypes{{
    {DamageType::bullet, "bullet"},
    {DamageType::explosion, "explosion"},
    {DamageType::wreckingBall, "wreckingBall"},
}};

// Falls back to the number when no entry matches, so GameState 7 gives "7" instead of failing.
template <class E, size_t N>
std::string NameOf(const NameTable<E, N>& table, E value) {
  for (const auto& [entry, name] : table) {
    if (entry == value) return std::string(name);
  }
  return std::to_string(static_cast<int32_t>(value));
}

// Looks at names only, so the numeric fallback of NameOf does not read back: "7" gives nullopt, as
// does "play" for "PLAY".
template <class E, size_t N>
std::optional<E> ValueOf(const NameTable<E, N>& table, std::string_view text) {
  for (const auto& [entry, name] : table) {
    if (name == text) return entry;
  }
  return std::nullopt;
}
}  // namespace

std::string ToString(GameState value) { return NameOf(kGameStates, value); }
std::string ToString(RunnerType value) { return NameOf(kRunnerTypes, value); }
std::string ToString(StartState value) { return NameOf(kStartStates, value); }
std::string ToString(ElevtorType value) { return NameOf(kElevatorTypes, value); }
std::string ToString(DamageType value) { return NameOf(kDamageTypes, value); }

// The header declares the general template without a body, so each enumeration that is to be read
// from text needs its own specialisation, here and in the header.
template <>
std::optional<GameState> FromString<GameState>(std::string_view text) {
  return ValueOf(kGameStates, text);
}
template <>
std::optional<RunnerType> FromString<RunnerType>(std::string_view text) {
  return ValueOf(kRunnerTypes, text);
}
template <>
std::optional<StartState> FromString<StartState>(std::string_view text) {
  return ValueOf(kStartStates, text);
}
template <>
std::optional<ElevtorType> FromString<ElevtorType>(std::string_view text) {
  return ValueOf(kElevatorTypes, text);
}
template <>
std::optional<DamageType> FromString<DamageType>(std::string_view text) {
  return ValueOf(kDamageTypes, text);
}

}  // namespace evac
