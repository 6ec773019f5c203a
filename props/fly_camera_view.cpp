/*
 * Runs a timed camera shot when play begins. Aim picks the virtual camera's target from the aim
 * list, and the Shot coroutine waits, shows the object and hides it again.
 */
#include "props/fly_camera_view.h"

#include <stdexcept>

#include "core/lifetime.h"
#include "engine/scene/scene_object.h"
#include "props/prop_trace.h"

namespace evac {

void FlyCameraView::SetMain(ctx context) {
  _ctx = std::move(context);
  vCam = Owner().FindComponent<engine::VirtualCamera>();
  if (!vCam) {
    throw std::runtime_error("the fly camera \"" + Owner().Name() + "\" has no VirtualCamera");
  }
  delay = _ctx._delay;
  aimIndex = _ctx._aimIndex;

  // The callbacks hold a Ref, not a bare `this`, so that they can tell when the component is gone.
  engine::Ref<FlyCameraView> self(this);
  AddTo(_ctx.gameState->Subscribe([self](GameState state) {
    if (self) self->ReactGameState(state);
  }),
        *this);
  AddTo(_ctx.flyCamerasIamObject->Subscribe([self](const std::shared_ptr<AimObjectList>& aims) {
    if (self) self->Aim(aims);
  }),
        *this);
}

void FlyCameraView::Aim(const std::shared_ptr<AimObjectList>& aims) {
  if (!aims) return;
  // The loop does not stop at a match: with aimIndex 2 and entries 1, 2, 2, the third one wins.
  for (const AimObject& aim : *aims) {
    if (aim.index == aimIndex) vCam->lookAt = aim.transform;
  }
}

void FlyCameraView::ReactGameState(GameState state) {
  if (state == GameState::PLAY) TurnOn();
}

void FlyCameraView::TurnOn() { Shot(engine::Ref<FlyCameraView>(this)); }

// With a delay of 500 ms the object is active from 500 to 2500 ms. `self` is not tested after the
// waits; the catch ends the shot if the view is gone.
engine::Routine FlyCameraView::Shot(engine::Ref<FlyCameraView> self) {
  try {
    // Tested once, before the delay: a target that arrives later does not revive this shot.
    if (!self->vCam->lookAt) co_return;
    co_await engine::Delay(self->_ctx._delay);
    self->Owner().SetActive(true);
    TraceProp(*self, "fly_camera", {{"aimIndex", self->aimIndex}});
    co_await engine::Delay(kShotMs);
    self->Owner().SetActive(false);
  } catch (const engine::DestroyedObjectError&) {
    // The level went away before or during the shot.
  }
}

}  // namespace evac
