#pragma once
// Draws one mesh with its object's transform: a primitive shape, or custom geometry.

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshShape shape = MeshShape::Box;
  std::shared_ptr<const Mesh>
      mesh;  // the geometry when shape is Custom; nothing is drawn without it
  // The primitive's extent and centre in the object's space, so that a box drawn over a collider
  // takes the collider's size without scaling the object (and its children) too.
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
};

}  // namespace engine
