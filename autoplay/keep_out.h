#pragma once
// The props a careful player does not shoot by chance: every barrel and hanging ball in front of
// the camera but the one picked as the target, each as the stretch of the screen it covers (a
// capsule: a barrel upright, a ball with its chain above it) that the reticle keeps out of while
// it fires.

#include <glm/vec2.hpp>
#include <vector>

#include "autoplay/sight.h"

namespace evac {

struct ScreenCapsule {
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};
  float radius = 0.0f;

  bool Holds(glm::vec2 point) const;
  // The point of the capsule's spine nearest to `point`.
  glm::vec2 Nearest(glm::vec2 point) const;
  // The nearest point on or outside the capsule.
  glm::vec2 PushOut(glm::vec2 point) const;
};

// Every prop in front of the camera except `target`, with room for the reticle's own lag.
std::vector<ScreenCapsule> PropsToSpare(const Sight& sight,
                                        const engine::Ref<engine::SceneObject>& target);

bool AnyHolds(const std::vector<ScreenCapsule>& capsules, glm::vec2 point);

}  // namespace evac
