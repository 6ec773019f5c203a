#pragma once
// The rectangle of a UI element, laid out against its parent's rectangle:
//
//   - anchors (min, max) are fractions 0..1 of the parent rectangle; equal anchors pin a point,
//     different ones stretch the element with the parent;
//   - sizeDelta is added to the size spanned by the anchors (the element's size when the
//     anchors are equal);
//   - the pivot (fractions of the element's own size) is the point that anchoredPosition
//     places, as an offset in pixels from the anchors' point at that same pivot fraction.
//
// The parent rectangle is that of the nearest ancestor with a RectTransform, or the window when
// there is none; the rectangle of a top-level canvas is the window itself.
//
// The object's Transform is kept at the pivot point in canvas pixels with z 0, so game code can
// read a UI object's position in pixels, or move it, through its Transform: a move made there
// (a new local position) is taken into anchoredPosition at the next layout update. An element
// whose Transform already has a local position when it is first laid out (an instance placed
// where it was made) keeps that place. UI elements are not rotated or scaled.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/ui/pixel_rect.h"

namespace engine {

class RectTransform : public Component {
 public:
  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 AnchoredPosition();
  glm::vec2 SizeDelta() const { return sizeDelta_; }

  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 pivot);
  void SetAnchoredPosition(glm::vec2 position);
  void SetSizeDelta(glm::vec2 sizeDelta);

  // The element's rectangle in canvas pixels, up to date with every move made so far.
  PixelRect Rect();
  // The pivot's place in canvas pixels (the Transform's position).
  glm::vec2 PivotPoint();
  // Moves the element so that its pivot lies at `point`.
  void SetPivotPoint(glm::vec2 point);

  // Takes in a move made through the Transform, then puts the Transform at the pivot point.
  void Sync() { Update(); }

  void OnCreate() override { Sync(); }

 private:
  PixelRect Update();
  PixelRect ParentRect() const;
  bool IsTopLevelCanvas() const;
  PixelRect Layout(const PixelRect& parent) const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};

  // The local position this component last gave the Transform: any other value means that
  // somebody moved the object through it since. A move of the parent leaves it unchanged.
  bool placed_ = false;
  glm::vec3 placedLocal_{0.0f};
};

}  // namespace engine
