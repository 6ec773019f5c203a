/*
 * Feeds finger 0 and ignores requests that do not fit its state, so callers may repeat them.
 */
#include "autoplay/finger.h"

#include "engine/input/input.h"
#include "engine/loop/engine.h"

namespace evac {

double Finger::NowMs() const { return engine_.GetTime().realtime * 1000.0; }

// The small tolerance absorbs rounding: 99.9999999 ms still counts as 100. The initial lift time
// of -100 ms lets the finger press at time zero.
bool Finger::Rested() const { return !held_ && NowMs() - liftedAtMs_ >= kRestMs - 1e-6; }

void Finger::Press(engine::Input& input, glm::vec2 at) {
  if (held_) return;
  held_ = true;
  position_ = at;
  input.Down(0, at);
  Trace("down");
}

void Finger::Slide(engine::Input& input, glm::vec2 to) {
  if (!held_ || to == position_) return;
  position_ = to;
  input.Move(0, to);
  Trace("move");
}

void Finger::Lift(engine::Input& input) {
  if (!held_) return;
  held_ = false;
  liftedAtMs_ = NowMs();
  input.Up(0, position_);
  Trace("up");
}

void Finger::Trace(const char* command) const {
  engine::Trace& trace = engine_.GetTrace();
  if (!trace.Enabled()) return;
  trace.Record("input", {{"command", command}, {"x", position_.x}, {"y", position_.y}});
}

}  // namespace evac
