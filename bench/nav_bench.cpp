// Navigation benchmarks: the bake of the benchmark course, and a crowd frame on it through the
// engine (objects + NavAgent + NavigationSystem) beside bare DetourCrowd with the same settings.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "bench/bare_crowd.h"
#include "bench/crowd_sizes.h"
#include "bench/nav_course.h"
#include "engine/boot/systems.h"
#include "engine/nav/detour/nav_crowd.h"
#include "engine/nav/detour/recast_bake.h"
#include "engine/nav/navigation_system.h"

namespace {

using evac::bench::CrowdLayout;
using evac::bench::CrowdMember;

// Times a navigation mesh bake, then the same crowd frame in two ways that can be compared. Both
// crowd runs take their members from CrowdLayout for the requested count, advance 60 untimed
// frames so that the start from rest stays out of the figures, and then time 600 more. Speeds are
// read once after the timed loop, through MovingShare, to show whether the crowd was still
// running.
constexpr int kWarmupFrames = 60;
constexpr int kMeasuredFrames = 600;  // ten seconds of play
constexpr float kFrame = 1.0f / 60.0f;

void BM_BakeCourse(benchmark::State& state) {
  const engine::NavGeometryBuilder geometry = evac::bench::CourseGeometry();
  const engine::NavBakeSettings settings;
  int polygons = 0;
  for (auto _ : state) {
    // The outcome lives for one iteration, so freeing the mesh is timed along with building it.
    auto outcome = engine::navimpl::BakeNavMesh(geometry, settings);
    if (!outcome.mesh) throw std::runtime_error(outcome.error);
    polygons = outcome.mesh->PolygonCount();
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["polygons"] = polygons;
  state.counters["triangles"] = static_cast<double>(geometry.TriangleCount());
}
BENCHMARK(BM_BakeCourse)->Unit(benchmark::kMillisecond);

// Share of agents moving at more than half a civilian's speed.
template <class SpeedOf>
double MovingShare(size_t count, SpeedOf speedOf) {
  // Both kinds of agent are held to the same threshold, 3.5 * 0.5 = 1.75, and a speed of exactly
  // 1.75 does not count as moving. An empty crowd gives 0 instead of dividing by zero.
  size_t moving = 0;
  for (size_t i = 0; i < count; ++i)
    moving += speedOf(i) > evac::bench::kCivilianSpeed * 0.5f ? 1 : 0;
  return count ? static_cast<double>(moving) / static_cast<double>(count) : 0.0;
}

void BM_CrowdFrameEngine(benchmark::State& state) {
  const std::vector<CrowdMember> layout = CrowdLayout(static_cast<int>(state.range(0)));
  engine::Engine engine(engine::EngineOptions{});
  engine::CreateSystems(engine);
  engine.CreateScene("Main", 0);
  engine::Scene& level = engine.CreateScene("Course", 1);
  evac::bench::BuildCourseObjects(level);
  auto& nav = engine.GetSystem<engine::NavigationSystem>();
  // The bake comes before SpawnCrowd, which sets the civilians' destinations as it creates them.
  if (!nav.BakeScene(level).ok) throw std::runtime_error("the course did not bake");
  const std::vector<engine::NavAgent*> agents = evac::bench::SpawnCrowd(engine, layout);
  for (int i = 0; i < kWarmupFrames; ++i) engine.RunFrame();

  // A whole engine frame is timed, including each CourseChaser setting its agent's destination
  // again.
  for (auto _ : state) engine.RunFrame();

  state.counters["moving"] =
      MovingShare(agents.size(), [&](size_t i) { return glm::length(agents[i]->Velocity()); });
  // Counts errors logged since the engine was created, warm-up included.
  state.counters["errors"] = static_cast<double>(engine.GetLog().Count(engine::LogLevel::Error));
}
// The fixed iteration count makes both crowd benchmarks time the same stretch of the run, frames
// 60 to 659, since the crowd's work changes as it moves along the course.
BENCHMARK(BM_CrowdFrameEngine)->Apply(evac::bench::CrowdSizes)->Iterations(kMeasuredFrames);

// The same crowd on bare DetourCrowd.
void BM_CrowdFrameBareDetour(benchmark::State& state) {
  const std::vector<CrowdMember> layout = CrowdLayout(static_cast<int>(state.range(0)));
  auto baked =
      engine::navimpl::BakeNavMesh(evac::bench::CourseGeometry(), engine::NavBakeSettings{});
  if (!baked.mesh) throw std::runtime_error(baked.error);
  // The crowd works on a raw pointer to the baked mesh, so `baked` must outlive it; being declared
  // first, it is destroyed last.
  evac::bench::BareCrowd crowd(baked.mesh->Mesh(), layout);
  for (int i = 0; i < kWarmupFrames; ++i) crowd.Update(kFrame);

  for (auto _ : state) crowd.Update(kFrame);

  state.counters["moving"] =
      MovingShare(crowd.Count(), [&](size_t i) { return dtVlen(crowd.Agent(i).vel); });
}
BENCHMARK(BM_CrowdFrameBareDetour)->Apply(evac::bench::CrowdSizes)->Iterations(kMeasuredFrames);

}  // namespace

BENCHMARK_MAIN();
