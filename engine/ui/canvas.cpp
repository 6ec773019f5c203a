/*
 * Reads the canvas rectangle from the engine's options at each call, and adds the canvas to the
 * CanvasList when it is created.
 */
#include "engine/ui/canvas.h"

#include "engine/loop/engine.h"
#include "engine/ui/canvas_list.h"

namespace engine {

PixelRect Canvas::PixelRectangle() const {
  const EngineOptions& options = GetEngine().Options();
  return {0.0f, 0.0f, static_cast<float>(options.width), static_cast<float>(options.height)};
}

void Canvas::OnCreate() { GetEngine().GetSystem<CanvasList>().Add(*this); }

}  // namespace engine
