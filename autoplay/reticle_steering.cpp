#include "autoplay/reticle_steering.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace evac {

namespace {
constexpr glm::vec2 kDefaultCanvas{540.0f, 960.0f};
// Below this the reticle barely follows its heading, and the heading cannot be read off it.
constexpr float kReadableLag = 0.02f;
// A hair under the top speed, so that rounding never takes a step over it.
constexpr float kSpeedMargin = 0.999f;

glm::vec2 Shortened(glm::vec2 step, float longest) {
  const float length = glm::length(step);
  return length > longest ? step * (longest / length) : step;
}

// A step that would end inside a capsule slides round it instead, on the side it leans to.
glm::vec2 RoundCapsules(glm::vec2 from, glm::vec2 step, const std::vector<ScreenCapsule>& capsules,
                        float longest) {
  for (const ScreenCapsule& capsule : capsules) {
    if (!capsule.Holds(from + step)) continue;
    const glm::vec2 inward = capsule.Nearest(from) - from;
    if (capsule.Holds(from) || glm::length(inward) < 1e-3f) {
      step = capsule.PushOut(from) - from;  // the view moved the capsule under the heading
    } else {
      glm::vec2 tangent = glm::normalize(glm::vec2(-inward.y, inward.x));
      if (glm::dot(tangent, step) < 0.0f) tangent = -tangent;
      step = capsule.PushOut(from + tangent * glm::length(step)) - from;
    }
    step = Shortened(step, longest);
  }
  return step;
}

}  // namespace

float ReticleSteering::TopSpeed(glm::vec2 canvas) {
  return kTopSpeed * std::hypot(canvas.x, canvas.y) /
         std::hypot(kDefaultCanvas.x, kDefaultCanvas.y);
}

glm::vec2 ReticleSteering::FingerStep(const SeenReticle& reticle, glm::vec2 aim,
                                      glm::vec2 aimVelocity,
                                      const std::vector<ScreenCapsule>& keepOut, glm::vec2 canvas,
                                      float seconds) {
  const glm::vec2 place = reticle.position;
  heading_ = place;
  if (lastPlace_ && reticle.lag >= kReadableLag)
    heading_ = *lastPlace_ + (place - *lastPlace_) / reticle.lag;
  lastPlace_ = place;
  if (reticle.gain <= 0.0f || seconds <= 0.0f) return glm::vec2(0.0f);

  // The reticle trails its heading by the point's movement over 1/lag frames: lead by as much,
  // within the canvas, where the heading stops.
  const float lead = 1.0f / std::max(reticle.lag, kReadableLag);
  const glm::vec2 wanted = glm::clamp(aim + aimVelocity * lead, glm::vec2(0.0f), canvas);
  const float longest = TopSpeed(canvas) * seconds * kSpeedMargin;
  const glm::vec2 step =
      RoundCapsules(heading_, Shortened(wanted - heading_, longest), keepOut, longest);
  return step / reticle.gain;
}

}  // namespace evac
