// One physics frame of N kinematic runner capsules on a street, through the engine and in bare
// Bullet with the same set-up, side by side for each N.

#include <benchmark/benchmark.h>

#include "bench/physics_course.h"

namespace {

using evac::bench::BulletCourse;
using evac::bench::Course;
using evac::bench::EngineCourse;
using evac::bench::MakeCourse;

// Each benchmark builds its world from MakeCourse, steps it 30 untimed frames and then times one
// Frame call per iteration, moving the runners included. The main function registers the engine
// and Bullet versions in turn for each count, so their results print next to each other.
constexpr int kWarmUpFrames = 30;

void EngineStep(benchmark::State& state) {
  const Course course = MakeCourse(static_cast<int>(state.range(0)));
  // The world keeps a reference to `course`, which must therefore outlive it.
  EngineCourse world(course);
  int frame = 0;
  for (; frame < kWarmUpFrames; ++frame) world.Frame(frame);
  // The frame number runs on from the warm-up, so runners continue from 30 / 60 = 0.5 s instead of
  // jumping back to their starts.
  for (auto _ : state) world.Frame(frame++);
  state.counters["runners"] = static_cast<double>(state.range(0));
}

void BulletStep(benchmark::State& state) {
  const Course course = MakeCourse(static_cast<int>(state.range(0)));
  BulletCourse world(course);
  int frame = 0;
  for (; frame < kWarmUpFrames; ++frame) world.Frame(frame);
  for (auto _ : state) world.Frame(frame++);
  state.counters["runners"] = static_cast<double>(state.range(0));
  // Holds the count from the last frame only, not a sum.
  state.counters["touching"] = world.Touching();
}

}  // namespace

int main(int argc, char** argv) {
  for (int runners : {50, 200, 500, 1000}) {
    benchmark::RegisterBenchmark("physics_frame/engine", EngineStep)
        ->Arg(runners)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("physics_frame/bullet", BulletStep)
        ->Arg(runners)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the flags it knows, so anything left over ends the program with
  // status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
