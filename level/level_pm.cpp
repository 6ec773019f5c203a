/*
 * Builds everything a level contains from its records and links the parts through shared lists,
 * counters and triggers. Build makes these first, then the finish, the runners and the props, and
 * hands each part the ones it needs. When the state turns to PLAY, party 0 is told to go. Each
 * catch sorts the survivors afresh or, with none left, ends the game; each rescue raises a
 * counter. Every frame the centre of the moving survivors goes to look_point.
 */
#include "level/level_pm.h"

#include <algorithm>
#include <utility>

#include "core/ticks.h"
#include "level/level_rewards_pm.h"
#include "level/level_sounds.h"
#include "props/elevator_entity.h"
#include "props/finish_entity.h"
#include "props/fly_camera_entity.h"
#include "props/help_entity.h"
#include "props/party_trigger_entity.h"
#include "runner/runner_entity.h"
#include "shooting/barrel_entity.h"
#include "shooting/gun_entity.h"
#include "shooting/wrecking_ball_entity.h"

namespace evac {

namespace {

// A start place still at the origin, give or take rounding, has not been set yet.
bool IsApproximatelyZero(glm::vec3 v) { return glm::dot(v, v) < 1e-10f; }

}  // namespace

LevelPm::LevelPm(ctx context) : _ctx(std::move(context)) {
  BuildOrDispose([this] { Build(); });  // a level that fails half-built leaves nothing in the scene
}

void LevelPm::Build() {
  // The shared objects are made before any part, because each part's ctx copies the pointers; one
  // made later would be handed over as null.
  menToRescue = std::make_shared<TouchbleListCell>(std::make_shared<TouchbleList>());
  survivors = std::make_shared<TouchbleListCell>(std::make_shared<TouchbleList>());
  rescueManIndex = std::make_shared<ObservableValue<int>>(0);
  oneRescued = std::make_shared<ReactiveTrigger>();
  oneCatched = std::make_shared<ReactiveTrigger>();
  party = std::make_shared<ReactiveEvent<int>>();
  lookAtCrowd = std::make_shared<ObservableValue<bool>>(true);
  flyCamerasIamObject = std::make_shared<ObservableValue<std::shared_ptr<AimObjectList>>>(
      std::make_shared<AimObjectList>());
  zombies = std::make_shared<SceneObjectListCell>(std::make_shared<SceneObjectList>());
  // First: a catch is heard before whatever it leads to (the end of the game, say).
  AddUnsafe(std::make_shared<LevelSounds>(
      LevelSounds::ctx{.oneCatched = oneCatched, .oneRescued = oneRescued, .party = party}));

  // The finish comes before the runners because they are given finishPlace, which is set here.
  SpawnFinsh();
  SpawnRunners();
  // Waits until all runners are spawned, since startPlace may come from any of their records.
  CalcDistancesRescue();
  AddUnsafe(
      oneRescued->Subscribe([this] { rescueManIndex->SetValue(rescueManIndex->Value() + 1); }));
  // The list is read as it stands when the trigger fires, so a caught runner must have left
  // survivors by then.
  AddUnsafe(oneCatched->Subscribe([this] { CalcDistanceSurvivors(); }));
  // Puts the survivors in order for the start; after this only a catch sorts them again.
  CalcDistanceSurvivors();
  // Needs startPlace and finishPlace, so it has to follow the spawning of the finish and the
  // runners.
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
  // finishPlace then keeps the value it had.
  if (!_ctx.Level->finish) return;  // a level of hand-made records may have none
  AddUnsafe(std::make_shared<FinishEntity>(FinishEntity::ctx{
      .gameState = _ctx.gameState,
      .view = _ctx.content->GetFinishObj(),
      .finish = _ctx.Level->finish,
      .cam_target = _ctx.cam_target,
      .zombies = zombies,
      .survivors = survivors,
  }));
  finishPlace = _ctx.Level->finish->position;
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
      // Later records leave it alone once it is set. A position within 0.00001 units of the origin
      // counts as not set.
      startPlace = record->position;
    }
  }
}

void LevelPm::SpawnPartyTriggers() {
  // The triggers share the event that Go fires with 0, as do the runners and the elevators.
  for (const auto& record : _ctx.Level->partyTriggers) {
    AddUnsafe(std::make_shared<PartyTriggerEntity>(PartyTriggerEntity::ctx{
        .view = _ctx.content->GetPartyTrigger(),
        .trigger = record,
        .party = party,
    }));
  }
}

void LevelPm::SpawnElevators() {
  for (const auto& record : _ctx.Level->elevators) {
    // The view depends on the record's type and index, while the other props here have one view
    // per kind.
    AddUnsafe(std::make_shared<ElevatorEntity>(ElevatorEntity::ctx{
        .view = _ctx.content->GetElevator(record->type, record->index),
        .elevator = record,
        .party = party,
    }));
  }
}

void LevelPm::SpawnBarrels() {
  for (const auto& record : _ctx.Level->barrels) {
    // Barrels, wrecking balls and fly cameras share this list. The cameras are built last, so
    // whatever the others add while being built is already in it.
    AddUnsafe(std::make_shared<BarrelEntity>(BarrelEntity::Ctx{
        .view = _ctx.content->GetBarrel(),
        .barrel = record,
        .flyCamerasIamObject = flyCamerasIamObject,
    }));
  }
}

void LevelPm::SpawnWreckingBalls() {
  for (const auto& record : _ctx.Level->wreckinBalls) {
    AddUnsafe(std::make_shared<WreckingBallEntity>(WreckingBallEntity::Ctx{
        .view = _ctx.content->GetWreckingBall(),
        .wreckinBall = record,
        .flyCamerasIamObject = flyCamerasIamObject,
    }));
  }
}

void LevelPm::SpawnGun() {
  // There is one gun per level and no record for it; it is given the aim and the game state
  // instead.
  AddUnsafe(std::make_shared<GunEntity>(GunEntity::Ctx{
      .view = _ctx.content->GetGun(),
      .aimPosition = _ctx.aimPosition,
      .gameState = _ctx.gameState,
  }));
}

void LevelPm::SpawnHelps() {
  for (const auto& record : _ctx.Level->helps) {
    // A help gets no game state and no party event, just its view and its record.
    AddUnsafe(std::make_shared<HelpEntity>(HelpEntity::ctx{
        .view = _ctx.content->GetHelp(),
        .help = record,
    }));
  }
}

void LevelPm::FlyCameras() {
  for (const auto& record : _ctx.Level->cameras) {
    AddUnsafe(std::make_shared<FlyCameraEntity>(FlyCameraEntity::ctx{
        .view = _ctx.content->GetFlyCamera(),
        .camera = record,
        .gameState = _ctx.gameState,
        .flyCamerasIamObject = flyCamerasIamObject,
    }));
  }
}

// ---------------------------------------------------------------- crowd tracking

void LevelPm::CalcDistancesRescue() {
  // Sorts a copy and publishes that, so the order does not change under anyone still walking the
  // old list. The men themselves are shared by both lists. Distances of 12, 5 and 9 from the start
  // end up as 5, 9, 12, and equal ones keep their order.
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
  // Checked before sorting: with the last survivor gone the game is over, and the empty list stays
  // as it is.
  if (survivors->Value()->empty()) {
    _ctx.gameState->SetValue(GameState::GAMEOVER);
    return;
  }
  auto sorted = std::make_shared<TouchbleList>(*survivors->Value());
  for (auto& man : *sorted) {
    // Measured at the moment of the call, so runners who overtake each other change places only at
    // the next catch.
    man->distanceToFinish(glm::distance(finishPlace, man->GetTransform().Position()));
  }
  // Hindmost first: the zombies chase the civilian furthest from the finish.
  std::stable_sort(sorted->begin(), sorted->end(), [](const auto& a, const auto& b) {
    return a->distanceToFinish() > b->distanceToFinish();
  });
  // Distances of 4, 20 and 11 give the order 20, 11, 4, so the first entry is the one furthest
  // behind.
  survivors->SetValue(std::move(sorted));
}

void LevelPm::ReactGameState(GameState state) {
  if (state == GameState::PLAY) Go();
}

// Party 0 is the one that sets off when play begins; the event carries the number of the party.
void LevelPm::Go() { party->Notify(0); }

void LevelPm::FormingCrowdCenter() {
  // While lookAtCrowd is false, look_point keeps its last value.
  if (lookAtCrowd->Value()) _ctx.look_point->SetValue(CenterOfCrowd(*survivors->Value()));
}

glm::vec3 LevelPm::CenterOfCrowd(const TouchbleList& list) const {
  glm::vec3 sum(0.0f);
  float count = 0.0f;
  for (const auto& man : list) {
    // Waiting runners would pull the centre away from the group: two moving at x = 2 and x = 6
    // give 4, but one waiting at x = 40 would make it 16.
    if (man->isWaiting()) continue;
    sum += man->GetTransform().Position();
    count += 1.0f;
  }
  return sum / count;  // 0 / 0 with nobody on the move
}

}  // namespace evac
