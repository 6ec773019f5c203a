#pragma once
// A screen-space canvas: the root of a tree of UI elements drawn over the 3D view. Its pixel
// rectangle is the window, (0, 0, width, height). Canvases draw in ascending sort order (equal
// orders in the order they were created), so a higher order lies on top and is hit first.

#include "engine/scene/component.h"
#include "engine/ui/pixel_rect.h"

namespace engine {

class Canvas : public Component {
 public:
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }

  // The window's pixel rectangle; follows resizes.
  PixelRect PixelRectangle() const;

  void OnCreate() override;

 private:
  int sortOrder_ = 0;
};

}  // namespace engine
