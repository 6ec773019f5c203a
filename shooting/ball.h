#pragma once
// The ball of a wrecking ball. The first hit releases it: the chain's collider goes, and physics
// takes the ball with a push down and a spin. Whatever shootable it runs into, hanging or loose,
// takes a wrecking-ball hit. The release clanks; running into zombies crashes, once for a pack.

#include <glm/glm.hpp>

#include "app/shootable.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

namespace evac {

class Ball : public engine::Component, public IShootable {
 public:
  struct Ctx {};

  static constexpr glm::vec3 kReleasePush{0.0f, -3.0f, 0.0f};  // units a second
  static constexpr glm::vec3 kReleaseSpin{-5.5f, 0.0f, 0.0f};  // radians a second
  static constexpr double kImpactSoundGap = 0.3;  // game seconds between two crash sounds

  // ---- set in the template
  engine::Ref<engine::Rigidbody> _rigidbody;       // kinematic until released
  engine::Ref<engine::BoxCollider> chainCollider;  // off once released

  // True when this hit released the ball; false once it is loose.
  bool TakeShoot(DamageType type) override;

  void OnContactBegin(const engine::Collision& collision) override;

  Ctx _ctx;
  bool isShoot = false;

 private:
  double lastImpact_ = -kImpactSoundGap;  // game time of the last crash sound
};

}  // namespace evac
