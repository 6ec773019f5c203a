#pragma once
// Frame time. Scaled time drives physics, navigation, animation and frame durations; unscaled
// ("real") time drives routine delays, which slow motion must not stretch.
//
// A frame that begins while the game is paused in the background has no scaled or unscaled time
// at all: the game's timeline stands still. Only `realtime` runs on, the run's own clock, on
// which input scripts, the trace and the --seconds limit count.

#include <chrono>
#include <cstdint>

namespace engine {

struct Time {
  float deltaTime = 0.0f;          // scaled seconds of this frame (0 while paused)
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame (0 while paused)
  float timeScale = 1.0f;          // 1 is normal speed; the finish slows the game to 0.35
  double time = 0.0;               // scaled seconds since start
  double realtime = 0.0;           // real seconds since start, at the start of this frame
  double unpausedRealtime = 0.0;   // real seconds since start not spent paused: routine delays
  bool paused = false;             // this frame began while the game was paused
  uint64_t frameCount = 0;         // frames begun so far; 1 during the first frame
  float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is not simulated in one step
};

// Where real time comes from.
class Clock {
 public:
  virtual ~Clock() = default;
  // Real seconds since the clock started, read at the start of each frame.
  virtual double Advance() = 0;
};

// Headless: every frame lasts exactly `step` seconds, so runs are reproducible.
class SimulatedClock : public Clock {
 public:
  explicit SimulatedClock(double step = 1.0 / 60.0) : step_(step) {}
  double Advance() override { return static_cast<double>(++frames_) * step_; }

 private:
  double step_;
  uint64_t frames_ = 0;
};

// Windowed: the machine's steady clock.
class WallClock : public Clock {
 public:
  WallClock() : start_(std::chrono::steady_clock::now()) {}
  double Advance() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
