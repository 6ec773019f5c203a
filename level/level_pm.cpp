#include "level/level_pm.h"

#include <algorithm>
#include <utility>

#include "core/ticks.h"
#include "level/level_rewards_pm.h"
#include "runner/runner_entity.h"

namespace evac {

namespace {

// A start place still at the origin, give or take rounding, has not been set yet.
bool IsApproximatelyZero(glm::vec3 v) { return glm::dot(v, v) < 1e-10f; }

}  // namespace

LevelPm::LevelPm(ctx context) : _ctx(std::move(context)) {
  BuildOrDispose([this] { Build(); });  // a level that fails half-built leaves nothing in the scene
}

void LevelPm::Build() {
  menToRescue = std::make_shared<TouchbleListCell>(std::make_shared<TouchbleList>());
  survivors = std::make_shared<TouchbleListCell>(std::make_shared<TouchbleList>());
  rescueManIndex = std::make_shared<ObservableValue<int>>(0);
  oneRescued = std::make_shared<ReactiveTrigger>();
  oneCatched = std::make_shared<ReactiveTrigger>();
  party = std::make_shared<ReactiveEvent<int>>();
  lookAtCrowd = std::make_shared<ObservableValue<bool>>(true);
  flyCamerasIamObject =
      std::make_shared<ObservableValue<std::shared_ptr<AimObjectList>>>(std::make_shared<AimObjectList>());
  zombies = std::make_shared<SceneObjectListCell>(std::make_shared<SceneObjectList>());

  SpawnFinsh();
  SpawnRunners();
  CalcDistancesRescue();
  AddUnsafe(oneRescued->Subscribe([this] { rescueManIndex->SetValue(rescueManIndex->Value() + 1); }));
  AddUnsafe(oneCatched->Subscribe([this] { CalcDistanceSurvivors(); }));
  CalcDistanceSurvivors();
  AddUnsafe(std::make_shared<LevelRewardsPm>(LevelRewardsPm::ctx{
      .gameState = _ctx.gameState,
      .crowdCentre = _ctx.look_point,
      .survivors = survivors,
      .startPlace = startPlace,
      .finishPlace = finishPlace,
      .rewards = _ctx.rewards,
  }));
  SpawnPartyTriggers();
  AddUnsafe(_ctx.gameState->Subscribe([this](GameState state) { ReactGameState(state); }));
  SpawnElevators();
  SpawnBarrels();
  SpawnWreckingBalls();
  AddUnsafe(Ticks::EveryFrame().Subscribe([this](uint64_t) { FormingCrowdCenter(); }));
  SpawnGun();
  SpawnHelps();
  if (!_ctx.Level->cameras.empty()) FlyCameras();
}

// ---------------------------------------------------------------- spawning

void LevelPm::SpawnFinsh() {
  // The finish entity with its helicopter joins the level with the props; its place is known now.
  if (_ctx.Level->finish) finishPlace = _ctx.Level->finish->position;
}

void LevelPm::SpawnRunners() {
  for (const auto& record : _ctx.Level->runners) {
    AddUnsafe(std::make_shared<RunnerEntity>(RunnerEntity::ctx{
        .gameState = _ctx.gameState,
        .view = _ctx.content->GetRunner(),
        .runner = record,
        .finishPlace = finishPlace,
        .menToRescue = menToRescue,
        .rescueManIndex = rescueManIndex,
        .oneRescued = oneRescued,
        .survivors = survivors,
        .oneCatched = oneCatched,
        .party = party,
        .SpeedUp = _ctx.Level->speedUp,
        .zombies = zombies,
        .rewards = _ctx.rewards,
    }));
    // The first runner that sets off with its party marks the start, civilian or zombie.
    if (IsApproximatelyZero(startPlace - glm::vec3(0.0f)) && record->state == StartState::rinning) {
      startPlace = record->position;
    }
  }
}

// Party triggers, elevators, barrels, wrecking balls, the gun, help points and fly cameras come
// with the props and the shooting; their steps keep their places in the level's construction.
void LevelPm::SpawnPartyTriggers() {}
void LevelPm::SpawnElevators() {}
void LevelPm::SpawnBarrels() {}
void LevelPm::SpawnWreckingBalls() {}
void LevelPm::SpawnGun() {}
void LevelPm::SpawnHelps() {}
void LevelPm::FlyCameras() {}

// ---------------------------------------------------------------- crowd tracking

void LevelPm::CalcDistancesRescue() {
  auto sorted = std::make_shared<TouchbleList>(*menToRescue->Value());
  for (auto& man : *sorted) {
    man->distanceFromStart(glm::distance(startPlace, man->GetTransform().Position()));
  }
  std::stable_sort(sorted->begin(), sorted->end(), [](const auto& a, const auto& b) {
    return a->distanceFromStart() < b->distanceFromStart();
  });
  menToRescue->SetValue(std::move(sorted));
}

void LevelPm::CalcDistanceSurvivors() {
  if (survivors->Value()->empty()) {
    _ctx.gameState->SetValue(GameState::GAMEOVER);
    return;
  }
  auto sorted = std::make_shared<TouchbleList>(*survivors->Value());
  for (auto& man : *sorted) {
    man->distanceToFinish(glm::distance(finishPlace, man->GetTransform().Position()));
  }
  // Hindmost first: the zombies chase the civilian furthest from the finish.
  std::stable_sort(sorted->begin(), sorted->end(), [](const auto& a, const auto& b) {
    return a->distanceToFinish() > b->distanceToFinish();
  });
  survivors->SetValue(std::move(sorted));
}

void LevelPm::ReactGameState(GameState state) {
  if (state == GameState::PLAY) Go();
}

void LevelPm::Go() { party->Notify(0); }

void LevelPm::FormingCrowdCenter() {
  if (lookAtCrowd->Value()) _ctx.look_point->SetValue(CenterOfCrowd(*survivors->Value()));
}

glm::vec3 LevelPm::CenterOfCrowd(const TouchbleList& list) const {
  glm::vec3 sum(0.0f);
  float count = 0.0f;
  for (const auto& man : list) {
    if (man->isWaiting()) continue;
    sum += man->GetTransform().Position();
    count += 1.0f;
  }
  return sum / count;  // 0 / 0 with nobody on the move
}

}  // namespace evac
