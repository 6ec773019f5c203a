/*
 * Turns the frame's touches into button presses and a selected object. A finger going down holds
 * the button under it and is noted in held_ by its id; when it goes up, that entry is removed and
 * the button is pressed only if it can still be pressed and the finger is still over it. The
 * button's hold count and the entries in held_ must stay in step, which is why a button that
 * resets its count also calls Forget.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_list.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// The button that a hit on `graphic` presses: on its object or the nearest above it.
Ref<Button> ButtonFor(const Ref<Graphic>& graphic) {
  if (!graphic) return {};
  // Climbing the parents lets a label or icon on a child object press the button above it.
  for (SceneObject* o = &graphic->Owner(); o; o = o->Parent()) {
    for (const Ref<Button>& button : o->FindComponents<Button>()) {
      // A disabled button is passed over in favour of one further up. A button that is merely not
      // interactable is still returned, so it absorbs the touch instead of passing it to a parent
      // button.
      if (button->IsActiveAndEnabled()) return button;
    }
  }
  return {};
}

}  // namespace

EventSystem::EventSystem(Engine& engine)
    : input_(engine.GetSystem<Input>()), canvases_(engine.GetSystem<CanvasList>()) {}

void EventSystem::Step(Phase phase) {
  if (phase != Phase::Input) return;
  DropInactiveSelection();
  // A copy: press handlers may do anything, queueing input included.
  const std::vector<Touch> touches = input_.Touches();
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::Began) OnFingerDown(touch);
    if (touch.phase == TouchPhase::Ended) OnFingerUp(touch);
  }
}

void EventSystem::OnFingerDown(const Touch& touch) {
  const Ref<Button> button = ButtonFor(RaycastAt(touch.position));
  if (button && button->Interactable()) {
    button->Hold();
    held_.push_back({touch.fingerId, button});
    selected_ = Ref<SceneObject>(&button->Owner());
  } else {
    // A touch on empty space, or on a button that is not interactable, clears the selection.
    selected_ = {};
  }
}

void EventSystem::OnFingerUp(const Touch& touch) {
  auto it = std::find_if(held_.begin(), held_.end(),
                         [&](const HeldButton& h) { return h.fingerId == touch.fingerId; });
  if (it == held_.end()) return;
  // The handle is copied because the erase destroys the entry it sits in. The entry goes before
  // the press, since a handler can reach Forget, which changes held_ and would invalidate the
  // iterator.
  const Ref<Button> button = it->button;
  held_.erase(it);
  Button* b = button.TryGet();
  if (!b) return;
  // Released whether or not a press follows, and before the handlers run, so they no longer see
  // this finger's hold.
  b->Release();
  // A finger that goes down on one button and up on another presses neither: the first is no
  // longer under it, and the second was never held by it.
  if (b->CanBePressed() && ButtonFor(RaycastAt(touch.position)) == button) b->Press();
}

bool EventSystem::IsPointerOverUI(int fingerId) {
  if (const Touch* touch = input_.FindTouch(fingerId)) return bool(RaycastAt(touch->position));
  // Id 0 also stands for the pointer: without such a touch, the pointer's position is tested
  // instead. Other ids without a touch are over nothing.
  if (fingerId == 0) return bool(RaycastAt(input_.PointerPosition()));
  return false;
}

Ref<Graphic> EventSystem::RaycastAt(glm::vec2 position) {
  const std::vector<Ref<Graphic>> graphics = canvases_.Graphics();
  // The list is in draw order, so walking it backwards meets the topmost graphic first. One that
  // is not a raycast target lets the hit through to what lies below.
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic& graphic = **it;
    if (graphic.RaycastTarget() && graphic.Rect().Contains(position)) return *it;
  }
  return {};
}

Ref<SceneObject> EventSystem::SelectedObject() {
  // Repeated on reading, because the object may have been deactivated or destroyed since the last
  // input phase.
  DropInactiveSelection();
  return selected_;
}

void EventSystem::SetSelectedObject(Ref<SceneObject> object) { selected_ = std::move(object); }

void EventSystem::Forget(Button& button) {
  std::erase_if(held_, [&](const HeldButton& h) { return h.button.Unchecked() == &button; });
  if (selected_.Unchecked() == &button.Owner()) selected_ = {};
}

void EventSystem::DropInactiveSelection() {
  if (selected_ && selected_->ActiveInHierarchy()) return;
  selected_ = {};  // also lets go of a destroyed object's handle
}

}  // namespace engine
