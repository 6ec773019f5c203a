#pragma once
// Blob shadows: a soft dark patch on the surface under each shadow-casting renderer (a figure
// with all its parts counts once). The patch has the renderer's footprint seen from above, lies
// on the first surface straight below it (any other drawn item: the road, a roof, a ramp) and
// fades as the caster rises above it, so a hanging wrecking ball marks the spot it will hit.
//
// Only props and figures get one: a caster wider than kMaxBlobHalfExtent (a building, the road
// itself) does not, and neither does one with nothing under it. With a camera, casters whose blob
// could not show on screen are left out.

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

constexpr float kMaxBlobHalfExtent = 4.0f;  // world units

struct BlobShadow {
  glm::vec3 centre{0.0f};  // on the receiving surface
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec3 axisA{0.5f, 0.0f, 0.0f};  // half extents along the surface, perpendicular
  glm::vec3 axisB{0.0f, 0.0f, 0.5f};
  float strength = 0.5f;  // darkness at the centre, 0..1
  int source = 0;         // the casting renderer's DrawItem::source
};

std::vector<BlobShadow> FindBlobShadows(const DrawList& list);

}  // namespace engine
