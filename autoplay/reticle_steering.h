#pragma once
// Steers the finger so that the reticle comes to rest on an aim point. The reticle's heading
// moves by the finger's movement times the reticle's gain, and the reticle covers a share (its
// lag factor) of the way to its heading every frame; so the heading can be read off two
// successive places of the reticle, and the finger moves the heading straight at the aim point,
// led by the point's own movement, never faster than a person moves a reticle.

#include <glm/vec2.hpp>
#include <optional>

#include "autoplay/keep_out.h"
#include "autoplay/sight.h"

namespace evac {

class ReticleSteering {
 public:
  // The fastest a person moves the reticle on a 540 x 960 canvas; larger canvases scale it.
  static constexpr float kTopSpeed = 1500.0f;  // pixels a second

  // Reticle pixels a second for this canvas.
  static float TopSpeed(glm::vec2 canvas);

  // The finger's movement this frame (pixels; zero when it should stay) that takes the reticle
  // towards `aim`, a point moving `aimVelocity` pixels a frame, round the capsules to keep out
  // of. Called once a frame while the reticle shows; `seconds` is the real length of the frame.
  glm::vec2 FingerStep(const SeenReticle& reticle, glm::vec2 aim, glm::vec2 aimVelocity,
                       const std::vector<ScreenCapsule>& keepOut, glm::vec2 canvas, float seconds);

  // Where the reticle heads, as read at the last step.
  glm::vec2 Heading() const { return heading_; }

  // The reticle's heading must be read afresh: its previous place means nothing now.
  void Forget() { lastPlace_.reset(); }

 private:
  std::optional<glm::vec2> lastPlace_;
  glm::vec2 heading_{0.0f};
};

}  // namespace evac
