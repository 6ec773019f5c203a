#pragma once
// Pointer events for the UI: which element lies under a finger, which button a finger pressed,
// and which element is selected.
//
// Every input phase, right after the input system, it looks at the touches that began and ended:
// a finger going down presses the topmost hit element (the first in reverse draw order that is
// active, enabled and a raycast target). A button found on that element or above it in the
// hierarchy is held, and becomes the selected object; a press anywhere else, on another element
// or on empty space, clears the selection. A finger coming up over the button it held fires the
// button. A selected object that becomes inactive or is destroyed stops being selected.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/scene/ref.h"

namespace engine {

class Button;
class CanvasList;
class Graphic;
class Input;
class SceneObject;
struct Touch;

class EventSystem : public System {
 public:
  explicit EventSystem(Engine& engine);

  void Step(Phase phase) override;

  // Whether a raycast-target element of an active canvas lies under that finger now. A finger
  // that is not touching answers for the primary pointer when it is finger 0, else false.
  bool IsPointerOverUI(int fingerId);
  // The topmost element that catches hits at `position`, or an empty Ref.
  Ref<Graphic> RaycastAt(glm::vec2 position);

  Ref<SceneObject> SelectedObject();
  void SetSelectedObject(Ref<SceneObject> object);

  // A button that went away or stopped being pressable: drop its presses and its selection.
  void Forget(Button& button);

 private:
  void OnFingerDown(const Touch& touch);
  void OnFingerUp(const Touch& touch);
  void DropInactiveSelection();

  struct HeldButton {
    int fingerId;
    Ref<Button> button;
  };

  Input& input_;
  CanvasList& canvases_;
  Ref<SceneObject> selected_;
  std::vector<HeldButton> held_;
};

}  // namespace engine
