/*
 * Turns changes of the game state and the level index into HUD text, a play clock and analytics
 * events. SetMain comes first: it stores the shared observables, hands them on to the aim,
 * countdown, result, drag and fail parts, and fetches the reporter. From then on the state drives
 * the work: START raises the level counter, PLAY starts the clock and reports, FINISH and GAMEOVER
 * stop the clock and report the outcome. Events read the index, counter and clock at the moment
 * they are built, so those values must be current by then.
 */
#include "ui/game_info_view.h"

#include <cstdint>

#include "app/saturating_add.h"
#include "core/lifetime.h"
#include "engine/content/scene_manager.h"
#include "engine/loop/engine.h"
#include "engine/services/analytics_reporter.h"
#include "shooting/aim_entity.h"
#include "ui/button_screen.h"
#include "ui/drag_to_shoot.h"
#include "ui/level_numbers.h"
#include "ui/start_count_view.h"

namespace evac {

void GameInfoView::SetMain(ctx context) {
  _ctx = std::move(context);
  // One scene of the build is not counted as a level: 11 scenes give a set of 10.
  sceneCount = GetEngine().GetSystem<engine::SceneManager>().SceneCountInBuild() - 1;
  // The handlers capture a Ref and test it, so a call that comes after the component is gone does
  // nothing.
  engine::Ref<GameInfoView> self(this);
  AddTo(_ctx.gameState->Subscribe([self](GameState state) {
    if (self) self->ReactGameState(state);
  }),
        *this);
  AddTo(_ctx._levelIndex->Subscribe([self](int i) {
    if (self) self->LevelConunter(i);
  }),
        *this);
  CreateAim();
  CreateStartCount();
  CreateResult();
  CreateDragToShoot();
  CreateFail();
  // Reports dereference this pointer, so no PLAY, FINISH or GAMEOVER may arrive before this line.
  reporter = &GetEngine().GetSystem<engine::AnalyticsReporter>();
  GetEngine().AddQuitHandler([self] {
    if (self) self->OnApplicationQuit();
  });
}

// The reticle lives as long as the HUD.
void GameInfoView::CreateAim() {
  _aim = AddTo(std::make_shared<AimEntity>(AimEntity::Ctx{
                   .view = aimView,
                   .drag = _ctx.drag,
                   .aimPosition = _ctx.aimPosition,
                   .canvas = canvas,
                   .gameState = _ctx.gameState,
               }),
               *this);
}

void GameInfoView::CreateStartCount() {
  _startCount->SetMain({.gameState = _ctx.gameState, ._levelIndex = _ctx._levelIndex});
}

void GameInfoView::CreateResult() {
  _resultScreen->SetMain({.gameState = _ctx.gameState, .onClick = _ctx.onClick});
}

void GameInfoView::CreateDragToShoot() {
  _dragToShootScreen->SetMain({.gameState = _ctx.gameState});
}

void GameInfoView::CreateFail() {
  _failScreen->SetMain({.gameState = _ctx.gameState, .onClick = _ctx.onClick});
}

void GameInfoView::LevelConunter(int i) {
  // In 64 bits: a saved index may be the largest 32-bit one.
  if (levelnumText) levelnumText->SetValue("Level " + std::to_string(int64_t{i} + 1));
}

void GameInfoView::ReactGameState(GameState state) {
  switch (state) {
    case GameState::START:
      _ctx.levelCounter->SetValue(SaturatingAdd(_ctx.levelCounter->Value(), 1));
      break;
    case GameState::PLAY:
      TimeCounter(engine::Ref<GameInfoView>(this));
      SendLevelStartEvent();
      break;
    case GameState::FINISH:
      // The counter loop finds this cleared when its delay ends and stops without adding, so _time
      // keeps the length of the play.
      counting = false;
      SendLevelFinishEvent("win");
      break;
    case GameState::GAMEOVER:
      counting = false;
      SendLevelFinishEvent("lose");
      break;
    // Neither state touches the clock, so one that is running goes on through JUMPTOHELICOPTER.
    case GameState::NONE:
    case GameState::JUMPTOHELICOPTER:
      break;
  }
}

engine::Routine GameInfoView::TimeCounter(engine::Ref<GameInfoView> self) {
  self->_time = 0;
  self->counting = true;
  // Tells this run from one still asleep in its delay. If play ends and restarts within a second,
  // the old loop wakes to find counting true again, but its 1 no longer matches 2, so it ends and
  // _time is not counted twice.
  const int run = ++self->timeCounterRuns;
  while (self && self->counting && self->timeCounterRuns == run) {
    // Counts before waiting, so a started second counts whole: a play of 2.5 s adds at 0, 1 and 2
    // s and reads 3.
    self->_time += 1;
    co_await engine::Delay(kSecondMs);
  }
}

int GameInfoView::CalcLevel(int i) const { return LevelNumberInSet(i, sceneCount); }

int GameInfoView::CalcLoop(int i) const { return LoopThroughSet(i, sceneCount); }

engine::AnalyticsParams GameInfoView::LevelParams() const {
  engine::AnalyticsParams params;
  // The place in the set, unlike the label: with 10 levels, index 12 is sent as 3 while the label
  // reads Level 13.
  params.Add("level_number", CalcLevel(_ctx._levelIndex->Value()));
  params.Add("level_name", CalcLevel(_ctx._levelIndex->Value()));
  params.Add("level_count", _ctx.levelCounter->Value());
  params.Add("level_diff", "standart");
  params.Add("level_loop", CalcLoop(_ctx._levelIndex->Value()));
  return params;
}

void GameInfoView::Report(const std::string& name, const engine::AnalyticsParams& params) {
  reporter->Report(name, params);
  reporter->SendBuffered();
}

void GameInfoView::SendLevelStartEvent() { Report("level_start", LevelParams()); }

void GameInfoView::SendLevelFinishEvent(const std::string& result) {
  engine::AnalyticsParams params = LevelParams();
  params.Add("continue", _continue);
  params.Add("result", result);
  params.Add("time", _time);
  params.Add("progress", 0);
  Report("level_finish", params);
}

// Reports in whatever state the quit comes; the time is that of the current or last play, or 0 if
// none began.
void GameInfoView::OnApplicationQuit() {
  counting = false;
  SendLevelFinishEvent("leave");
}

}  // namespace evac
