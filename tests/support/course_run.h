#pragma once
// The whole game with the first level's course as its only level, holding a hand-placed crowd,
// and what the trace tells of its run: the sounds heard and when the states came.

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace evac::test {

// A runner record of a level description: on the move with party 0 unless told otherwise.
inline nlohmann::json RunnerAt(float x, float z, const char* type = "man") {
  return {{"position", {x, 0, z}},
          {"roatation", {0, 0, 0}},
          {"type", type},
          {"state", "rinning"},
          {"party", 0}};
}

// The content with Level1's course and props as the only level, its runners replaced, and its
// barrels too when `barrels` is given.
inline void OnlyLevel1(const ContentCopy& content, const nlohmann::json& runners,
                       const std::optional<nlohmann::json>& barrels = std::nullopt) {
  auto level = nlohmann::json::parse(std::ifstream(GameContentDir() / "Levels/Level1.json"));
  level["runners"] = runners;
  if (barrels) level["barrels"] = *barrels;
  content.Remove("Levels/Level2.json");
  content.Remove("Levels/Level3.json");
  content.Write("build.json", R"({"scenes": ["Main", "Level1"]})");
  content.Write("Levels/Level1.json", level.dump());
}

struct Heard {
  std::string name;
  int ms;
};

inline std::vector<Heard> Sounds(const GameRun& game) {
  std::vector<Heard> heard;
  for (const auto& r : game.Records("sound")) {
    heard.push_back({r["name"].get<std::string>(), r["ms"].get<int>()});
  }
  return heard;
}

// The game time of the first record of that type (and "value", when given), or -1.
inline int FirstMs(const GameRun& game, const std::string& type, const std::string& value = "") {
  for (const auto& r : game.Records(type)) {
    if (value.empty() || r["value"] == value) return r["ms"].get<int>();
  }
  return -1;
}

// Runs the game until it has been in `state` for `afterMs`, or `limitMs` have passed.
inline void RunUntil(GameRun& game, const std::string& state, int afterMs, int limitMs) {
  while (true) {
    const int reached = FirstMs(game, "state", state);
    const double now = game.Engine().GetTime().realtime * 1000.0;
    if ((reached >= 0 && now >= reached + afterMs) || now >= limitMs) return;
    game.Headless().RunMs(100);
  }
}

}  // namespace evac::test
