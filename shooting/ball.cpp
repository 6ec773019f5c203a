/*
 * Releases the ball on its first hit and passes a wrecking-ball hit to whatever shootable it
 * touches. isShoot latches the release, so later hits return false and change nothing. Contacts
 * are handled without looking at isShoot, and lastImpact_ spaces out only the sound, not the hits.
 */
#include "shooting/ball.h"

#include "app/game_sounds.h"
#include "engine/loop/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/services/haptics.h"
#include "shooting/trace_position.h"

namespace evac {

bool Ball::TakeShoot(DamageType) {
  if (isShoot) return false;
  isShoot = true;
  if (chainCollider) chainCollider->SetEnabled(false);
  // Comes before the two pushes, since a kinematic body does not respond to velocity changes.
  _rigidbody->SetKinematic(false);
  _rigidbody->AddVelocityChange(kReleasePush);
  _rigidbody->AddAngularVelocityChange(kReleaseSpin);
  GetEngine().GetSystem<engine::Haptics>().LightImpact();
  PlaySound(sounds::kBallRelease);
  GetEngine().GetTrace().Record(
      "release",
      {{"ball", Owner().Name()}, {"position", TracePosition(GetTransform().Position())}});
  return true;
}

void Ball::OnContactBegin(const engine::Collision& collision) {
  const engine::Collider* other = collision.collider.TryGet();
  if (!other) return;
  auto target = other->Owner().FindComponent<IShootable>();
  if (!target || !target->TakeShoot(DamageType::wreckingBall)) return;
  // A ball ploughing through a pack meets several zombies within a few frames: one crash.
  const double now = GetEngine().GetTime().time;
  // After a crash at 10.0 s, a hit at 10.2 is silent and leaves lastImpact_ alone, so one at 10.4
  // sounds.
  if (now - lastImpact_ < kImpactSoundGap) return;
  lastImpact_ = now;
  PlaySound(sounds::kBallImpact);
}

}  // namespace evac
