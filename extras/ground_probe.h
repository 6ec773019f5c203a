#pragma once
// The ground probe of the stand-alone motion behaviours: a ray straight down from a probe point,
// at most 3 units long, against the ordinary layers.

#include <optional>

#include "engine/loop/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"

namespace evac {

inline constexpr float kGroundProbeLength = 3.0f;

inline std::optional<engine::RaycastHit> ProbeGround(engine::Engine& engine,
                                                     const engine::Transform& probe) {
  return engine.GetSystem<engine::PhysicsWorld>().Raycast(probe.Position(), {0.0f, -1.0f, 0.0f},
                                                          kGroundProbeLength);
}

}  // namespace evac
