#pragma once
// The input system: the primary pointer and the touches of the current frame.
//
// Sources queue pointer events at any time; the events take effect in the next input phase, at
// the start of a frame, so the whole frame sees one consistent state. A finger changes between
// up and down at most once a frame: events that come after such a change wait for the next frame,
// so a press and release that arrive together still give one frame down and then one frame up.
//
// The primary pointer is finger 0. The mouse, where there is no touch screen, is finger 0 as
// well, so a click and a one-finger tap are the same thing, and never two presses.

#include <glm/vec2.hpp>
#include <memory>
#include <set>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/input/pointer_event.h"
#include "engine/input/touch.h"
#include "engine/loop/engine.h"

namespace engine {

class Input : public System {
 public:
  explicit Input(Engine& engine);

  void Step(Phase phase) override;

  // ---- feeding it (applied at the next input phase)
  void Queue(PointerEvent event);
  void Down(int fingerId, glm::vec2 position);
  void Move(int fingerId, glm::vec2 position);
  void Up(int fingerId);
  void Up(int fingerId, glm::vec2 position);
  void AddSource(std::unique_ptr<InputSource> source);

  // ---- the primary pointer (finger 0)
  bool PointerDown() const { return primaryDown_; }  // went down this frame
  bool PointerHeld() const;                          // down now (including the frame it went down)
  bool PointerUp() const { return primaryUp_; }      // went up this frame
  glm::vec2 PointerPosition() const { return primaryPosition_; }

  // ---- touches: every finger down now, and those that went up this frame (phase Ended), in the
  // order they went down.
  const std::vector<Touch>& Touches() const { return touches_; }
  const Touch* FindTouch(int fingerId) const;

 private:
  void BeginFrame();
  // False when the event must wait for the next frame.
  bool Apply(const PointerEvent& event, std::set<int>& changedThisFrame);
  Touch* FindHeld(int fingerId);

  std::vector<std::unique_ptr<InputSource>> sources_;
  std::vector<PointerEvent> queued_;
  std::vector<Touch> touches_;
  glm::vec2 primaryPosition_{0.0f};
  bool primaryDown_ = false;
  bool primaryUp_ = false;
};

}  // namespace engine
