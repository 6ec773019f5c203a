/*
 * Finds an element's rectangle through its RectTransform, falling back to a zero-size one at the
 * Transform's position.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

PixelRect Graphic::Rect() const {
  if (auto rect = Owner().FindComponent<RectTransform>()) return rect->Rect();
  const glm::vec3 at = GetTransform().Position();
  return {at.x, at.y, 0.0f, 0.0f};
}

}  // namespace engine
