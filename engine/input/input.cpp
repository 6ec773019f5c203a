/*
 * Turns queued pointer events into the touch list and primary pointer flags that hold for one
 * frame. The input phase first ages last frame's touches, then polls the sources, then applies the
 * queue in order. An event that would change a finger's up or down state a second time is put back
 * for the next frame, together with that finger's later events. The shortcuts only queue, so
 * nothing they report is visible until the next input phase applies it.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

Input::Input(Engine&) {}

void Input::Step(Phase phase) {
  if (phase != Phase::Input) return;
  BeginFrame();
  // Sources are polled before the queue is taken, so what they queue now still counts in this
  // frame.
  for (auto& source : sources_) source->Poll(*this);

  std::vector<PointerEvent> events;
  events.swap(queued_);
  std::set<int> changedThisFrame;
  std::vector<PointerEvent> later;
  std::set<int> waiting;  // fingers with an event put off: their later events wait too, in order
  // Down, up, down, up for one finger in a single batch takes four frames: each frame applies one
  // event and puts the rest back. Other fingers' events in the batch are not held up.
  for (const PointerEvent& event : events) {
    if (waiting.contains(event.fingerId) || !Apply(event, changedThisFrame)) {
      waiting.insert(event.fingerId);
      later.push_back(event);
    }
  }
  // Put-off events go first next frame; anything queued while applying follows them.
  later.insert(later.end(), queued_.begin(), queued_.end());
  queued_ = std::move(later);
}

void Input::BeginFrame() {
  // Ended touches have been visible for one full frame and go now. This also leaves room for a new
  // down of the same finger, so a finger has at most one entry.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  primaryDown_ = false;
  primaryUp_ = false;
}

bool Input::Apply(const PointerEvent& event, std::set<int>& changedThisFrame) {
  // Null also when the finger went up earlier in this frame, because an Ended touch does not count
  // as held.
  Touch* held = FindHeld(event.fingerId);
  const bool primary = event.fingerId == 0;
  switch (event.type) {
    case PointerEventType::Down: {
      if (held) {  // already down: a repeated down is only a move
        return Apply({PointerEventType::Move, event.fingerId, event.position}, changedThisFrame);
      }
      // Reached when the finger was lifted this frame; a second entry for it would otherwise
      // appear beside the Ended one.
      if (changedThisFrame.contains(event.fingerId)) return false;
      const glm::vec2 at = event.position.value_or(primary ? primaryPosition_ : glm::vec2(0.0f));
      touches_.push_back({event.fingerId, at, glm::vec2(0.0f), TouchPhase::Began});
      changedThisFrame.insert(event.fingerId);
      if (primary) {
        primaryDown_ = true;
        primaryPosition_ = at;
      }
      return true;
    }
    case PointerEventType::Move: {
      if (!event.position) return true;
      if (held) {
        // Deltas add up over the frame: moves from x 100 to 110 and then 125 give 25.
        held->deltaPosition += *event.position - held->position;
        held->position = *event.position;
        // Began is left alone, so a finger that lands and moves in one frame is still reported as
        // new.
        if (held->phase == TouchPhase::Stationary) held->phase = TouchPhase::Moved;
      }
      // The mouse moves the primary pointer even with no button held.
      if (primary) primaryPosition_ = *event.position;
      return true;
    }
    case PointerEventType::Up: {
      if (!held) return true;  // nothing to lift
      if (changedThisFrame.contains(event.fingerId)) return false;
      if (event.position) {
        held->deltaPosition += *event.position - held->position;
        held->position = *event.position;
      }
      held->phase = TouchPhase::Ended;
      changedThisFrame.insert(event.fingerId);
      if (primary) {
        primaryUp_ = true;
        primaryPosition_ = held->position;
      }
      return true;
    }
  }
  return true;
}

void Input::Queue(PointerEvent event) { queued_.push_back(event); }

void Input::Down(int fingerId, glm::vec2 position) {
  Queue({PointerEventType::Down, fingerId, position});
}

void Input::Move(int fingerId, glm::vec2 position) {
  Queue({PointerEventType::Move, fingerId, position});
}

void Input::Up(int fingerId) { Queue({PointerEventType::Up, fingerId, std::nullopt}); }

void Input::Up(int fingerId, glm::vec2 position) {
  Queue({PointerEventType::Up, fingerId, position});
}

void Input::AddSource(std::unique_ptr<InputSource> source) {
  if (source) sources_.push_back(std::move(source));
}

bool Input::PointerHeld() const {
  const Touch* t = FindTouch(0);
  return t && t->phase != TouchPhase::Ended;
}

// Unlike FindHeld, this also finds a finger that ended this frame. The pointer refers into the
// touch list, so it must not be kept past the next input phase.
const Touch* Input::FindTouch(int fingerId) const {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == fingerId; });
  return it == touches_.end() ? nullptr : &*it;
}

Touch* Input::FindHeld(int fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) return &t;
  }
  return nullptr;
}

}  // namespace engine
