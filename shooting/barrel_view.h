#pragma once
// An explosive barrel. Any hit blows it up: it plays its explosion, vanishes, and passes the blast
// on to every other shootable whose collider reaches within EXPLOSION_RADIUS of it, each to the
// end before the next (a chain of barrels goes off depth first). A barrel blows up once: in a
// chain, a barrel that has gone off already is not set off again by its neighbour's blast.

#include <memory>

#include "app/shootable.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "shooting/aim_targets.h"

namespace engine {
class ParticleSystem;
}

namespace evac {

class BarrelView : public engine::Component, public IShootable {
 public:
  struct Ctx {
    std::shared_ptr<AimObjectListCell> flyCamerasIamObject;
    int _aimIndex = 0;
  };

  static constexpr float EXPLOSION_RADIUS = 12.0f;

  engine::Ref<engine::ParticleSystem> explosion;  // set in the template

  // Registers the barrel as a fly-camera target.
  void SetMain(Ctx ctx);

  // True when the barrel went off; false for one that has already.
  bool TakeShoot(DamageType type) override;

  bool Exploded() const { return exploded_; }

  Ctx _ctx;
  int AimIndex = 0;

 private:
  void PlayExplosion();
  void HideMeshes();
  void PassBlastOn();

  bool exploded_ = false;
};

}  // namespace evac
