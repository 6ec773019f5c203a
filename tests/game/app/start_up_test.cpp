// Start-up of the whole game: the root, the saved progress and the first level.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "app/prefabs_info.h"
#include "app/root/enter_point.h"
#include "app/root/root.h"
#include "engine/content/content_system.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/social_sdk.h"
#include "engine/ui/text.h"
#include "runner/runner_view.h"
#include "tests/support/game_run.h"

namespace {

using evac::test::ContentCopy;
using evac::test::GameRun;
using nlohmann::json;

// Runs the whole game headless through GameRun and checks what start-up leaves behind: the stored
// "saved" text, the list of states, the log, the loaded scenes and the level label. A test hands
// stored settings to the GameRun constructor, adjusts engine systems or templates if it needs to,
// and only then calls Start, because start-up is when those are read. Frames or taps follow where
// the outcome needs them. Records are compared as text, so the order of the members in kFresh
// matters as much as their values.
constexpr const char* kFresh =
    R"({"level":0,"levelCounter":0,"coins":0,"forwardLevel":0,"upwardLevel":0,"coinsLevel":0})";

// Destroyed roots are passed over, so a name finds only a live object. A missing one throws, which
// gtest reports as a failure of the running test.
engine::SceneObject& MainRoot(engine::Engine& e, const std::string& name) {
  for (const auto& root : e.FindScene("Main")->Roots()) {
    if (root->Name() == name && !root->IsDestroyed()) return *root;
  }
  throw std::runtime_error("no " + name + " in Main");
}

// Looks the label up afresh on each call, so it still works after a test has rebuilt the root. The
// text counts from one while the record counts from zero: a saved level 0 reads "Level 1" and 10
// reads "Level 11".
std::string LevelLabel(engine::Engine& e) {
  return MainRoot(e, "HUD")
      .GetTransform()
      .Find("GameInfo/LevelLabel")
      ->Owner()
      .FindComponent<engine::Text>()
      ->Value();
}

TEST(StartUpTest, AFreshStartSavesLevelZeroOnceAndWaitsInStart) {
  GameRun game;
  game.Start();
  EXPECT_EQ(game.Saved(), kFresh);
  EXPECT_EQ(game.States(), std::vector<std::string>{"START"});
  EXPECT_EQ(game.Records("prefs").size(), 1u)
      << "one write: the record; \"level\" is written only on a win";
  EXPECT_EQ(game.LogCount("info", "saved"), 1u);
  EXPECT_EQ(game.Engine().TargetFrameRate(), 60);
  EXPECT_EQ(LevelLabel(game.Engine()), "Level 1");

  // The checks above hold straight after Start; the file on disk and the loaded level scene are
  // looked at only after a second of frames.
  game.Headless().RunMs(1000);
  EXPECT_EQ(game.PrefsFile()["saved"], kFresh) << "the record reaches prefs.json";
  // The comparison is ordered: Main has to come first and the level's scene after it.
  EXPECT_EQ(game.Engine().GetSystem<engine::SceneManager>().LoadedSceneNames(),
            (std::vector<std::string>{"Main", "Level1"}));
  EXPECT_EQ(game.LogCount("error"), 0u);
  EXPECT_EQ(game.LogCount("warning"), 0u);
}

TEST(StartUpTest, TheSocialNetworkIsActivatedOnceItStartsAndItsFailureOnlyLogged) {
  {
    // The inner block ends this run before the next one is built, as only one root can exist at a
    // time.
    GameRun game;
    game.Start();
    game.Headless().RunFrames(2);
    EXPECT_EQ(game.Engine().GetSystem<engine::SocialSdk>().ActivationCount(), 1u);
  }
  GameRun game;
  // Set before Start, because the activation is attempted in the start-up that follows.
  game.Engine().GetSystem<engine::SocialSdk>().SimulateInitFailure(true);
  game.Start();
  game.Headless().RunFrames(2);
  EXPECT_EQ(game.Engine().GetSystem<engine::SocialSdk>().ActivationCount(), 0u);
  EXPECT_EQ(game.LogCount("info", "Failed to Initialize the social network SDK"), 1u);
  EXPECT_EQ(game.States(), std::vector<std::string>{"START"}) << "the game runs without it";
}

TEST(StartUpTest, ATapInStartPlaysAndATapInPlayChangesNothing) {
  GameRun game;
  game.Start();
  game.Tap();
  EXPECT_EQ(game.States(), (std::vector<std::string>{"START", "PLAY"}));
  game.Tap();
  // The whole list is compared, so a second PLAY recorded for the same state would fail here too.
  EXPECT_EQ(game.States(), (std::vector<std::string>{"START", "PLAY"}));
}

// The stored index 10 has two uses: wrapped over three levels it gives 10 mod 3 = 1, whose scene
// is Level2, while the label and the record keep the unwrapped number.
TEST(StartUpTest, ASavedLevelBeyondTheLevelSetWrapsAndLogsTheDescriptionItUses) {
  GameRun game(json{
      {"saved",
       R"({"level":10,"levelCounter":4,"coins":0,"forwardLevel":0,"upwardLevel":0,"coinsLevel":0})"}});
  game.Start();
  EXPECT_EQ(game.LogCount("info", "1"), 1u) << "10 mod 3 levels";
  EXPECT_EQ(
      game.Saved(),
      R"({"level":10,"levelCounter":4,"coins":0,"forwardLevel":0,"upwardLevel":0,"coinsLevel":0})")
      << "the saved index is not wrapped";
  EXPECT_EQ(LevelLabel(game.Engine()), "Level 11");
  game.Headless().RunFrames(2);
  EXPECT_NE(game.Engine().FindScene("Level2"), nullptr);
}

TEST(StartUpTest, UnknownMembersAreDroppedAndTheCarriedLevelsSurvive) {
  // The members are stored out of order with a stranger among them; the expected text has the
  // record's own order and no "extra".
  GameRun game(json{
      {"saved",
       R"({"coinsLevel":4,"level":2,"extra":[1,2],"levelCounter":7,"coins":5,"forwardLevel":2,"upwardLevel":3})"}});
  game.Start();
  EXPECT_EQ(
      game.Saved(),
      R"({"level":2,"levelCounter":7,"coins":5,"forwardLevel":2,"upwardLevel":3,"coinsLevel":4})");
  // Dropping an unknown member doesn't make the record unreadable, so no copy is set aside.
  EXPECT_FALSE(game.Engine().GetPrefs().HasKey("saved.bad"));
}

// Whatever is stored, the game starts on level 0 and keeps the unreadable value.
TEST(StartUpTest, AnUnreadableSavedValueStartsAfreshAndIsKept) {
  // Each pair is the stored value and the text expected under "saved.bad". The two large numbers
  // lie one step outside a 32-bit int, at 2147483647 + 1 and -2147483648 - 1. The last two cases
  // are about size: brackets nested 100,000 deep, and a record that differs from accepted ones,
  // which may also lack members or carry unknown ones, by its 70,000-character text.
  const std::vector<std::pair<json, std::string>> cases = {
      {"not json at all", "not json at all"},
      {R"({"level":3,"levelCoun)", R"({"level":3,"levelCoun)"},
      {"null", "null"},
      {"[1,2,3]", "[1,2,3]"},
      {R"("level 3")", R"("level 3")"},
      {R"({"level":"3"})", R"({"level":"3"})"},
      {R"({"level":1.5})", R"({"level":1.5})"},
      {R"({"coins":2147483648})", R"({"coins":2147483648})"},
      {R"({"levelCounter":-2147483649})", R"({"levelCounter":-2147483649})"},
      {R"({"level":-1})", R"({"level":-1})"},
      {json(17), "17"},  // not even a text in the stored settings
      {R"({"level":1e400})", R"({"level":1e400})"},
      {std::string(100000, '[') + std::string(100000, ']'),
       std::string(100000, '[') + std::string(100000, ']')},
      {R"({"pad":")" + std::string(70000, 'x') + "\"}",
       R"({"pad":")" + std::string(70000, 'x') + "\"}"},
  };
  for (const auto& [stored, kept] : cases) {
    // Cut to 30 characters because the longest kept text has 200,000.
    SCOPED_TRACE(kept.substr(0, 30));
    GameRun game(json{{"saved", stored}});
    game.Start();
    EXPECT_EQ(game.Saved(), kFresh);
    EXPECT_EQ(game.Engine().GetPrefs().GetString("saved.bad"), kept);
    EXPECT_EQ(game.LogCount("warning"), 1u);
    EXPECT_EQ(game.States(), std::vector<std::string>{"START"});
    EXPECT_EQ(game.LogCount("error"), 0u);
  }
}

// A later unreadable record is kept beside the earlier ones; the same text again is not copied.
TEST(StartUpTest, EveryUnreadableSavedTextIsKeptUnderAKeyOfItsOwn) {
  // Each case holds the stored settings, the key the warning must name, and the kept texts by
  // position: 0 stands for "saved.bad" and n for "saved.bad.n". In the last case "saved.bad" is
  // taken by a number and "again" already sits under "saved.bad.1", so that key is named and no
  // new one is added.
  const std::vector<std::tuple<json, std::string, std::vector<std::string>>> cases = {
      {json{{"saved", "second"}, {"saved.bad", "first"}}, "saved.bad.1", {"first", "second"}},
      {json{{"saved", "third"}, {"saved.bad", "first"}, {"saved.bad.1", "second"}},
       "saved.bad.2",
       {"first", "second", "third"}},
      {json{{"saved", "again"}, {"saved.bad", 5}, {"saved.bad.1", "again"}},
       "saved.bad.1",
       {"", "again"}},
  };
  for (const auto& [stored, key, kept] : cases) {
    SCOPED_TRACE(key);
    GameRun game(stored);
    game.Start();
    EXPECT_EQ(game.Saved(), kFresh);
    const auto file = game.PrefsFile();
    for (size_t i = 0; i < kept.size(); ++i) {
      const std::string name = i == 0 ? "saved.bad" : "saved.bad." + std::to_string(i);
      // An empty entry marks a key whose value isn't compared, such as the one holding the number
      // 5.
      if (!kept[i].empty()) {
        EXPECT_EQ(file[name], kept[i]) << name;
      }
    }
    // The size of the list is the first number that must stay unused: with two kept texts,
    // "saved.bad.2" may not exist.
    EXPECT_FALSE(file.contains("saved.bad." + std::to_string(kept.size())));
    // Exactly one warning, so the loop below is sure to check its text once and can't pass by
    // finding none.
    ASSERT_EQ(game.LogCount("warning"), 1u);
    for (const auto& line : game.Records("log")) {
      if (line["level"] != "warning") continue;
      EXPECT_NE(line["text"].get<std::string>().find("kept under \"" + key + "\""),
                std::string::npos)
          << line["text"];
    }
  }
}

TEST(StartUpTest, TheRootIsSingleAndCanBeBuiltAgainOnceDisposed) {
  GameRun game;
  game.Start();
  ASSERT_TRUE(evac::Root::RootExists());
  auto entry = MainRoot(game.Engine(), "EnterPoint").FindComponent<evac::EnterPoint>();
  // The views are copied out of the entry point while it is alive, since the same context builds
  // another root after the entry is destroyed.
  const evac::Root::ctx ctx{.prefabs = entry->prefabs,
                            .gameInfoView = entry->gameInfoView,
                            .othersParent = entry->othersParent,
                            .disposableCanvas = entry->disposableCanvas,
                            .finishTextView = {}};
  EXPECT_EQ(evac::Root::CreateRoot(ctx), nullptr) << "a second root is refused";
  EXPECT_EQ(game.States().size(), 1u) << "and builds nothing";

  engine::Destroy(entry->Owner());
  EXPECT_FALSE(evac::Root::RootExists()) << "destroying the entry disposes the root";
  // Written between the disposal and the new root, so the level label below shows that
  // construction reads the stored record again.
  game.Engine().GetPrefs().SetString("saved", R"({"level":1})");

  auto root = evac::Root::CreateRoot(ctx);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(evac::Root::RootExists());
  EXPECT_EQ(game.States(), (std::vector<std::string>{"START", "START"}))
      << "a fresh root with its own state";
  EXPECT_EQ(LevelLabel(game.Engine()), "Level 2");

  game.Engine().GetPrefs().SetString("saved", R"({"level":2,"coins":9})");
  // Rebuilds inside the same root: the record is read anew, and members it lacks come back as 0,
  // while the 9 coins stay.
  root->RecreatRootEntity();
  EXPECT_TRUE(evac::Root::RootExists());
  EXPECT_EQ(
      game.Saved(),
      R"({"level":2,"levelCounter":0,"coins":9,"forwardLevel":0,"upwardLevel":0,"coinsLevel":0})");
  EXPECT_EQ(game.States().back(), "START");
  EXPECT_EQ(LevelLabel(game.Engine()), "Level 3");
  root->Dispose();
  EXPECT_FALSE(evac::Root::RootExists());
}

// A runner template that can't be set up fails the first level half-way through the root's
// construction: the failure is one error line, and nothing half-made is left listening or in play.
// (Loading refuses such a template as the template list's runner; the test hands it over later.)
TEST(StartUpTest, ALevelThatCannotBeBuiltLeavesNothingRunning) {
  ContentCopy content;
  std::stringstream runner;
  runner << std::ifstream(content.Path() / "Templates/Runner.json").rdbuf();
  std::string text = runner.str();
  // Has to match the shipped template character for character. The assertion below stops the test
  // if it doesn't, as replacing at a position that wasn't found would throw.
  const std::string bodies = R"("skin": ["Bodies/Zombie", "Bodies/Civilian"])";
  ASSERT_NE(text.find(bodies), std::string::npos);
  text.replace(text.find(bodies), bodies.size(), R"("skin": ["Bodies/Zombie"])");
  content.Write("Templates/OneSkinRunner.json", text);

  // Declared after the content copy and so destroyed before it, which keeps the folder in place
  // for as long as the game runs.
  GameRun game(std::nullopt, content.Path());
  auto& templates = game.Engine().GetSystem<engine::ContentSystem>();
  auto prefabs = templates.TemplateComponent<evac::PrefabsInfo>("PrefabsInfo");
  // Swapped after the content has loaded and before Start builds the level. Both the component and
  // the object it belongs to are pointed at the one-skin template, so the two stay in step.
  prefabs->runnerView = templates.TemplateComponent<evac::RunnerView>("OneSkinRunner");
  prefabs->objects.runnerView = templates.TemplateRoot("OneSkinRunner");
  game.Start();
  game.Headless().RunFrames(10);
  // A tap after the failure must reach nothing: had a listener been left behind, it could add a
  // second error to the count below.
  game.Tap();
  game.Headless().RunFrames(10);

  EXPECT_EQ(game.LogCount("error"), 1u);
  EXPECT_FALSE(evac::Root::RootExists());
  for (const auto& scene : game.Engine().GetSystem<engine::SceneManager>().LoadedSceneNames()) {
    for (const auto& root : game.Engine().FindScene(scene)->Roots()) {
      // A runner already marked destroyed may still be listed among the roots, so only a live one
      // counts as left over.
      EXPECT_TRUE(root->IsDestroyed() || root->Name() != "Runner")
          << "a runner of the failed level in " << scene;
    }
  }
}

}  // namespace
