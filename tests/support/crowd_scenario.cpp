/*
 * Builds a playable level on a headless engine from plain plan structs. The constructor writes a
 * small content folder, boots the engine on it, loads the street and creates the observable
 * channels. Build then turns a plan into level records and gives them to a LevelPm together with
 * those channels and the prefab templates. A test drives the level by setting the shared channels
 * and running the engine, and reads the outcome from the runner views, the trace and the collected
 * errors. The level has to be disposed of before the engine shuts down.
 */
#include "tests/support/crowd_scenario.h"

#include <filesystem>
#include <fstream>

#include "app/game_sounds.h"
#include "app/icontent.h"
#include "app/level.h"
#include "app/level_container.h"
#include "app/prefabs_info.h"
#include "engine/audio/audio.h"
#include "engine/boot/boot.h"
#include "engine/content/content_system.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/scene.h"
#include "main/game_boot.h"

namespace evac::test {

namespace {

namespace fs = std::filesystem;

// Hands out the templates of the content's PrefabsInfo, as the game's content provider does.
class TemplateContent : public IContent {
 public:
  // The runner template is passed separately from the prefabs, so a plan can swap the runner and
  // keep every other template.
  TemplateContent(engine::Ref<PrefabsInfo> prefabs, engine::Ref<engine::SceneObject> runner)
      : prefabs_(std::move(prefabs)), runner_(std::move(runner)) {}
  // Null, because the level's data does not come through the content here: Build hands its
  // container to LevelPm directly.
  std::shared_ptr<const LevelContainer> GetLevelContainer(int) override { return nullptr; }
  engine::Ref<CameraView> GetCamera() override { return prefabs_->camera; }
  engine::Ref<engine::SceneObject> GetFinishObj() override { return prefabs_->finishObj; }
  engine::Ref<CanvasTextView> GetCanvasText() override { return prefabs_->canvasTextView; }
  engine::Ref<engine::SceneObject> GetRunner() override { return runner_; }
  engine::Ref<engine::SceneObject> GetPartyTrigger() override { return Objects().partyTriggerView; }
  // Blue elevators use entry 0 whatever the index; other types take the entry at `index`. An index
  // outside the list throws from at().
  engine::Ref<engine::SceneObject> GetElevator(ElevtorType type, int index) override {
    return Objects().elevators.at(type == ElevtorType::blue ? 0 : static_cast<size_t>(index));
  }
  engine::Ref<engine::SceneObject> GetBarrel() override { return Objects().barrelView; }
  engine::Ref<engine::SceneObject> GetGun() override { return Objects().gunView; }
  engine::Ref<engine::SceneObject> GetHelp() override { return Objects().helpView; }
  engine::Ref<engine::SceneObject> GetWreckingBall() override { return Objects().wreckingBall; }
  engine::Ref<engine::SceneObject> GetFlyCamera() override { return Objects().flyCameraView; }
  void Dispose() override {}

 private:
  const PrefabsInfo::Objects& Objects() const { return prefabs_->objects; }

  engine::Ref<PrefabsInfo> prefabs_;
  engine::Ref<engine::SceneObject> runner_;
};

// Creates the parent folders first and replaces a file that already exists, so callers need not
// prepare anything.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The repository's templates and physics settings, on a course of the tests' own.
void MakeContent(const fs::path& root) {
  const fs::path repo = fs::path(EVAC_SOURCE_DIR) / "content";
  fs::copy_file(repo / "project.json", root / "project.json");
  for (const char* folder : {"Templates", "Animators", "Materials"}) {
    fs::copy(repo / folder, root / folder, fs::copy_options::recursive);
  }
  // Written after the copy, into the temporary content alone, so the repository's templates stay
  // as they are. Its skin list has a single body, and its navigation agent starts disabled.
  Write(root / "Templates/OneBodyRunner.json", R"({"name": "OneBodyRunner",
    "components": [{"type": "RunnerView", "skin": ["Zombie"]}, {"type": "NavAgent", "enabled": false}],
    "children": [{"name": "Zombie", "components": [{"type": "Animator", "controller": "Runner"}]}]})");
  // The order matters: Course stands at index 1, the number by which the constructor loads it.
  Write(root / "build.json", R"({"scenes": ["Main", "Course"]})");
  Write(root / "Scenes/Main.json", R"({"objects": []})");
  // A straight street, 14 wide, from z = -30 to z = 190.
  Write(root / "Scenes/Course.json", R"({"objects": [
    {"name": "Ground", "transform": {"position": [0, -0.5, 80]},
     "components": [{"type": "BoxCollider", "size": [14, 1, 220], "navArea": "Walkable"}]}]})");
}

}  // namespace

CrowdScenario::CrowdScenario(GameState initial) {
  MakeContent(content_.Path());
  // Both sinks are attached before Boot, so records and errors from booting and from loading the
  // course are kept too. They capture `this`, which is one reason the class cannot be copied.
  engine->GetTrace().AddSink(
      [this](const nlohmann::ordered_json& record) { trace.push_back(record); });
  engine->GetLog().AddSink([this](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  });
  engine::Boot(*engine,
               {.contentDir = content_.Path(), .registerComponents = RegisterGameComponents});
  DefineGameSounds(engine->GetSystem<engine::Audio>());  // traced, as in a headless game
  engine->GetSystem<engine::SceneManager>().LoadSceneAdditive(1);
  engine.RunFrames(1);  // the course loads and bakes
  // The level is built later, so it starts out in this state and does not see it arrive as a
  // change.
  gameState = std::make_shared<ObservableValue<GameState>>(initial);
  lookPoint = std::make_shared<ObservableValue<glm::vec3>>(glm::vec3(0.0f));
  aimPosition = std::make_shared<ObservableValue<glm::vec2>>(glm::vec2(0.0f));
  // Every scenario gets new channels that start at zero, so no balance or bonus carries over
  // between tests.
  rewards = {
      .showCanvasText = std::make_shared<ReactiveEvent<CnavasTextObject>>(),
      .shopCurrencyAmount = std::make_shared<ObservableValue<int>>(0),
      .bonusCoinsLvl = std::make_shared<ObservableValue<int>>(0),
      .flyDistance = std::make_shared<ObservableValue<float>>(0.0f),
  };
}

// `level` is null when Build was never called. Otherwise it goes first, while the scene objects it
// works with still have a running engine. `content_` is declared before `engine`, so the content
// folder is removed only after the engine is gone.
CrowdScenario::~CrowdScenario() {
  if (level) level->Dispose();
  engine->Shutdown();
}

LevelPm& CrowdScenario::Build(const LevelPlan& plan) {
  LevelContainer container;
  container.enemySpeedUp = plan.speedUp;
  auto finish = std::make_shared<LevelContainer::FinishObject>();
  // The default finish at z = 150 lies within the street, which ends at z = 190.
  finish->position = plan.finish;
  container.finish = finish;
  // The records keep the order of the plan, so a test can find a runner by its place in
  // `plan.runners`.
  for (const RunnerPlan& r : plan.runners) {
    auto record = std::make_shared<LevelContainer::RunnerObject>();
    record->position = r.position;
    record->type = r.type;
    record->state = r.state;
    record->party = r.party;
    container.runners.push_back(record);
  }
  for (const PropPlan& p : plan.barrels) {
    container.barrels.push_back(std::make_shared<LevelContainer::BarrelObject>(
        LevelContainer::BarrelObject{.position = p.position, .aimIndex = p.aimIndex}));
  }
  for (const PropPlan& p : plan.wreckingBalls) {
    container.wreckinBalls.push_back(std::make_shared<LevelContainer::WreckingBallObject>(
        LevelContainer::WreckingBallObject{.position = p.position, .aimIndex = p.aimIndex}));
  }
  // Copies each record into a shared pointer to const, so the container does not depend on the
  // plan's lifetime. `decltype(record)` is a const reference here; decay_t strips it to the plain
  // record type, which lets one lambda serve all four lists.
  auto share = [](auto& list, const auto& records) {
    for (const auto& record : records) {
      list.push_back(std::make_shared<const std::decay_t<decltype(record)>>(record));
    }
  };
  share(container.partyTriggers, plan.partyTriggers);
  share(container.elevators, plan.elevators);
  share(container.helps, plan.helps);
  share(container.cameras, plan.cameras);
  auto& content = engine->GetSystem<engine::ContentSystem>();
  // Both lookups go by template name, so `plan.runnerTemplate` must name a file in the generated
  // Templates folder, such as "Runner" or "OneBodyRunner".
  auto templates =
      std::make_shared<TemplateContent>(content.TemplateComponent<PrefabsInfo>("PrefabsInfo"),
                                        content.TemplateRoot(plan.runnerTemplate));
  // The level receives the same channel objects that the scenario exposes, so setting `gameState`
  // or `aimPosition` in a test reaches it directly. `evac::Level` is qualified because inside this
  // class plain `Level` names the accessor.
  level = std::make_shared<LevelPm>(LevelPm::ctx{
      .content = templates,
      .gameState = gameState,
      .Level = std::make_shared<const evac::Level>(container),
      .aimPosition = aimPosition,
      .look_point = lookPoint,
      .cam_target = std::make_shared<ObservableValue<engine::Ref<engine::Transform>>>(),
      .rewards = rewards,
  });
  return *level;
}

// Looks only at live roots of the active scene. Once a runner is destroyed the later ones move up:
// if the first of three goes, Runner(0) returns the former second and Runner(2) throws.
std::vector<engine::Ref<RunnerView>> CrowdScenario::Runners() const {
  std::vector<engine::Ref<RunnerView>> views;
  for (const auto& root : engine::Engine::Current().ActiveScene().Roots()) {
    if (root->IsDestroyed()) continue;
    if (auto view = root->FindComponent<RunnerView>()) views.push_back(view);
  }
  return views;
}

std::vector<nlohmann::ordered_json> CrowdScenario::TraceOf(const std::string& type) const {
  std::vector<nlohmann::ordered_json> found;
  for (const auto& record : trace) {
    // The default keeps a record without a "type" from throwing; it simply matches no named type.
    if (record.value("type", "") == type) found.push_back(record);
  }
  return found;
}

}  // namespace evac::test
