#include "autoplay/keep_out.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace evac {

namespace {
// The reticle trails its heading round a bend and cuts the corner: this much room, in pixels,
// besides the prop's own look.
constexpr float kClearance = 16.0f;
}  // namespace

bool ScreenCircle::Holds(glm::vec2 point) const { return glm::distance(point, centre) < radius; }

glm::vec2 ScreenCircle::PushOut(glm::vec2 point) const {
  const glm::vec2 away = point - centre;
  const float length = glm::length(away);
  if (length >= radius) return point;
  // Dead centre: out sideways.
  const glm::vec2 direction = length > 1e-3f ? away / length : glm::vec2(1.0f, 0.0f);
  return centre + direction * radius;
}

std::vector<ScreenCircle> PropsToSpare(const Sight& sight,
                                       const engine::Ref<engine::SceneObject>& target) {
  std::vector<ScreenCircle> circles;
  for (const SeenProp& prop : sight.Props()) {
    if (!prop.inFront || prop.object == target) continue;
    circles.push_back({prop.screen, prop.screenRadius + kClearance});
  }
  return circles;
}

bool AnyHolds(const std::vector<ScreenCircle>& circles, glm::vec2 point) {
  return std::any_of(circles.begin(), circles.end(), [point](const ScreenCircle& c) { return c.Holds(point); });
}

}  // namespace evac
