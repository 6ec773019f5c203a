/*
 * Derives six planes from a view-projection matrix and rejects a shape once it lies wholly behind
 * one of them.
 */
#include "engine/render/frustum.h"

#include <algorithm>

namespace engine {

Frustum::Frustum(const glm::mat4& viewProjection) {
  // GLM stores columns, so after transposing m[i] is row i; each plane is one side of -w <= x, y,
  // z <= w.
  const glm::mat4 m = glm::transpose(viewProjection);
  planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  // Unit normals make plane values true distances, comparable with a sphere's radius.
  for (glm::vec4& p : planes_) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
}

bool Frustum::MayShowSphere(glm::vec3 centre, float radius) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

bool Frustum::MayShowBox(glm::vec3 min, glm::vec3 max) const {
  for (const glm::vec4& p : planes_) {
    // The box's corner farthest along the plane's normal.
    const glm::vec3 corner(p.x >= 0.0f ? max.x : min.x, p.y >= 0.0f ? max.y : min.y,
                           p.z >= 0.0f ? max.z : min.z);
    if (glm::dot(glm::vec3(p), corner) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
