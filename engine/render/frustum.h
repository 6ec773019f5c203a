#pragma once
// The camera's view volume as six planes, for leaving out what cannot show on screen.

#include <array>
#include <glm/glm.hpp>

namespace engine {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);

  // Whether any of a sphere, or of an axis-aligned box, may lie inside. Conservative: something
  // near a corner of the volume may pass although it is just outside.
  bool MayShowSphere(glm::vec3 centre, float radius) const;
  bool MayShowBox(glm::vec3 min, glm::vec3 max) const;

 private:
  std::array<glm::vec4, 6> planes_;  // (normal, distance), the inside positive
};

}  // namespace engine
