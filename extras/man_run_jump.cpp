/*
 * Moves a figure according to a downward probe made every frame. While the ray finds ground, the
 * figure steps towards runPlace; when it finds none, the figure is parented to a new carrier
 * object, and a routine moves that carrier along a planned arc. The jump flag keeps a second leap
 * from starting. At the end the carrier is deactivated and put under jumpplace.
 */
#include "extras/man_run_jump.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "extras/ground_probe.h"

namespace evac {

ProjectileLeap ProjectileLeap::Plan(glm::vec3 start, glm::vec3 end) {
  ProjectileLeap leap;
  const float g = leap.gravity;
  const glm::vec3 offset(end.x - start.x, 0.0f, end.z - start.z);
  const float distance = glm::length(offset);
  // A leap straight up has no horizontal direction; dividing by its zero distance would give NaN.
  const glm::vec3 direction = distance > 0.0f ? offset / distance : glm::vec3(0.0f);

  // A long leap rises with its length; a short one a unit over the start.
  float apex = distance * 0.5f > start.y + 1.0f ? distance / 15.0f : start.y + 1.0f;
  // The apex must lie above both ends, as both differences go under square roots. From height 0, a
  // 30-unit leap gets 30 / 15 = 2; an end at height 3 raises that to 5.
  if (apex - start.y <= 0.0f) apex = start.y + 2.0f;
  if (apex - end.y <= 0.0f) apex = end.y + 2.0f;
  leap.apexHeight = apex;

  leap.velocity.y = std::sqrt(2.0f * g * (apex - start.y));
  // Rise time plus fall time. For 45 units between ends at height 0, the apex is 3, the upward
  // speed 30 and the flight 0.2 + 0.2 = 0.4 seconds.
  leap.flightTime = std::sqrt(2.0f * (apex - start.y) / g) + std::sqrt(2.0f * (apex - end.y) / g);
  leap.velocity.x = direction.x * distance / leap.flightTime;
  leap.velocity.z = direction.z * distance / leap.flightTime;
  return leap;
}

glm::vec3 ProjectileLeap::Step(float elapsed, float dt) const {
  return {velocity.x * dt, (velocity.y - gravity * elapsed) * dt, velocity.z * dt};
}

void ManRunJump::OnStart() {
  anim = Owner().FindComponentInChildren<engine::Animator>();
  if (anim) {
    anim->SetSpeed(GetEngine().GetRandom().Range(0.8f, 1.1f));
    anim->SetFloat("Move", 1.0f);
  }
  GetTransform().SetParent(nullptr, true);
}

void ManRunJump::OnFrame() {
  if (auto hit = ProbeGround(GetEngine(), _rayPlace.Get())) {
    hitFront = *hit;
    engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::vec3 toTarget = runPlace->Position() - position;
    const float step = kRunSpeed * GetEngine().GetTime().deltaTime;
    const float left = glm::length(toTarget);
    // Landing on the target when the step would reach it prevents overshoot, and also covers a
    // distance of zero, which must not be divided by.
    transform.SetPosition(left <= step ? runPlace->Position() : position + toTarget / left * step);
    return;
  }
  if (jump) return;
  if (anim) anim->SetTrigger("Jump");
  engine::SceneObject& carrier = Owner().GetScene().CreateRoot(Owner().Name() + " leap");
  carrier.GetTransform().SetPosition(GetTransform().Position());
  flyob = engine::Ref<engine::SceneObject>(&carrier);
  GetTransform().SetParent(&carrier.GetTransform(), true);
  SimulateProjectileCR(engine::Ref<ManRunJump>(this), GetTransform().Position(),
                       jumpplace->Position());
  jump = true;
}

// Holds a Ref, not a bare pointer, so it can tell after each wait whether the component still
// exists. Both positions are copies, so moving jumpplace in mid-flight does not bend the arc.
engine::Routine ManRunJump::SimulateProjectileCR(engine::Ref<ManRunJump> self,
                                                 glm::vec3 startPosition, glm::vec3 endPosition) {
  const ProjectileLeap leap = ProjectileLeap::Plan(startPosition, endPosition);
  float t = 0.0f;
  while (t < leap.flightTime) {
    const float dt = self->GetEngine().GetTime().deltaTime;
    engine::Transform& carrier = self->flyob->GetTransform();
    carrier.SetPosition(carrier.Position() + leap.Step(t, dt));
    t += dt;
    co_await engine::NextFrame();
    if (!self || !self->flyob) co_return;  // the scene went away meanwhile
  }
  self->flyob->SetActive(false);
  self->flyob->GetTransform().SetParent(&self->jumpplace.Get(), true);
}

}  // namespace evac
