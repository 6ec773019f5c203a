#pragma once
// The component on every runner object: civilian or zombie.

#include "engine/scene/component.h"

namespace evac {

// Placeholder until the runners land.
class RunnerView : public engine::Component {};

}  // namespace evac
