/*
 * Follows scenes from the build list through loading to unloading. Main is built at once, while
 * accepted loads and unloads of other scenes are queued, return an operation to watch and finish
 * in a later frame, so the tests check the state before and after RunFrames. Requests that can't
 * be met are logged and give an operation that is done but not successful, rather than an
 * exception. The fixture writes a small build of three scenes; tests that need a broken one
 * overwrite its files before opening the folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/content_error.h"
#include "engine/input/input.h"
#include "engine/input/input_source.h"
#include "engine/scene/scene.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/support/param_name.h"

using engine::Ref;
using engine::SceneObject;
using testing::ElementsAre;

namespace evac::test {
namespace {

class SceneManagerTest : public ContentTest {
 protected:
  void SetUp() override {
    // The position in this list is the build index: Main 0, Street 1, Roof 2.
    Write("build.json", R"({"scenes": ["Main", "Street", "Roof"]})");
    Write("Scenes/Main.json", R"({"objects": [{"name": "othersParent"}, {"name": "Hud"}]})");
    Write("Templates/Car.json", R"({"components": [{"type": "Mover", "speed": 4}]})");
    // Ground refers to Cars/Car1, which comes later in the document, so references can be resolved
    // only once all objects of the scene exist. Car1 takes its speed of 4 from the template and
    // its position from here.
    Write("Scenes/Street.json", R"({"objects": [
      {"name": "Ground", "components": [{"type": "Skins", "skin": ["Cars/Car1", "Ground"], "riderMover": "Cars/Car1"}]},
      {"name": "Cars", "children": [{"template": "Car", "name": "Car1", "transform": {"position": [3, 0, 0]}}]}
    ]})");
    Write("Scenes/Roof.json", R"({"objects": []})");
  }
  engine::SceneManager& Ready() {
    // The folder has to be open before a scene can be read from it. Documents that a test changes
    // must therefore be written before Ready is called.
    Open();
    Scenes().LoadMainScene();
    return Scenes();
  }
  size_t LogCount(engine::LogLevel level, const std::string& part) {
    size_t n = 0;
    for (const auto& line : engine_->GetLog().Lines()) {
      if (line.level == level && line.text.find(part) != std::string::npos) ++n;
    }
    return n;
  }
};

TEST_F(SceneManagerTest, ReadsTheBuildList) {
  auto& scenes = Ready();
  EXPECT_EQ(scenes.SceneCountInBuild(), 3);
  EXPECT_EQ(scenes.SceneNameAt(0), "Main");
  EXPECT_EQ(scenes.SceneNameAt(2), "Roof");
  EXPECT_EQ(scenes.BuildIndexOf("Street"), 1);
  // Looking up an unknown name is an ordinary question and answers -1; an index past the end is a
  // caller's mistake and throws.
  EXPECT_EQ(scenes.BuildIndexOf("Nowhere"), -1);
  EXPECT_THROW(scenes.SceneNameAt(3), std::out_of_range);
}

TEST_F(SceneManagerTest, MainSceneIsBuiltAtOnceAndNeverUnloaded) {
  std::vector<std::string> loaded;
  // Ready isn't used here, as the listener has to be added between opening the folder and loading
  // Main.
  Open();
  Scenes().AddSceneLoadedListener([&](engine::Scene& scene) { loaded.push_back(scene.Name()); });
  Scenes().LoadMainScene();
  engine::Scene& main = engine_->ActiveScene();
  EXPECT_EQ(main.Name(), "Main");
  EXPECT_EQ(main.BuildIndex(), 0);
  ASSERT_EQ(main.Roots().size(), 2u);
  // A Ref turns false once its object is destroyed, so it can tell at the end whether Main was
  // really left alone.
  Ref<SceneObject> others(main.Roots()[0].get());
  EXPECT_EQ(others->Name(), "othersParent");
  EXPECT_THAT(loaded, ElementsAre("Main"));

  auto refused = Scenes().UnloadScene("Main");
  // A refusal is final at once, with no frame in between.
  EXPECT_TRUE(refused->IsDone());
  EXPECT_FALSE(refused->Succeeded());
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, "never unloaded"), 1u);
  // Gives an unload that was queued in spite of the refusal the time to happen.
  engine_.RunFrames(2);
  EXPECT_THAT(Scenes().LoadedSceneNames(), ElementsAre("Main"));
  EXPECT_TRUE(others);
}

TEST_F(SceneManagerTest, LoadByBuildIndexCompletesInALaterFrame) {
  auto& scenes = Ready();
  std::vector<std::string> loaded;
  scenes.AddSceneLoadedListener([&](engine::Scene& scene) {
    loaded.push_back(scene.Name());
    // The listener sees a finished scene: its components were created with their references.
    Ref<Skins> ground = scene.Roots().front()->FindComponent<Skins>();
    EXPECT_EQ(ground->creates, 1);
  });
  auto operation = scenes.LoadSceneAdditive(1);
  // The call only queues the request; nothing is built until the next frame runs.
  EXPECT_FALSE(operation->IsDone());
  EXPECT_THAT(scenes.LoadedSceneNames(), ElementsAre("Main"));

  engine_.RunFrames(1);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_TRUE(operation->Succeeded());
  EXPECT_THAT(scenes.LoadedSceneNames(), ElementsAre("Main", "Street"));
  EXPECT_THAT(loaded, ElementsAre("Street"));
  engine::Scene* street = engine_->FindScene("Street");
  ASSERT_NE(street, nullptr);
  EXPECT_EQ(street->BuildIndex(), 1);
  EXPECT_EQ(&engine_->ActiveScene(), engine_->FindScene("Main"))
      << "an additive load keeps the active scene";

  // Roots keep the order of the document: Ground is 0, Cars is 1.
  Ref<Skins> ground = street->Roots()[0]->FindComponent<Skins>();
  SceneObject& car = street->Roots()[1]->GetTransform().Find("Car1")->Owner();
  // &* turns the reference into an address, so this checks for the very same object and not for an
  // equal one. In a scene, a path starts with the name of a root.
  EXPECT_EQ(&*ground->skin[0], &car);
  EXPECT_EQ(&*ground->skin[1], street->Roots()[0].get());
  // The path names an object, and the type of the field picks the component on it.
  EXPECT_FLOAT_EQ(ground->riderMover->speed, 4.0f);
  EXPECT_EQ(car.GetTransform().Position(), glm::vec3(3, 0, 0));
}

TEST_F(SceneManagerTest, RequestMadeWhileLoadingWaitsForTheNextFrame) {
  auto& scenes = Ready();
  scenes.AddSceneLoadedListener([&](engine::Scene& scene) {
    // The listener also runs when Roof arrives, so without the test of the name it would ask for
    // Roof again.
    if (scene.Name() == "Street") scenes.LoadSceneAdditive(2);
  });
  scenes.LoadSceneAdditive(1);
  engine_.RunFrames(1);
  // The request for Roof came up while this frame's loads were being completed; it isn't added to
  // the same pass.
  EXPECT_THAT(scenes.LoadedSceneNames(), ElementsAre("Main", "Street"));
  engine_.RunFrames(1);
  EXPECT_THAT(scenes.LoadedSceneNames(), ElementsAre("Main", "Street", "Roof"));
}

// What a button's press handler does: it runs while input is polled, before loads complete.
class LoadOnPoll : public engine::InputSource {
 public:
  explicit LoadOnPoll(engine::SceneManager& scenes) : scenes_(scenes) {}
  void Poll(engine::Input&) override {
    // Poll is called again in the second frame, and without the flag it would ask for Street
    // twice.
    if (!asked_) scenes_.LoadSceneAdditive(1);
    asked_ = true;
  }

 private:
  engine::SceneManager& scenes_;
  bool asked_ = false;
};

TEST_F(SceneManagerTest, RequestMadeWhileInputIsPolledWaitsForTheNextFrame) {
  auto& scenes = Ready();
  engine_->GetSystem<engine::Input>().AddSource(std::make_unique<LoadOnPoll>(scenes));
  engine_.RunFrames(1);
  // A request made between frames would be complete by now. This one was made inside the frame, so
  // it takes one frame more.
  EXPECT_THAT(scenes.LoadedSceneNames(), ElementsAre("Main"));
  engine_.RunFrames(1);
  EXPECT_THAT(scenes.LoadedSceneNames(), ElementsAre("Main", "Street"));
}

TEST_F(SceneManagerTest, UnloadByNameCompletesLater) {
  auto& scenes = Ready();
  scenes.LoadSceneAdditive(1);
  engine_.RunFrames(1);
  Ref<SceneObject> ground(engine_->FindScene("Street")->Roots()[0].get());
  bool sawGroundAlive = false;
  // Listeners are told before the objects go, so they can still use the scene; the reference is
  // true here and false after the frame.
  scenes.AddSceneUnloadingListener(
      [&](engine::Scene&) { sawGroundAlive = static_cast<bool>(ground); });

  auto operation = scenes.UnloadScene("Street");
  EXPECT_FALSE(operation->IsDone());
  EXPECT_TRUE(ground);
  engine_.RunFrames(1);
  EXPECT_TRUE(operation->Succeeded());
  EXPECT_TRUE(sawGroundAlive);
  EXPECT_FALSE(ground);
  EXPECT_THAT(scenes.LoadedSceneNames(), ElementsAre("Main"));
}

TEST_F(SceneManagerTest, RefusesWhatTheBuildDoesNotHold) {
  auto& scenes = Ready();
  // 0 is Main, which isn't loaded additively, 3 is one past the last scene, and -1 is what
  // BuildIndexOf gives for an unknown name.
  for (int index : {0, 3, -1}) {
    auto operation = scenes.LoadSceneAdditive(index);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Succeeded());
  }
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "cannot load the scene at build index"), 3u);
  auto missing = scenes.UnloadScene("Nowhere");
  engine_.RunFrames(1);
  EXPECT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->Succeeded());
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, "cannot unload the scene Nowhere"), 1u);
  EXPECT_THAT(scenes.LoadedSceneNames(), ElementsAre("Main"));
}

TEST_F(SceneManagerTest, BrokenSceneIsLoggedAndLeftOut) {
  // Edge is valid and has a component, so the failure at Pipe comes when part of the scene is
  // already good. That part has to be dropped as well.
  Write("Scenes/Roof.json", R"({"objects": [
    {"name": "Edge", "components": [{"type": "Skins", "skin": ["Edge"]}]},
    {"name": "Pipe", "components": [{"type": "Skins", "rider": "Edge/Nothing"}]}
  ]})");
  auto& scenes = Ready();
  // CheckBuild throws the error to its caller, while loading the same scene below logs it and lets
  // the game go on.
  EXPECT_THAT([&] { scenes.CheckBuild(); },
              testing::ThrowsMessage<engine::ContentError>(testing::StrEq(
                  "Scenes/Roof.json: Pipe.Skins.rider: no object at the path \"Edge/Nothing\"")));
  EXPECT_TRUE(engine_->Assets().Roots().empty()) << "checked scenes leave nothing behind";

  auto operation = scenes.LoadSceneAdditive(2);
  engine_.RunFrames(1);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_FALSE(operation->Succeeded());
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "Scenes/Roof.json: Pipe.Skins.rider"), 1u);
  EXPECT_THAT(scenes.LoadedSceneNames(), ElementsAre("Main"));
  // Main has no components, so any left over would come from Roof.
  EXPECT_EQ(engine_->GetSceneTree().LiveComponentCount(), 0u)
      << "no component of the broken scene stays";
}

struct BrokenBuild {
  const char* json;
  const char* message;
};

void PrintTo(const BrokenBuild& build, std::ostream* os) { *os << build.json; }

class BrokenBuildTest : public SceneManagerTest,
                        public ::testing::WithParamInterface<BrokenBuild> {};

TEST_P(BrokenBuildTest, NamesTheEntry) {
  Write("build.json", GetParam().json);
  // Opening the folder succeeds even with a bad build list; the error appears when the list is
  // first asked for.
  Open();
  EXPECT_THAT([&] { Scenes().SceneCountInBuild(); },
              testing::ThrowsMessage<engine::ContentError>(testing::StrEq(GetParam().message)));
}

// Entries are named by their index from 0. The last case has the key "scene" instead of "scenes",
// so the message shows the expected shape. GoogleTest needs a distinct name for each case, which
// is made from its JSON.
INSTANTIATE_TEST_SUITE_P(
    Lists, BrokenBuildTest,
    ::testing::Values(
        BrokenBuild{R"({"scenes": ["Street", "Main"]})",
                    "build.json: scenes: the first scene (build index 0) must be \"Main\""},
        BrokenBuild{R"({"scenes": ["Main", "Street", "Street"]})",
                    "build.json: scenes[2]: the scene \"Street\" is listed twice"},
        BrokenBuild{R"({"scenes": ["Main", "Tunnel"]})",
                    "build.json: scenes[1]: there is no Scenes/Tunnel.json"},
        BrokenBuild{R"({"scenes": ["Main", 2]})",
                    "build.json: scenes[1]: expected a string, got an integer"},
        BrokenBuild{R"({"scene": ["Main"]})",
                    "build.json: expected {\"scenes\": [\"Main\", ...]}"}),
    [](const auto& info) { return evac::test::ParamName(info.param.json); });

}  // namespace
}  // namespace evac::test
