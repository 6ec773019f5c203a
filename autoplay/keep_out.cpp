/*
 * Treats each prop to spare as a spine with a radius; the tests and the push-out all start from
 * the nearest spine point.
 */
#include "autoplay/keep_out.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace evac {

namespace {
// The reticle trails its heading round a bend and cuts the corner: this much room, in pixels,
// besides the prop's own look.
constexpr float kClearance = 16.0f;
}  // namespace

glm::vec2 ScreenCapsule::Nearest(glm::vec2 point) const {
  const glm::vec2 spine = to - from;
  const float length2 = glm::dot(spine, spine);
  // A spine of no length is a dot; dividing by it would fail.
  if (length2 < 1e-6f) return from;
  // For a spine from (0,0) to (0,10), the point (3,4) gives t = 40/100 = 0.4, so (0,4) is nearest.
  const float t = std::clamp(glm::dot(point - from, spine) / length2, 0.0f, 1.0f);
  return from + spine * t;
}

bool ScreenCapsule::Holds(glm::vec2 point) const {
  // Strictly inside: a point exactly on the rim is not held.
  return glm::distance(point, Nearest(point)) < radius;
}

glm::vec2 ScreenCapsule::PushOut(glm::vec2 point) const {
  const glm::vec2 nearest = Nearest(point);
  const glm::vec2 away = point - nearest;
  const float length = glm::length(away);
  if (length >= radius) return point;
  // On the spine: out sideways.
  glm::vec2 direction(1.0f, 0.0f);
  if (length > 1e-3f) {
    direction = away / length;
  } else if (const glm::vec2 spine = to - from; glm::length(spine) > 1e-3f) {
    // Perpendicular to the spine: (0,10) gives (-1,0). A dot keeps the default, to the right.
    direction = glm::normalize(glm::vec2(-spine.y, spine.x));
  }
  return nearest + direction * radius;
}

std::vector<ScreenCapsule> PropsToSpare(const Sight& sight,
                                        const engine::Ref<engine::SceneObject>& target) {
  std::vector<ScreenCapsule> capsules;
  for (const SeenProp& prop : sight.Props()) {
    if (!prop.inFront || prop.object == target) continue;
    capsules.push_back({prop.screenBottom, prop.screenTop, prop.screenRadius + kClearance});
  }
  return capsules;
}

bool AnyHolds(const std::vector<ScreenCapsule>& capsules, glm::vec2 point) {
  return std::any_of(capsules.begin(), capsules.end(),
                     [point](const ScreenCapsule& c) { return c.Holds(point); });
}

}  // namespace evac
