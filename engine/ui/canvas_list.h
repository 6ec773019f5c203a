#pragma once
// The live canvases of all scenes, and the order in which their elements are drawn: canvases by
// sort order, and inside a canvas its objects depth first, a parent before its children, the
// components of an object in their order. A canvas nested in another one is drawn as a canvas of
// its own, not as part of its parent. Hit tests use the reverse of this order.
//
// Twice a frame (before the game's hooks and before drawing) it brings every rectangle transform
// up to date, so that a UI object's Transform always shows its pivot in canvas pixels.

#include <vector>

#include "engine/loop/engine.h"
#include "engine/scene/ref.h"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

class CanvasList : public System {
 public:
  explicit CanvasList(Engine&) {}

  void Step(Phase phase) override;

  void Add(Canvas& canvas);
  // Active and enabled canvases, in draw order.
  std::vector<Ref<Canvas>> ActiveCanvases();
  // Every graphic that is drawn now (active, enabled, on an active canvas), in draw order.
  std::vector<Ref<Graphic>> Graphics();
  // Updates every rectangle transform under the live canvases.
  void SyncLayout();

 private:
  std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
