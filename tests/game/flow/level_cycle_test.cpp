// The level cycle: preparing, restarting and going on, with the teardown in its order.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/content_loader.h"
#include "camera/camera_view.h"
#include "engine/content/content_system.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "flow/game_entity.h"
#include "tests/support/game_run.h"

namespace {

using evac::GameState;
using evac::test::ContentCopy;
using evac::test::GameRun;

// The content provider, with every call that matters to the order written down.
class RecordingContent : public evac::IContent {
 public:
  // The event list is held by reference and belongs to the fixture, so it must outlive this
  // object.
  RecordingContent(std::shared_ptr<evac::IContent> inner, std::vector<std::string>& events)
      : inner_(std::move(inner)), events_(events) {}
  void Dispose() override { inner_->Dispose(); }
  std::shared_ptr<const evac::LevelContainer> GetLevelContainer(int i) override {
    // Written before the call is passed on, with the index as the game gave it; an index past the
    // last level shows up unwrapped.
    events_.push_back("container " + std::to_string(i));
    return inner_->GetLevelContainer(i);
  }
  engine::Ref<evac::CameraView> GetCamera() override {
    events_.push_back("camera");
    return inner_->GetCamera();
  }
  // From here on calls are passed through without a record, so the lists the tests compare hold
  // just the steps of the cycle.
  engine::Ref<engine::SceneObject> GetFinishObj() override { return inner_->GetFinishObj(); }
  engine::Ref<evac::CanvasTextView> GetCanvasText() override { return inner_->GetCanvasText(); }
  engine::Ref<engine::SceneObject> GetRunner() override { return inner_->GetRunner(); }
  engine::Ref<engine::SceneObject> GetPartyTrigger() override { return inner_->GetPartyTrigger(); }
  engine::Ref<engine::SceneObject> GetElevator(evac::ElevtorType t, int i) override {
    return inner_->GetElevator(t, i);
  }
  engine::Ref<engine::SceneObject> GetBarrel() override { return inner_->GetBarrel(); }
  engine::Ref<engine::SceneObject> GetGun() override { return inner_->GetGun(); }
  engine::Ref<engine::SceneObject> GetHelp() override { return inner_->GetHelp(); }
  engine::Ref<engine::SceneObject> GetWreckingBall() override { return inner_->GetWreckingBall(); }
  engine::Ref<engine::SceneObject> GetFlyCamera() override { return inner_->GetFlyCamera(); }

 private:
  std::shared_ptr<evac::IContent> inner_;
  std::vector<std::string>& events_;
};

// A game entity on the game's content, with the root's channels owned by the test.
class LevelCycleTest : public ::testing::Test {
 protected:
  LevelCycleTest() {
    // Has to come before GameRun, which starts on this folder.
    content_.RemoveEntryPoint();
    game_ = std::make_unique<GameRun>(std::nullopt, content_.Path());
    auto prefabs =
        E().GetSystem<engine::ContentSystem>().TemplateComponent<evac::PrefabsInfo>("PrefabsInfo");
    loader_ = std::make_shared<evac::ContentLoader>(evac::ContentLoader::ctx{.prefabs = prefabs});
    // Stands in the main scene as the container for loose objects, which the game empties at each
    // teardown.
    others_ = &game_->Headless().Create("Others");
    // Listeners first, so that each event is written before the game reacts to it.
    handles_.push_back(
        levelIndex_->Subscribe([this](int i) { events_.push_back("index " + std::to_string(i)); }));
    handles_.push_back(saveGame_->Subscribe([this] { events_.push_back("save"); }));
    handles_.push_back(destroy_->Subscribe([this] {
      events_.push_back("destroy");
      othersAtTeardown_ = others_->Children().size();
    }));
    handles_.push_back(gameState_->Subscribe(
        [this](GameState s) { events_.push_back("state " + evac::ToString(s)); }));
    // Drops anything written while subscribing, so that the record starts with the game entity.
    events_.clear();
    // Created after the listeners above, so its own subscriptions come behind theirs. The channels
    // passed in are the fixture's own objects, which lets a test play the root's part by notifying
    // them.
    game_entity_ = std::make_shared<evac::GameEntity>(evac::GameEntity::ctx{
        .contentLoader = std::make_shared<RecordingContent>(loader_, events_),
        .levelIndex = levelIndex_,
        .gameState = gameState_,
        .GameOver = gameOver_,
        .Finish = finish_,
        ._destroy = destroy_,
        .othersParent = engine::Ref<engine::Transform>(&others_->GetTransform()),
        .saveGame = saveGame_,
        .aimPosition = aimPosition_,
        .onClick = onClick_,
        .drag = drag_,
    });
  }
  // Runs while the engine and the channels still exist, since members are destroyed after this
  // body. The last test has disposed the entity already, so Dispose must bear a second call.
  ~LevelCycleTest() override { game_entity_->Dispose(); }

  engine::Engine& E() { return game_->Engine(); }
  std::vector<std::string> Scenes() {
    return E().GetSystem<engine::SceneManager>().LoadedSceneNames();
  }
  std::vector<engine::Ref<evac::CameraView>> Cameras() {
    std::vector<engine::Ref<evac::CameraView>> found;
    for (const auto& root : E().FindScene("Main")->Roots()) {
      // Roots that are already destroyed may still be listed, and their cameras must not be
      // counted.
      if (!root->IsDestroyed()) {
        for (auto& view : root->FindComponentsInChildren<evac::CameraView>()) found.push_back(view);
      }
    }
    return found;
  }
  // Prepares the first level as the root does, and lets its scene load.
  void StartFirstLevel() {
    gameOver_->Notify();
    // The scene is not there as soon as the level is prepared; the tests give it two frames before
    // they look at the loaded names.
    game_->Headless().RunFrames(2);
    events_.clear();
  }
  void Loose(int count) {
    for (int i = 0; i < count; ++i) game_->Headless().Create("Shell", &others_->GetTransform());
  }

  // Declared before the game that runs on it, and so destroyed after it.
  ContentCopy content_;
  std::unique_ptr<GameRun> game_;
  std::shared_ptr<evac::ContentLoader> loader_;
  engine::SceneObject* others_ = nullptr;
  std::shared_ptr<evac::ObservableValue<int>> levelIndex_ =
      std::make_shared<evac::ObservableValue<int>>(0);
  std::shared_ptr<evac::ObservableValue<GameState>> gameState_ =
      std::make_shared<evac::ObservableValue<GameState>>(GameState::NONE);
  std::shared_ptr<evac::ReactiveTrigger> gameOver_ = std::make_shared<evac::ReactiveTrigger>();
  std::shared_ptr<evac::ReactiveTrigger> finish_ = std::make_shared<evac::ReactiveTrigger>();
  std::shared_ptr<evac::ReactiveTrigger> destroy_ = std::make_shared<evac::ReactiveTrigger>();
  std::shared_ptr<evac::ReactiveTrigger> saveGame_ = std::make_shared<evac::ReactiveTrigger>();
  std::shared_ptr<evac::ReactiveTrigger> onClick_ = std::make_shared<evac::ReactiveTrigger>();
  std::shared_ptr<evac::ObservableValue<glm::vec2>> aimPosition_ =
      std::make_shared<evac::ObservableValue<glm::vec2>>(glm::vec2(0));
  std::shared_ptr<evac::ObservableValue<glm::vec2>> drag_ =
      std::make_shared<evac::ObservableValue<glm::vec2>>(glm::vec2(0));
  std::vector<std::shared_ptr<evac::IDisposable>> handles_;
  std::vector<std::string> events_;
  // A value no test expects, so a teardown that never reached the listener cannot pass for an
  // empty container.
  size_t othersAtTeardown_ = 99;
  std::shared_ptr<evac::GameEntity> game_entity_;
};

TEST_F(LevelCycleTest, TheFirstGameOverPreparesTheSavedLevelInOrder) {
  // The value does not change, so no "index 0" may appear in the record below.
  levelIndex_->SetValue(0);
  Loose(2);
  gameOver_->Notify();
  EXPECT_EQ(events_,
            (std::vector<std::string>{"destroy", "save", "container 0", "camera", "state START"}))
      << "the index is 0 already: no notification";
  // Checked before any frame has run: the container must be empty as soon as the notification
  // returns.
  EXPECT_EQ(others_->Children().size(), 0u) << "the container is emptied even at start-up";
  EXPECT_FALSE(E().GetPrefs().HasKey("level"));
  ASSERT_EQ(Cameras().size(), 1u);
  game_->Headless().RunFrames(2);
  EXPECT_EQ(Scenes(), (std::vector<std::string>{"Main", "Level1"}));
}

TEST_F(LevelCycleTest, RestartingAfterALossKeepsTheIndexAndTearsTheLevelDown) {
  StartFirstLevel();
  const auto firstCamera = Cameras().at(0);
  // Held on purpose: the old logic can be questioned after the restart, and its address cannot be
  // reused, so the later comparison of the two pointers is meaningful.
  const auto firstLogic = game_entity_->CurrentLogic();
  // A weak pointer, because a shared one would itself keep the level alive and spoil the check
  // that it is freed.
  const std::weak_ptr<evac::LevelEntity> firstLevel = firstLogic->CurrentLevel();
  gameState_->SetValue(GameState::GAMEOVER);
  Loose(3);
  // Removes the "state GAMEOVER" written above, leaving only what the tap causes.
  events_.clear();

  onClick_->Notify();
  EXPECT_EQ(events_,
            (std::vector<std::string>{"destroy", "save", "container 0", "camera", "state START"}));
  EXPECT_EQ(othersAtTeardown_, 3u) << "listeners before the game see the container as it was";
  EXPECT_EQ(others_->Children().size(), 0u);
  EXPECT_FALSE(firstCamera) << "the last level's camera went with it";
  EXPECT_FALSE(firstLogic->HasLevel());
  EXPECT_FALSE(firstLogic->HasCamera());
  EXPECT_TRUE(firstLevel.expired())
      << "the torn-down level is freed, not kept by the shell that stays";
  EXPECT_NE(game_entity_->CurrentLogic(), firstLogic);
  EXPECT_EQ(Cameras().size(), 1u);
  EXPECT_FALSE(E().GetPrefs().HasKey("level")) << "a restart does not write the level setting";

  game_->Headless().RunFrames(2);
  EXPECT_EQ(Scenes(), (std::vector<std::string>{"Main", "Level1"}))
      << "unloaded, then loaded afresh";
}

TEST_F(LevelCycleTest, AWinGoesOnToTheNextLevelAndRecordsIt) {
  StartFirstLevel();
  gameState_->SetValue(GameState::FINISH);
  events_.clear();
  onClick_->Notify();
  // Unlike a restart, the index moves on after the teardown and before the save, so that the save
  // and the container request already belong to the new level.
  EXPECT_EQ(events_, (std::vector<std::string>{"destroy", "index 1", "save", "container 1",
                                               "camera", "state START"}));
  // The default of -1 tells a missing setting from a written one.
  EXPECT_EQ(E().GetPrefs().GetInt("level", -1), 1);
  game_->Headless().RunFrames(2);
  EXPECT_EQ(Scenes(), (std::vector<std::string>{"Main", "Level2"}));

  // Past the last level the index keeps growing; the content wraps it.
  levelIndex_->SetValue(2);
  gameState_->SetValue(GameState::FINISH);
  onClick_->Notify();
  // 2 + 1 = 3, one past the last of the three levels; 3 % 3 = 0, hence Level1 again.
  EXPECT_EQ(levelIndex_->Value(), 3);
  game_->Headless().RunFrames(2);
  EXPECT_EQ(Scenes(), (std::vector<std::string>{"Main", "Level1"}));
}

TEST_F(LevelCycleTest, AWinAtTheLargestIndexGoesOnToTheNextLevelOfTheSetWithoutOverflowing) {
  StartFirstLevel();
  constexpr int kLargest = std::numeric_limits<int>::max();  // 3 * 715827882 + 1: the second level
  levelIndex_->SetValue(kLargest);                           // as a saved record may hold it
  gameState_->SetValue(GameState::FINISH);
  events_.clear();
  onClick_->Notify();
  // Adding one to the largest int would overflow, which is undefined for signed numbers. Going
  // back by three keeps the place in the set: 2147483647 - 3 + 1 = 2147483645, which leaves 2 when
  // divided by 3, the third level.
  EXPECT_EQ(levelIndex_->Value(), kLargest - 2)
      << "one whole pass of three levels back, then one on";
  EXPECT_EQ(E().GetPrefs().GetInt("level", -1), kLargest - 2);
  EXPECT_EQ(gameState_->Value(), GameState::START);
  game_->Headless().RunFrames(2);
  EXPECT_EQ(Scenes(), (std::vector<std::string>{"Main", "Level3"}));
}

TEST_F(LevelCycleTest, TapsInOtherStatesChangeNothing) {
  StartFirstLevel();
  for (GameState state : {GameState::PLAY, GameState::JUMPTOHELICOPTER, GameState::NONE}) {
    gameState_->SetValue(state);
    // Setting the state is itself recorded, so it is cleared before the tap.
    events_.clear();
    onClick_->Notify();
    EXPECT_TRUE(events_.empty()) << evac::ToString(state);
  }
  // The counter-check: the same tap does act in START, so the silence above comes from the states
  // and not from a dead channel.
  gameState_->SetValue(GameState::START);
  onClick_->Notify();
  EXPECT_EQ(gameState_->Value(), GameState::PLAY);
}

TEST_F(LevelCycleTest, DisposingTheGameTakesTheLevelWithIt) {
  StartFirstLevel();
  const auto camera = Cameras().at(0);
  game_entity_->Dispose();
  // The reference turns empty without a frame being run, so the camera goes within Dispose.
  EXPECT_FALSE(camera);
  events_.clear();
  gameOver_->Notify();
  onClick_->Notify();
  // The test's listeners are still subscribed, so a teardown, a save or a change of state would be
  // written here. An empty list shows that the disposed game no longer reacts to the channels.
  EXPECT_TRUE(events_.empty());
}

}  // namespace
