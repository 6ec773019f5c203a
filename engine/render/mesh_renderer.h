#pragma once
// Draws one mesh with its object's transform: a primitive shape, or custom geometry.

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshShape shape = MeshShape::Box;
  std::shared_ptr<const Mesh> mesh;  // the geometry when shape is Custom; nothing is drawn without it
};

}  // namespace engine
