/*
 * Caps the frame rate by sleeping until a deadline that moves on one period per call.
 */
#include "engine/platform/sdl/frame_pacer.h"

#include <thread>

namespace engine {

void FramePacer::Wait(int fps) {
  using Clock = std::chrono::steady_clock;
  if (fps <= 0) return;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const Clock::time_point now = Clock::now();
  // At 50 fps, 15 ms past the deadline leaves 5 ms to sleep; 25 ms past starts afresh.
  if (deadline_ == Clock::time_point{} || now > deadline_ + period) {
    deadline_ = now + period;  // first frame, or far behind: no catching up
  } else {
    deadline_ += period;
  }
  std::this_thread::sleep_until(deadline_);
}

}  // namespace engine
