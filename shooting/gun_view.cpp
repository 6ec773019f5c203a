/*
 * Drives the gun from three inputs: the game state shows or hides it, the aim position places and
 * turns it, and the pointer sets its animation speed each frame. SetMain makes both subscriptions
 * and ties them to this component. The gun moves only when Track is called, which here happens on
 * an aim notification.
 */
#include "shooting/gun_view.h"

#include "core/lifetime.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace evac {

void GunView::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  // The callbacks hold this Ref instead of a bare this, and test it before touching the view.
  engine::Ref<GunView> self(this);
  AddTo(_ctx.gameState->Subscribe([self](GameState state) {
    if (!self) return;
    const bool over = state == GameState::FINISH || state == GameState::GAMEOVER ||
                      state == GameState::JUMPTOHELICOPTER;
    self->Owner().SetActive(!over);
  }),
        *this);
  AddTo(_ctx.aimPosition->Subscribe([self](glm::vec2 aim) {
    if (self) self->Track(aim);
  }),
        *this);
  _animator = Owner().FindComponent<engine::Animator>();
}

void GunView::Track(glm::vec2 aimPosition) {
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (!camera) return;
  const engine::Transform& view = camera->GetTransform();
  const engine::Ray ray = camera->ScreenRay(aimPosition);
  // The offset is turned by the camera before it is added: a camera at (0, 10, 0) with no rotation
  // puts the gun at (0, 9, 1.5).
  GetTransform().SetPositionAndRotation(view.Position() + view.Rotation() * kCameraOffset,
                                        engine::LookRotation(ray.direction));
}

void GunView::OnFrame() {
  if (_animator)
    _animator->SetSpeed(GetEngine().GetSystem<engine::Input>().PointerHeld() ? 1.0f : 0.0f);
}

}  // namespace evac
