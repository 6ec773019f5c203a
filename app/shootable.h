#pragma once

#include "app/game_enums.h"

namespace evac {

// Something a shot, an explosion or a wrecking ball can hit.
class IShootable {
 public:
  virtual ~IShootable() = default;
  // Whether the hit took effect (the reticle shows its hit marker only then).
  virtual bool TakeShoot(DamageType type) = 0;
};

}  // namespace evac
