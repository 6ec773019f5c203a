#pragma once
// Base of every drawn UI element (images, texts, buttons): a colour and whether the element
// catches pointer hits. The element's rectangle is that of the RectTransform on its object; an
// element without one has an empty rectangle and is never hit.

#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/ui/pixel_rect.h"

namespace engine {

class Graphic : public Component {
 public:
  // RGBA, each 0..1.
  glm::vec4 Color() const { return color_; }
  void SetColor(glm::vec4 color) { color_ = color; }
  float Alpha() const { return color_.w; }

  // Whether a pointer over it counts as over the UI and can press it.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The colour to draw with: the colour, tinted by any state the element shows (a pressed button).
  virtual glm::vec4 DisplayColor() const { return color_; }

  PixelRect Rect() const;

 private:
  glm::vec4 color_{1.0f};
  bool raycastTarget_ = true;
};

}  // namespace engine
