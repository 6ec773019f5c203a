/*
 * Lays UI rectangles out on demand. The queries and setters here go through Update, which asks the
 * nearest ancestor rectangle for its own up-to-date value, takes in any move made through the
 * Transform, and writes the pivot point back. Updating a child therefore updates the ancestors it
 * is laid out against first.
 */
#include "engine/ui/rect_transform.h"

#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

PixelRect WindowRect(const Engine& engine) {
  return {0.0f, 0.0f, static_cast<float>(engine.Options().width),
          static_cast<float>(engine.Options().height)};
}

}  // namespace

glm::vec2 RectTransform::AnchoredPosition() {
  Update();
  return anchoredPosition_;
}

// The first Update absorbs a pending Transform move under the old anchors. Left until after the
// change, it would be measured against the new ones and cancel their effect on the pivot's place.
// The other setters follow the same order.
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Update();
  anchorMin_ = min;
  anchorMax_ = max;
  Update();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
  Update();
  pivot_ = pivot;
  Update();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  Update();
  anchoredPosition_ = position;
  Update();
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
  Update();
  sizeDelta_ = sizeDelta;
  Update();
}

PixelRect RectTransform::Rect() { return Update(); }

glm::vec2 RectTransform::PivotPoint() {
  const PixelRect rect = Update();
  return rect.Min() + rect.Size() * pivot_;
}

void RectTransform::SetPivotPoint(glm::vec2 point) {
  const glm::vec2 now = PivotPoint();
  anchoredPosition_ += point - now;
  Update();
}

PixelRect RectTransform::Update() {
  const bool topLevelCanvas = IsTopLevelCanvas();
  const PixelRect parent = topLevelCanvas ? PixelRect{} : ParentRect();
  // A destroyed component still answers with its layout but no longer reads or writes the
  // Transform.
  if (IsDestroyed()) return Layout(parent);
  Transform& transform = GetTransform();
  const glm::vec3 expectedLocal = placed_ ? placedLocal_ : glm::vec3(0.0f);
  if (!topLevelCanvas && transform.LocalPosition() != expectedLocal) {
    // Moved through the Transform: the pivot goes where the Transform now is.
    const PixelRect before = Layout(parent);
    const glm::vec3 world = transform.Position();
    // With a window 800 wide and default anchors the pivot lies at x 400; a Transform moved to 450
    // adds 50 to the offset.
    anchoredPosition_ += glm::vec2(world.x, world.y) - (before.Min() + before.Size() * pivot_);
  }
  const PixelRect rect = Layout(parent);
  const glm::vec2 pivotPoint = rect.Min() + rect.Size() * pivot_;
  const glm::vec3 placed(pivotPoint.x, pivotPoint.y, 0.0f);
  if (transform.Position() != placed) transform.SetPosition(placed);
  // Read back after the write, because the next call compares local positions, not world ones.
  placedLocal_ = transform.LocalPosition();
  placed_ = true;
  return rect;
}

PixelRect RectTransform::Layout(const PixelRect& parent) const {
  if (IsTopLevelCanvas()) return WindowRect(GetEngine());
  const glm::vec2 anchorLow = parent.Min() + parent.Size() * anchorMin_;
  const glm::vec2 anchorHigh = parent.Min() + parent.Size() * anchorMax_;
  // Anchors 0 to 1 across a parent 800 wide with a sizeDelta of -100 give a width of 700; a
  // centred pivot at 400 then puts the left edge at 50.
  const glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta_;
  const glm::vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot_ + anchoredPosition_;
  const glm::vec2 min = pivotPoint - size * pivot_;
  return {min.x, min.y, size.x, size.y};
}

PixelRect RectTransform::ParentRect() const {
  for (SceneObject* p = Owner().Parent(); p; p = p->Parent()) {
    if (auto parentRect = p->FindComponent<RectTransform>()) return parentRect->Rect();
  }
  return WindowRect(GetEngine());
}

bool RectTransform::IsTopLevelCanvas() const {
  if (!Owner().FindComponent<Canvas>()) return false;
  for (SceneObject* p = Owner().Parent(); p; p = p->Parent()) {
    if (p->FindComponent<Canvas>()) return false;
  }
  return true;
}

}  // namespace engine
