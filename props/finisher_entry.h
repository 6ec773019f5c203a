#pragma once
// Whether the collider entering a finish volume belongs to a runner that may finish the level.

#include "engine/scene/ref.h"

namespace engine {
class Collider;
}

namespace evac {

// The collider's own object carries a Finisher whose canFinish holds.
bool IsFinisher(const engine::Ref<engine::Collider>& entering);

}  // namespace evac
