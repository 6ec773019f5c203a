/*
 * Keeps a handle to each canvas that registers itself, and works out draw order and layout from
 * those handles on demand. Graphics takes the sorted active canvases and walks each one's tree;
 * the result is not cached, so a changed sort order or activity counts from the next call. Handles
 * of dead canvases are skipped when read and removed when another canvas is added.
 */
#include "engine/ui/canvas_list.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

bool IsNestedCanvas(const SceneObject& object, const SceneObject& canvasObject) {
  // The canvas being walked must not count as nested in itself, or its walk would end at the root.
  return &object != &canvasObject && object.FindComponent<Canvas>();
}

template <class T, class Visit>
void VisitCanvasTree(SceneObject& object, SceneObject& canvasObject, Visit& visit) {
  // Ends the walk for the whole subtree. A nested canvas has its own entry in canvases_ and is
  // walked from there, so its graphics are not collected twice.
  if (!object.ActiveInHierarchy() || IsNestedCanvas(object, canvasObject)) return;
  for (const Ref<T>& component : object.FindComponents<T>()) visit(component);
  for (size_t i = 0; i < object.Children().size(); ++i) {
    SceneObject& child = *object.Children()[i];
    if (!child.IsDestroyed()) VisitCanvasTree<T>(child, canvasObject, visit);
  }
}

}  // namespace

void CanvasList::Step(Phase phase) {
  if (phase == Phase::Input || phase == Phase::Cameras) SyncLayout();
}

void CanvasList::Add(Canvas& canvas) {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  canvases_.emplace_back(&canvas);
}

std::vector<Ref<Canvas>> CanvasList::ActiveCanvases() {
  std::vector<Ref<Canvas>> active;
  for (const Ref<Canvas>& canvas : canvases_) {
    if (Canvas* c = canvas.TryGet(); c && c->IsActiveAndEnabled()) active.push_back(canvas);
  }
  // Stable, so canvases of equal order stay in the order they were added: A, B and C with orders
  // 1, 0 and 1 come out as B, A, C.
  std::stable_sort(active.begin(), active.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
    return a->SortOrder() < b->SortOrder();
  });
  return active;
}

std::vector<Ref<Graphic>> CanvasList::Graphics() {
  std::vector<Ref<Graphic>> graphics;
  auto collect = [&](const Ref<Graphic>& graphic) {
    // The walk tests only whether objects are active, so the component's own enabled flag is
    // tested here.
    if (graphic->Enabled()) graphics.push_back(graphic);
  };
  for (const Ref<Canvas>& canvas : ActiveCanvases()) {
    VisitCanvasTree<Graphic>(canvas->Owner(), canvas->Owner(), collect);
  }
  return graphics;
}

void CanvasList::SyncLayout() {
  auto sync = [](const Ref<RectTransform>& rect) { rect->Sync(); };
  for (const Ref<Canvas>& canvas : canvases_) {
    // Inactive trees too: a screen shown later should already sit where it belongs.
    if (Canvas* c = canvas.TryGet()) {
      for (const auto& rect : c->Owner().FindComponentsInChildren<RectTransform>(true)) sync(rect);
    }
  }
}

}  // namespace engine
