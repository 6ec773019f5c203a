/*
 * Assembles a runner in order: the object, its RunnerView, the animator cell and two triggers, the
 * presenter, and last the view's set-up. Presenter and view are given the same cell, triggers and
 * game state, and so can work together without holding each other.
 */
#include "runner/runner_entity.h"

#include <stdexcept>
#include <utility>

#include "engine/content/instantiate.h"
#include "runner/runner_pm.h"
#include "runner/runner_view.h"

namespace evac {

RunnerEntity::RunnerEntity(ctx context) : _ctx(std::move(context)) {
  const LevelContainer::RunnerObject& record = *_ctx.runner;
  _object = engine::Instantiate(_ctx.view, record.position, record.roatation);
  _view = _object->FindComponent<RunnerView>();
  if (!_view) {
    // A constructor that throws never reaches this class's destructor, so the object just placed
    // has to be destroyed here.
    engine::Destroy(_object);
    throw std::runtime_error("the runner template has no RunnerView");
  }

  // Made before the presenter and the view, since both receive these same pointers.
  _anim = std::make_shared<ObservableValue<engine::Ref<engine::Animator>>>();
  ending = std::make_shared<ReactiveTrigger>();
  gameOver = std::make_shared<ReactiveTrigger>();

  // The presenter hears the current state before the view listens: a level built while the
  // previous one's GAMEOVER still stands does not stop its own zombies.
  _pm = AddUnsafe(std::make_shared<RunnerPm>(RunnerPm::ctx{
      .gameState = _ctx.gameState, ._anim = _anim, .ending = ending, .gameOver = gameOver}));

  BuildOrDispose([this] { SetUpView(); });  // a half-made runner leaves the scene
}

void RunnerEntity::SetUpView() {
  const LevelContainer::RunnerObject& record = *_ctx.runner;
  // The record supplies type, start state and party; this entity supplies `_anim`, `ending` and
  // `gameOver`; the rest comes from the level's context.
  _view->SetMain(RunnerView::Ctx{
      .gameState = _ctx.gameState,
      .type = record.type,
      .startState = record.state,
      .finishPlace = _ctx.finishPlace,
      .PartyNum = record.party,
      ._anim = _anim,
      .menToRescue = _ctx.menToRescue,
      .rescueManIndex = _ctx.rescueManIndex,
      .oneRescued = _ctx.oneRescued,
      .survivors = _ctx.survivors,
      .oneCatched = _ctx.oneCatched,
      .party = _ctx.party,
      .ending = ending,
      .SpeedUp = _ctx.SpeedUp,
      .gameOver = gameOver,
      .zombies = _ctx.zombies,
      .rewards = _ctx.rewards,
  });
}

void RunnerEntity::OnDispose() {
  BaseDisposable::OnDispose();
  // The Ref is tested because the object may already have been destroyed.
  if (_object) engine::Destroy(_object);
}

}  // namespace evac
