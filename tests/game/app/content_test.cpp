// The content provider, the level descriptions and the courses they describe.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/content_loader.h"
#include "app/level.h"
#include "app/level_container.h"
#include "app/level_descriptions.h"
#include "camera/camera_view.h"
#include "engine/content/content_error.h"
#include "engine/content/content_system.h"
#include "engine/content/scene_manager.h"
#include "engine/nav/navigation_system.h"
#include "engine/scene/scene_object.h"
#include "tests/support/game_run.h"

namespace {

using evac::test::ContentCopy;
using evac::test::GameRun;
using nlohmann::json;

// Takes the prefab list from the current engine, so a GameRun must already be alive when this is
// called.
std::shared_ptr<evac::ContentLoader> MakeLoader() {
  auto prefabs = engine::Engine::Current()
                     .GetSystem<engine::ContentSystem>()
                     .TemplateComponent<evac::PrefabsInfo>("PrefabsInfo");
  return std::make_shared<evac::ContentLoader>(evac::ContentLoader::ctx{.prefabs = prefabs});
}

std::vector<std::string> LoadedScenes(engine::Engine& e) {
  return e.GetSystem<engine::SceneManager>().LoadedSceneNames();
}

TEST(ContentLoaderTest, LevelIndicesCycleThroughTheDescriptionsAndRequestTheirScenes) {
  GameRun game;
  auto loader = MakeLoader();
  ASSERT_EQ(loader->LevelCount(), 3);

  // Index 2 is the last of the three descriptions and goes with the scene Level3. The scene is
  // looked for after one frame has run.
  auto last = loader->GetLevelContainer(2);
  game.Headless().RunFrames(1);
  EXPECT_EQ(game.LogCount("info", "2"), 0u) << "an index inside the set is not logged";
  EXPECT_EQ(LoadedScenes(game.Engine()), (std::vector<std::string>{"Main", "Level3"}));

  game.Engine().GetSystem<engine::SceneManager>().UnloadScene("Level3");
  // With three descriptions an index wraps by its remainder: 3 % 3 = 0 here and 8 % 3 = 2 below.
  // The log gets the wrapped index, not the one asked for, and a count of 1 shows that the
  // unwrapped call added no line.
  EXPECT_EQ(loader->GetLevelContainer(3), loader->GetLevelContainer(0));
  EXPECT_EQ(game.LogCount("info", "0"), 1u) << "3 wraps to 0; 0 itself is not logged";
  EXPECT_EQ(loader->GetLevelContainer(8), last);
  EXPECT_EQ(game.LogCount("info", "2"), 1u);
}

TEST(ContentLoaderTest, TemplatesComeFromTheTemplateList) {
  GameRun game;
  auto loader = MakeLoader();
  auto& content = game.Engine().GetSystem<engine::ContentSystem>();
  EXPECT_EQ(loader->GetRunner(), content.TemplateRoot("Runner"));
  EXPECT_EQ(loader->GetCamera(), content.TemplateComponent<evac::CameraView>("FollowCamera"));
  EXPECT_EQ(loader->GetFinishObj(), content.TemplateRoot("Finish"));
  EXPECT_EQ(loader->GetElevator(evac::ElevtorType::blue, 3), content.TemplateRoot("ElevatorBlue"))
      << "blue is the first template whatever the index";
  // A red elevator uses its index as a position in the template list: 1 is ElevatorRed, while 2
  // and -1 lie outside. They throw instead of wrapping round as the level indices do.
  EXPECT_EQ(loader->GetElevator(evac::ElevtorType::red, 1), content.TemplateRoot("ElevatorRed"));
  EXPECT_THROW(loader->GetElevator(evac::ElevtorType::red, 2), std::out_of_range);
  EXPECT_THROW(loader->GetElevator(evac::ElevtorType::red, -1), std::out_of_range);
  // These getters are checked less closely: the result must be set and be the root of a template,
  // but which template it is goes unchecked.
  for (auto object : {loader->GetPartyTrigger(), loader->GetBarrel(), loader->GetGun(),
                      loader->GetHelp(), loader->GetWreckingBall(), loader->GetFlyCamera()}) {
    ASSERT_TRUE(object);
    EXPECT_TRUE(content.IsTemplateRoot(*object));
  }
}

TEST(LevelTest, AWorkingCopyHasListsOfItsOwnWithTheDescriptionsRecords) {
  const auto container = evac::ParseLevelContainer(
      json::parse(
          R"({"runners": [{"position": [1, 0, 2], "type": "zombie", "state": "waiting", "party": 3},
                                  {"position": [0, 0, 5]}],
                      "finish": {"position": [0, 0, 90]}, "partyTriggers": [], "elevators": [],
                      "cameraStartPos": [0, 14, 2], "cameraOffset": [0, 14, -12], "enemySpeedUp": 1.5,
                      "helps": [], "cameras": [{"AimIndex": 2, "delay": 1500}]})"),
      "Levels/Test.json");
  evac::Level level(container);
  EXPECT_TRUE(level.barrels.empty()) << "no barrels in the description, none in the level";
  EXPECT_TRUE(level.wreckinBalls.empty());
  EXPECT_EQ(level.speedUp, 1.5f);
  EXPECT_EQ(level.startCamPos, glm::vec3(0, 14, 2));
  EXPECT_EQ(level.cameraOffset, glm::vec3(0, 14, -12));
  ASSERT_EQ(level.runners.size(), 2u);
  // The elements are pointers, so equality here means the very same record, not two records with
  // equal fields.
  EXPECT_EQ(level.runners[0], container.runners[0]) << "the records are shared";
  EXPECT_EQ(level.runners[0]->type, evac::RunnerType::zombie);
  EXPECT_EQ(level.runners[0]->state, evac::StartState::waiting);
  EXPECT_EQ(level.runners[0]->party, 3);
  EXPECT_EQ(level.cameras[0]->delay, 1500);
  // Both kinds of change are tried on the copy, emptying a list and adding to one. The description
  // must still have its 2 runners and no helps, so that a level built from it later starts from
  // the same lists.
  level.runners.clear();
  level.helps.push_back(std::make_shared<const evac::LevelContainer::HelpObject>());
  EXPECT_EQ(container.runners.size(), 2u) << "the lists are not";
  EXPECT_TRUE(container.helps.empty());
}

TEST(LevelDescriptionTest, ABrokenDescriptionNamesItsFileAndField) {
  const json valid =
      json::parse(R"({"runners": [{"position": [0, 0, 1]}], "finish": {}, "partyTriggers": [],
                                     "elevators": [], "helps": [], "cameras": []})");
  struct Case {
    std::string path;  // JSON pointer of the change
    json value;        // null: remove it
    std::string field;
  };
  // The path is written as a JSON pointer and the expected field in the notation of the errors:
  // /runners/0/type becomes runners[0].type. Among the refused values are a fraction for a whole
  // number (2.5), a negative index and 4294967296, which is 2 to the power 32 and so one more than
  // 32 bits can hold.
  const std::vector<Case> cases = {
      {"/runners", nullptr, "runners"},
      {"/finish", nullptr, "finish"},
      {"/runners/0/type", "ghost", "runners[0].type"},
      {"/runners/0/position", json::array({0, 1}), "runners[0].position"},
      {"/runners/0/party", 2.5, "runners[0].party"},
      {"/runners/0/rotation", json::array({0, 0, 0}), "runners[0].rotation"},
      {"/enemySpeedUp", "fast", "enemySpeedUp"},
      {"/elevators", json::array({{{"index", -1}}}), "elevators[0].index"},
      {"/cameras", json::array({{{"delay", 4294967296}}}), "cameras[0].delay"},
      {"/helps", json::object(), "helps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh copy for each case, so that one change alone is at fault and an earlier one cannot
    // be reported in its place.
    json broken = valid;
    if (c.value.is_null()) {
      // erase() takes a plain key, so the leading slash is cut off: /runners becomes runners. This
      // works for top-level keys; a deeper pointer would match no key and remove nothing.
      broken.erase(c.path.substr(1));
    } else {
      // Indexing with a pointer creates a key that is missing, which is how rotation and
      // enemySpeedUp get into a document that has neither.
      broken[json::json_pointer(c.path)] = c.value;
    }
    try {
      evac::ParseLevelContainer(broken, "Levels/Level7.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.File(), "Levels/Level7.json");
      EXPECT_EQ(e.Field(), c.field) << e.what();
    }
  }
  // The unchanged document must pass, or the refusals above could come from something other than
  // the change under test.
  EXPECT_NO_THROW(evac::ParseLevelContainer(valid, "Levels/Level7.json"))
      << "barrels and wrecking balls may be absent";
}

json ReadContent(const ContentCopy& content, const std::string& file) {
  std::ifstream in(content.Path() / file);
  return json::parse(in);
}

// Changes a content document; `number`, when given, replaces the marker 424242 in its text, for
// numbers that JSON can hold but a parsed value cannot (1e400).
void EditContent(const ContentCopy& content, const std::string& file,
                 const std::function<void(json&)>& edit, const std::string& number = "") {
  json document = ReadContent(content, file);
  edit(document);
  std::string text = document.dump();
  // The 6 is the length of the marker. The edit must have put the marker into the document when a
  // number is given: if it is not found, replace() throws std::out_of_range. The first occurrence
  // in the text is the one replaced.
  if (!number.empty()) text.replace(text.find("424242"), 6, number);
  content.Write(file, text);
}

// Objects inside each other, `depth` of them.
json NestedObjects(int depth) {
  // Built from the inside out: each pass wraps what exists so far as the child of a new box. The
  // loop starts at 1 because Inner counts as a level, so a depth of 3 gives Box2, holding Box1,
  // holding Inner.
  json object = {{"name", "Inner"}};
  for (int i = 1; i < depth; ++i)
    object = {{"name", "Box" + std::to_string(i)}, {"children", {object}}};
  return object;
}

// A broken content folder stops start-up before anything is saved.
TEST(LevelDescriptionTest, BadContentStopsStartUpNamingTheFileAndField) {
  // One way to break a content folder, with the file the error must name and a piece of text its
  // message must contain.
  struct Case {
    std::string name;
    std::function<void(const ContentCopy&)> breakIt;
    std::string file, inMessage;
  };
  // Makes a case that gives the third runner of Level1 a bad first coordinate. The three uses fail
  // for different reasons: 1e400 does not fit a double, 1e308 fits a double but not a float, and
  // 1e6 fits both but lies outside the world. The returned function keeps the bare pointer, so
  // `number` must outlive it, as the string literals passed below do.
  const auto runnerX = [](const char* number) {
    return [number](const ContentCopy& c) {
      EditContent(
          c, "Levels/Level1.json", [](json& l) { l["runners"][2]["position"][0] = 424242; },
          number);
    };
  };
  const std::vector<Case> cases = {
      {"no descriptions", [](const ContentCopy& c) { c.Remove("Levels"); }, "Levels",
       "no level description"},
      {"not JSON", [](const ContentCopy& c) { c.Write("Levels/Level2.json", "{\"runners\": ["); },
       "Levels/Level2.json", ""},
      {"a wrong value",
       [](const ContentCopy& c) {
         std::ifstream in(c.Path() / "Levels/Level3.json");
         json level = json::parse(in);
         // No start state has this name; the known ones are rinning and waiting.
         level["runners"][4]["state"] = "sleeping";
         c.Write("Levels/Level3.json", level.dump());
       },
       "Levels/Level3.json", "runners[4].state"},
      {"a scene short",
       [](const ContentCopy& c) {
         // Beside Main this list leaves two level scenes for the three descriptions, and the error
         // is put on the list, not on a description.
         c.Write("build.json", R"({"scenes": ["Main", "Level1", "Level2"]})");
       },
       "build.json", "3 level descriptions"},
      // Limits and what a level needs to be played.
      {"a number beyond a double", runnerX("1e400"), "Levels/Level1.json",
       "runners[2].position[0]: the number 1e400 is out of range"},
      {"a number beyond a float", runnerX("1e308"), "Levels/Level1.json",
       "runners[2].position[0]: the number 1e+308 is out of range"},
      {"a runner beyond the world", runnerX("1e6"), "Levels/Level1.json",
       "runners[2].position[0]: the coordinate 1000000.0 lies beyond"},
      {"an object beyond the world",
       [](const ContentCopy& c) {
         // The second of the three coordinates is the bad one, hence position[1] in the expected
         // message. The limit holds below zero as well.
         EditContent(c, "Scenes/Level2.json", [](json& s) {
           s["objects"].push_back({{"name", "Far"}, {"transform", {{"position", {0, -2e5, 0}}}}});
         });
       },
       "Scenes/Level2.json", "Far.transform.position[1]: the coordinate -200000.0 lies beyond"},
      {"too many runners",
       [](const ContentCopy& c) {
         EditContent(c, "Levels/Level2.json", [](json& l) {
           // The runner is copied before the list is emptied, as the next line would destroy the
           // original. Repeating a good runner leaves the count as the one thing wrong.
           const json runner = l["runners"][0];
           l["runners"] = json::array();
           for (int i = 0; i < 6000; ++i) l["runners"].push_back(runner);
         });
       },
       "Levels/Level2.json", "runners: holds 6000 entries; a level has at most 5000"},
      {"no civilian",
       [](const ContentCopy& c) {
         EditContent(c, "Levels/Level3.json", [](json& l) {
           // Turning the existing runners into zombies keeps the level well formed, so it is
           // refused for having nobody to save and not for a bad field.
           for (auto& runner : l["runners"]) runner["type"] = "zombie";
         });
       },
       "Levels/Level3.json", "runners: a level needs at least one civilian"},
      {"a runner without skins",
       [](const ContentCopy& c) {
         EditContent(c, "Templates/Runner.json",
                     [](json& t) { t["components"][0]["skin"] = json::array(); });
       },
       "Templates/Runner.json", "Runner.RunnerView.skin: a runner needs two skins"},
      {"objects nested too deep",
       [](const ContentCopy& c) {
         // One more than the limit of 32: the outermost box is level 1 and the innermost object
         // level 33.
         EditContent(c, "Scenes/Level1.json",
                     [](json& s) { s["objects"].push_back(NestedObjects(33)); });
       },
       "Scenes/Level1.json", "objects nest deeper than 32 levels"},
      {"arrays nested too deep",
       [](const ContentCopy& c) {
         // Written as text, without building a JSON value of that depth in the test. The error is
         // expected at objects[0][0], near the top, and not 100000 levels down.
         c.Write("Scenes/Level1.json",
                 R"({"objects": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
       },
       "Scenes/Level1.json", "objects[0][0]"},
      {"too many objects",
       [](const ContentCopy& c) {
         EditContent(c, "Scenes/Level3.json", [](json& s) {
           // 50001 added objects pass the limit by one even before the scene's own are counted.
           for (int i = 0; i < 50001; ++i) s["objects"].push_back({{"name", "Cone"}});
         });
       },
       "Scenes/Level3.json", "one build makes more than 50000 objects"},
      {"a document too large",
       [](const ContentCopy& c) {
         // 9 << 20 is 9437184 spaces, against a limit of 8388608 bytes. Spaces are valid between
         // JSON braces, so it is the size that is refused and not the syntax.
         c.Write("Templates/Barrel.json", "{" + std::string(9 << 20, ' ') + "}");
       },
       "Templates/Barrel.json", "the file is larger than 8 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case breaks a copy of its own, so the damage does not add up from case to case.
    ContentCopy content;
    c.breakIt(content);
    std::filesystem::path data;
    try {
      // The game boots in this constructor, so a refusal leaves no game behind and the line after
      // it is reached just when broken content was accepted. An exception of another type is not
      // caught here and ends the whole test.
      GameRun game(std::nullopt, content.Path());
      ADD_FAILURE() << "booted";
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.File(), c.file) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
    }
  }
  // A folder that does not exist is reported with the same exception type as bad content inside
  // one.
  EXPECT_THROW(GameRun(std::nullopt, "/nonexistent/evac-content"), engine::ContentError);
}

// Every course bakes, every runner stands on it and the crowd can reach the finish.
TEST(CourseTest, EveryLevelSceneBakesAWalkableCourseFromTheRunnersToTheFinish) {
  GameRun game;
  const auto levels = evac::LoadLevelDescriptions(game.Engine());
  auto& scenes = game.Engine().GetSystem<engine::SceneManager>();
  auto& nav = game.Engine().GetSystem<engine::NavigationSystem>();
  for (size_t k = 0; k < levels.size(); ++k) {
    // Scene 0 is Main, so the description at k belongs to scene k + 1.
    const std::string name = scenes.SceneNameAt(static_cast<int>(k) + 1);
    SCOPED_TRACE(name);
    scenes.LoadSceneAdditive(static_cast<int>(k) + 1);
    game.Headless().RunFrames(1);
    // Exactly one mesh: this level has baked its own, and the level before it has left none
    // behind.
    ASSERT_EQ(nav.NavMeshCount(), 1u);

    const auto& level = *levels[k];
    const glm::vec3 finish = level.finish->position;
    ASSERT_TRUE(nav.SamplePosition(finish, 0.5f)) << "the finish stands on the course";
    float length = 0.0f;
    for (const auto& runner : level.runners) {
      const auto onMesh = nav.SamplePosition(runner->position, 0.5f);
      ASSERT_TRUE(onMesh) << "a runner off the course at " << runner->position.x << ", "
                          << runner->position.z;
      // The path starts from the point found on the mesh, which may lie up to half a unit from the
      // runner's own position.
      const auto path = nav.FindPath(*onMesh, finish);
      ASSERT_FALSE(path.empty());
      // A path that is not empty is not proof enough; its last point must also lie close to the
      // finish.
      EXPECT_LT(glm::distance(path.back(), finish), 0.5f) << "the finish is reachable";
      // The course is measured by the longest walk among the men of party 0, adding up the
      // distances between neighbouring path points. Without such a runner the length stays 0 and
      // fails the lower bound below.
      if (runner->party == 0 && runner->type == evac::RunnerType::man) {
        float walked = 0.0f;
        for (size_t i = 1; i < path.size(); ++i) walked += glm::distance(path[i - 1], path[i]);
        length = std::max(length, walked);
      }
    }
    EXPECT_GE(length, 110.0f) << "a real course, not a yard";
    EXPECT_LE(length, 250.0f);
    // Stricter than the measurement above: the men of party 0 must also be running from the start,
    // and those who wait do not count towards the ten.
    const auto civilians =
        std::count_if(level.runners.begin(), level.runners.end(), [](const auto& r) {
          return r->type == evac::RunnerType::man && r->party == 0 &&
                 r->state == evac::StartState::rinning;
        });
    EXPECT_GE(civilians, 10);
    // Unloaded, with a frame run afterwards, before the next pass expects to find a single mesh.
    scenes.UnloadScene(name);
    game.Headless().RunFrames(1);
  }
}

}  // namespace
