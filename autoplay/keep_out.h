#pragma once
// The props a careful player does not shoot by chance: every barrel and hanging ball on the
// screen but the one picked as the target, each as a circle of the screen that the reticle keeps
// out of while it fires.

#include <glm/vec2.hpp>
#include <vector>

#include "autoplay/sight.h"

namespace evac {

struct ScreenCircle {
  glm::vec2 centre{0.0f};
  float radius = 0.0f;

  bool Holds(glm::vec2 point) const;
  // The nearest point on or outside the circle.
  glm::vec2 PushOut(glm::vec2 point) const;
};

// Every prop in sight except `target`, with room for the reticle's own lag around it.
std::vector<ScreenCircle> PropsToSpare(const Sight& sight, const engine::Ref<engine::SceneObject>& target);

bool AnyHolds(const std::vector<ScreenCircle>& circles, glm::vec2 point);

}  // namespace evac
