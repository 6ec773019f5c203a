#pragma once
// A headless engine with one screen-space canvas of 540x960 pixels, and helpers to place
// elements on it and to touch the screen.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/headless_engine.h"

namespace engine {
// Readable rectangles in failure messages.
inline void PrintTo(const PixelRect& r, std::ostream* out) {
  *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
}  // namespace engine

namespace evac::test {

class UiTest : public ::testing::Test {
 protected:
  UiTest() : canvasObject_(engine_.Create("Canvas")) {
    canvasObject_.AddComponent<engine::Canvas>();
    canvasObject_.AddComponent<engine::RectTransform>();
  }

  engine::SceneObject& CanvasObject() { return canvasObject_; }
  engine::Input& GetInput() { return engine_->GetSystem<engine::Input>(); }
  engine::EventSystem& Events() { return engine_->GetSystem<engine::EventSystem>(); }

  // An object with a RectTransform covering `rect` (anchored at the parent's bottom-left).
  engine::SceneObject& Place(const std::string& name, engine::PixelRect rect,
                             engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o =
        engine_.Create(name, &(parent ? *parent : canvasObject_).GetTransform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({rect.width, rect.height});
    rt.SetAnchoredPosition({rect.x, rect.y});
    return o;
  }
  engine::Button& PlaceButton(const std::string& name, engine::PixelRect rect) {
    return Place(name, rect).AddComponent<engine::Button>();
  }
  engine::Image& PlaceImage(const std::string& name, engine::PixelRect rect,
                            engine::SceneObject* parent = nullptr) {
    return Place(name, rect, parent).AddComponent<engine::Image>();
  }

  // Finger down this frame, held for one more frame, then lifted.
  void Tap(glm::vec2 at, int finger = 0) {
    GetInput().Down(finger, at);
    engine_.RunFrames(1);
    GetInput().Up(finger);
    engine_.RunFrames(1);
  }

  HeadlessEngine engine_;

 private:
  engine::SceneObject& canvasObject_;
};

}  // namespace evac::test
