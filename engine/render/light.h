#pragma once
// A directional light shining along its object's forward axis, with the ambient light of the
// scene. The renderer uses the first active one it finds.

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Light : public Component {
 public:
  Light() { ListForDrawing(); }

  glm::vec3 colour{1.0f, 0.97f, 0.92f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.42f, 0.45f, 0.5f};
  bool castShadows = true;
};

}  // namespace engine
