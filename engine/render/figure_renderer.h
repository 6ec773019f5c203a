#pragma once
// Draws a runner as a low-poly figure posed from the Animator on its object (or the nearest one
// above it) every frame. All parts share the renderer's material, each with its own shade, so
// swapping the material (a shot zombie gets the "dead" one) recolours the whole figure.

#include <vector>

#include "engine/render/figure_pose.h"
#include "engine/render/renderer.h"

namespace engine {

class FigureRenderer : public Renderer {
 public:
  BodyStyle style = BodyStyle::Civilian;
  float height = 1.8f;  ///< standing height in the object's units [Limit: > 0]

  // The parts as the animator has them now; an idle pose without an animator.
  std::vector<FigurePart> Pose() const;
};

}  // namespace engine
