#pragma once
// A floating text: shows its string, stands still for a moment, then rises and fades out. Once it
// can no longer be seen it is finished: its object is destroyed, so that a level full of kills does
// not leave a pile of invisible texts climbing every frame.

#include <string>

#include "engine/async/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace evac {

class CanvasTextView : public engine::Component {
 public:
  // The pause at full opacity before the text starts to rise and fade.
  static constexpr int kHoldMs = 200;
  // Below this opacity (one step of an 8-bit colour channel) the text is no longer seen.
  static constexpr float kInvisibleAlpha = 1.0f / 255.0f;

  // Shows `str` and starts the animation; returns at once.
  void SetMain(const std::string& str);

  void OnDisabled() override { disabled = true; }
  void OnDestroyed() override { disabled = true; }

  engine::Ref<engine::Text> tx;  // the object's own, looked up in SetMain
  bool disabled = false;
  float FadeRate = 2.0f;   // share of the remaining opacity taken per second of frame time
  float startYpos = 0.0f;  // current height in screen pixels
  float FlyRate = 120.0f;  // rise in screen pixels per second

  // One step of the fade and rise for a frame of `dt` scaled seconds; false once the text has
  // faded out (or was disabled) and the animation is over.
  bool Step(float dt);

 private:
  static engine::Routine Disappear(engine::Ref<CanvasTextView> self);
};

}  // namespace evac
