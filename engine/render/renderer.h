#pragma once
// What every drawn component has: a material (shared; null draws the default material), a visible
// flag and whether it casts shadows. An inactive object or a disabled renderer is not drawn either.

#include <memory>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class Renderer : public Component {
 public:
  Renderer() { ListForDrawing(); }

  std::shared_ptr<Material> material;
  bool visible = true;
  bool castShadows = true;

  bool IsDrawn() const { return visible && IsActiveAndEnabled(); }
};

}  // namespace engine
