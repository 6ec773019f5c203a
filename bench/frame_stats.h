#pragma once
// Frame times for the benchmarks: wall and processor clocks in milliseconds, and the summary of
// a run's frames that every frame benchmark prints.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace evac::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time: the calling thread's by default, what a frame costs whatever else the machine
// is doing; CLOCK_PROCESS_CPUTIME_ID counts every thread of the process.
inline double CpuMs(clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameSummary {
  double mean = 0, p50 = 0, p95 = 0, max = 0;
};

inline FrameSummary Summarise(std::vector<double> ms) {
  FrameSummary s;
  if (ms.empty()) return s;
  for (double v : ms) s.mean += v;
  s.mean /= static_cast<double>(ms.size());
  std::sort(ms.begin(), ms.end());
  s.p50 = ms[ms.size() / 2];
  s.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  s.max = ms.back();
  return s;
}

}  // namespace evac::bench
