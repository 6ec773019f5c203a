/*
 * Looks up the mover and the animator once at start, then moves the object each frame and probes
 * the ground after the move. The probe sets the fall flag, which the moves read, so the drop
 * begins one frame after the ground is lost.
 */
#include "extras/zombie_run_forward.h"

#include "engine/anim/animator.h"
#include "engine/loop/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/scene_object.h"
#include "extras/ground_probe.h"

namespace evac {

void ZombieRunForward::OnStart() {
  controller = Owner().FindComponent<engine::CharacterController>();
  if (!controller) {
    // Nothing to move it: say so once rather than fail every frame.
    GetEngine().GetLog().Error(Owner().Name() +
                               ": ZombieRunForward needs a CharacterController on its object");
    // OnFrame uses controller without a check, so it must not run without one.
    SetEnabled(false);
    return;
  }
  anim = Owner().FindComponentInChildren<engine::Animator>();
  if (anim) anim->SetFloat("Move", 1.0f);
}

void ZombieRunForward::OnFrame() {
  const float dt = GetEngine().GetTime().deltaTime;
  engine::Transform& transform = GetTransform();
  float speed = kRunSpeed;
  if (fall) {
    controller->Move(-kFallSpeed * dt * transform.Up());
    speed = kFallingSpeed;
  }
  controller->Move(speed * dt * transform.Forward());
  // A hit during the fall still updates hitFront, but nothing here clears fall again.
  if (auto hit = ProbeGround(GetEngine(), _rayPlace.Get())) {
    hitFront = *hit;
  } else if (!fall) {
    if (anim) anim->SetTrigger("Fall");
    fall = true;
  }
}

}  // namespace evac
