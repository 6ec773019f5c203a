// The whole game on a short course of civilians only: play is won at the helicopter. And level
// descriptions whose objects no template makes stop start-up with the file and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/content_error.h"
#include "tests/support/game_run.h"

namespace {

using evac::test::ContentCopy;
using evac::test::GameRun;
using nlohmann::json;

// Read afresh on each call, so a test can change its copy freely. A file that is missing or
// malformed makes the parse throw.
json ShippedLevel1() {
  return json::parse(std::ifstream(evac::test::GameContentDir() / "Levels/Level1.json"));
}

// The content with Level1's course as the only level, described by `level`.
void OnlyLevel(const ContentCopy& content, const json& level) {
  // The scene list in build.json has to match the files that are left, so it is rewritten along
  // with the removals.
  content.Remove("Levels/Level2.json");
  content.Remove("Levels/Level3.json");
  content.Write("build.json", R"({"scenes": ["Main", "Level1"]})");
  content.Write("Levels/Level1.json", level.dump());
}

// The time of a trace record, in milliseconds.
double Ms(const nlohmann::ordered_json& record) { return record["ms"].get<double>(); }

TEST(LevelEnd, CiviliansWithoutZombiesWinAtTheHelicopter) {
  json level = ShippedLevel1();
  json runners = json::array();
  // Three civilians side by side replace the shipped runners. With no zombie in the list nothing
  // can catch them. The state keeps the spelling that the level files use.
  for (float x : {-1.2f, 0.0f, 1.2f}) {
    runners.push_back(
        {{"position", {x, 0, 114}}, {"type", "man"}, {"state", "rinning"}, {"party", 0}});
  }
  level["runners"] = runners;
  // Declared before the game, so the copied content is still there for as long as the game runs.
  ContentCopy content;
  OnlyLevel(content, level);
  GameRun game(std::nullopt, content.Path());
  game.Start();
  game.Headless().RunMs(500);
  game.Tap();
  // Gives up after 60 steps of 500 ms, half a minute, and leaves it to the check of the states to
  // report how far the game got.
  for (int i = 0; i < 60 && game.States().back() != "FINISH"; ++i) game.Headless().RunMs(500);

  ASSERT_EQ(game.States(),
            (std::vector<std::string>{"START", "PLAY", "JUMPTOHELICOPTER", "FINISH"}));
  const auto states = game.Records("state");
  // Records 2 and 3 are the jump and the finish; the assertion on the states has made sure that
  // both exist.
  const double finishAfter = Ms(states[3]) - Ms(states[2]);
  EXPECT_GE(finishAfter, 3200.0);
  EXPECT_LT(finishAfter, 3200.0 + 1000.0 / 60.0) << "within the frame the wait ends in";

  ASSERT_EQ(game.Records("finish_approach").size(), 1u);
  const auto speeds = game.Records("time_scale");
  ASSERT_EQ(speeds.size(), 2u)
      << "slow motion on the approach, normal speed in the helicopter scene";
  EXPECT_FLOAT_EQ(speeds[0]["value"].get<float>(), 0.35f);
  // Slow motion is timed from the approach, and normal speed from the jump: it returns 200 ms in,
  // with the helicopter scene. Both allow one frame of 17 ms.
  EXPECT_NEAR(Ms(speeds[0]) - Ms(game.Records("finish_approach")[0]), 1200.0, 17.0);
  EXPECT_FLOAT_EQ(speeds[1]["value"].get<float>(), 1.0f);
  EXPECT_NEAR(Ms(speeds[1]) - Ms(states[2]), 200.0, 17.0);
  ASSERT_EQ(game.Records("helicopter_scene").size(), 1u);
  EXPECT_EQ(game.Records("helicopter_scene")[0]["survivors"], 3);
  EXPECT_EQ(game.Records("helicopter_scene")[0]["zombies"], 0);
  EXPECT_EQ(game.LogCount("error"), 0u);
}

// One way to spoil valid content: change edits the level and the templates in place, and field is
// the path the error must then name.
struct BrokenCase {
  const char* name;
  std::function<void(json& level, json& prefabs)> change;
  const char* field;
};

// Prints the case by its name; without this the test library would show the raw bytes of the
// struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class LevelWithoutTemplate : public testing::TestWithParam<BrokenCase> {};

TEST_P(LevelWithoutTemplate, StopsStartUpNamingTheFileAndTheField) {
  json level = ShippedLevel1();
  json prefabs =
      json::parse(std::ifstream(evac::test::GameContentDir() / "Templates/PrefabsInfo.json"));
  // The component is passed by reference, so an edit lands inside prefabs and is written out with
  // it below.
  GetParam().change(level, prefabs["components"][0]);
  ContentCopy content;
  content.Write("Levels/Level1.json", level.dump());
  content.Write("Templates/PrefabsInfo.json", prefabs.dump());
  try {
    // The constructor alone must throw, before Start is called. An exception of another type is
    // not caught here and fails the test as well.
    GameRun game(std::nullopt, content.Path());
    FAIL() << "started";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.File(), "Levels/Level1.json");
    EXPECT_EQ(e.Field(), GetParam().field);
  }
}

// Only the type and the index vary between the cases; place and party are fixed.
json Elevator(const char* type, int index) {
  return {{"position", {6, 0, 60}}, {"type", type}, {"party", 0}, {"index", index}};
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LevelWithoutTemplate,
    testing::Values(
        BrokenCase{"RedIndexBeyondTheList",
                   [](json& l, json&) {
                     // The first elevator is valid, so the error has to give the position of the
                     // second one, and not merely the name of the list.
                     l["elevators"] = json::array({Elevator("red", 0), Elevator("red", 2)});
                   },
                   "elevators[1].index"},
        BrokenCase{"NegativeRedIndex",
                   [](json& l, json&) { l["elevators"] = json::array({Elevator("red", -1)}); },
                   "elevators[0].index"},
        BrokenCase{"BlueWithNoElevatorTemplates",
                   [](json& l, json& p) {
                     // The index of 7 is not what gets blamed: with no elevator templates at all,
                     // a blue one cannot be made whatever its index, so the field is the type.
                     l["elevators"] = json::array({Elevator("blue", 7)});
                     p["elevators"] = json::array();
                   },
                   "elevators[0].type"},
        BrokenCase{"HelpWithoutItsTemplate",
                   [](json& l, json& p) {
                     // The entry itself is valid and has no field to blame, so the error names the
                     // whole entry.
                     l["helps"] = json::array({{{"position", {0, 0, 50}}}});
                     p.erase("helpView");
                   },
                   "helps[0]"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

}  // namespace
