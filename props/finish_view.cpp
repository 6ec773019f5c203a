#include "props/finish_view.h"

#include <cmath>

#include "app/game_sounds.h"
#include "core/lifetime.h"
#include "engine/anim/animator.h"
#include "engine/loop/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "props/finisher_entry.h"
#include "props/finsh_camera_trigger.h"
#include "props/prop_trace.h"
#include "props/smile_particles_view.h"
#include "runner/runner_view.h"

namespace evac {

namespace {

// Destroys the figures beyond the first `keep`.
void KeepFirst(const std::vector<engine::Ref<engine::SceneObject>>& figures, size_t keep) {
  for (size_t i = keep; i < figures.size(); ++i) {
    if (figures[i]) engine::Destroy(figures[i]);
  }
}

}  // namespace

void FinishView::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  SetTimeScale(1.0f);
  enter = std::make_shared<ReactiveTrigger>();
  helicopter->SetActive(false);
  zombs->SetActive(false);
  civs->SetActive(false);

  engine::Ref<FinishView> self(this);
  // Empty until the follow camera publishes its centre.
  AddTo(_ctx.cam_target->Subscribe([self](const engine::Ref<engine::Transform>& target) {
    if (self) self->vcam->lookAt = target;
  }),
        *this);
  AddTo(enter->Subscribe([self] {
    if (self) self->EnterCamTrigger();
  }),
        *this);
  cameraTrigger->SetMain({.enter = enter});
  anim = helicopter->FindComponent<engine::Animator>();
  smileParticlesView->SetMain({.gameState = _ctx.gameState});
}

// ---------------------------------------------------------------- the approach

// The finish belongs to play: once the level is lost, a civilian pushed on by the horde (the
// eaten last one still counts as one) neither slows the game down nor wins it.
bool FinishView::InPlay() const {
  return _ctx.gameState && _ctx.gameState->Value() == GameState::PLAY;
}

void FinishView::EnterCamTrigger() {
  if (InPlay()) Approach(engine::Ref<FinishView>(this));
}

engine::Routine FinishView::Approach(engine::Ref<FinishView> self) {
  self->vcam->Owner().SetActive(true);
  TraceProp(*self, "finish_approach");
  co_await engine::Delay(kSlowDownMs);
  if (!self) co_return;  // the level went away: no slow motion without a finish
  self->SetTimeScale(kSlowMotion);
}

// ---------------------------------------------------------------- the line and the jump

void FinishView::OnTriggerBegin(engine::Ref<engine::Collider> other) {
  if (reached || !InPlay() || !IsFinisher(other)) return;
  reached = true;
  TraceProp(*this, "finish_reached", {{"by", other->Owner().Name()}});
  Jump();
}

void FinishView::Jump() { JumpSequence(engine::Ref<FinishView>(this)); }

engine::Routine FinishView::JumpSequence(engine::Ref<FinishView> self) {
  // The last step needs no scene object: it writes through the cell held here.
  const std::shared_ptr<ObservableValue<GameState>> gameState = self->_ctx.gameState;
  gameState->SetValue(GameState::JUMPTOHELICOPTER);
  if (self) self->LeapOfTheCrowd();
  co_await engine::Delay(kSceneMs);
  if (!self) co_return;
  self->helicopter->SetActive(true);
  PlaySound(sounds::kHelicopter);
  self->zombs->SetActive(true);
  self->civs->SetActive(true);
  self->Calc();
  self->_camera->SetActive(true);
  self->SetTimeScale(1.0f);
  co_await engine::Delay(kFlyAwayMs);
  if (!self) co_return;
  if (self->anim) self->anim->SetTrigger("FlyAway");
  co_await engine::Delay(kFinishMs);
  // A level that was replaced meanwhile keeps its own state.
  if (gameState->Value() == GameState::JUMPTOHELICOPTER) gameState->SetValue(GameState::FINISH);
}

void FinishView::LeapOfTheCrowd() const {
  for (const engine::Ref<ITouchble>& survivor : *_ctx.survivors->Value()) {
    const ITouchble* man = survivor.TryGet();
    if (!man || man->isWaiting()) continue;
    if (auto runner = man->GetTransform().Owner().FindComponent<RunnerView>()) runner->JumpToHeli();
  }
}

void FinishView::Calc() {
  const size_t z = _ctx.zombies->Value()->size();
  const size_t s = _ctx.survivors->Value()->size();
  KeepFirst(zombies, z);
  KeepFirst(civilians, s);
  TraceProp(*this, "helicopter_scene", {{"zombies", z}, {"survivors", s}});
}

// ---------------------------------------------------------------- speed

void FinishView::OnDestroyed() { SetTimeScale(1.0f); }

void FinishView::SetTimeScale(float scale) const {
  float& timeScale = GetEngine().GetTime().timeScale;
  if (timeScale == scale) return;
  timeScale = scale;
  GetEngine().GetTrace().Record("time_scale", {{"value", std::round(scale * 1000.0) / 1000.0}});
}

}  // namespace evac
