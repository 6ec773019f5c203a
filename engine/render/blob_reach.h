#pragma once
// How far a blob shadow reaches from its caster. Shared by the blob search, which makes the
// blobs, and by the draw list, which leaves out figures that can neither show on screen nor mark
// it with their blob.

#include <glm/glm.hpp>

#include "engine/render/frustum.h"

namespace engine {

constexpr float kBlobFadeHeight = 8.0f;       // no blob at all this far above the surface
constexpr float kBlobFootprintMargin = 1.2f;  // a blob reaches a little past the caster's edge

// How much wider than the caster's footprint its blob is, `height` above the surface: softer and
// wider when high.
inline float BlobSpread(float height) { return kBlobFootprintMargin * (1.0f + 0.12f * height); }

// Whether a caster within these world bounds, or its blob, could show: the blob lies below the
// caster, at most kBlobFadeHeight down, and reaches past the caster's footprint by at most its
// widest spread, on a surface that may tilt by as much again.
inline bool CasterOrBlobMayShow(const Frustum& frustum, glm::vec3 min, glm::vec3 max) {
  const glm::vec2 half = 0.5f * glm::vec2(max.x - min.x, max.z - min.z);
  const float reach = 2.0f * (glm::length(half) * BlobSpread(kBlobFadeHeight) + 0.05f);
  return frustum.MayShowBox(
      glm::vec3(min.x - reach, min.y - kBlobFadeHeight - reach, min.z - reach),
      glm::vec3(max.x + reach, max.y, max.z + reach));
}

}  // namespace engine
