#pragma once
// Keeps the windowed loop at or below the target frame rate, on top of vsync (which may be off,
// or faster than the target, or absent as with the offscreen driver).

#include <chrono>

namespace engine {

class FramePacer {
 public:
  // Sleeps until 1 / fps seconds after the previous frame's deadline. A frame that ran late does
  // not make the next ones hurry: the schedule starts again from now. fps <= 0: no cap.
  void Wait(int fps);

 private:
  std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace engine
