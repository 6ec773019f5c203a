// A frame of physics plus navigation for N runners on the benchmark street: a quarter civilians
// running to the finish, the rest zombies chasing them. Measured through the engine (scene
// objects with a NavAgent, a capsule collider and a kinematic rigid body) and through bare
// DetourCrowd plus bare Bullet with the same settings, side by side for each N.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_bullet.h"
#include "bench/bare_crowd.h"
#include "bench/crowd_sizes.h"
#include "bench/nav_course.h"
#include "engine/boot/systems.h"
#include "engine/nav/detour/nav_crowd.h"
#include "engine/nav/detour/recast_bake.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using evac::bench::CourseBox;
using evac::bench::CrowdLayout;
using evac::bench::CrowdMember;

// Each benchmark function builds its whole world and warms it up before its timed loop, so only
// the stepping of frames is measured. Both take their crowd from CrowdLayout for the same N, and
// both are registered with the same sizes and frame count. RatioReporter prints results as the
// library delivers them and stores each time under its N. The ratios can only be printed once the
// runs are over, so main asks for them last.
constexpr int kWarmupFrames = 60;
constexpr int kMeasuredFrames = 600;  // ten seconds of play
constexpr float kFrame = 1.0f / 60.0f;
using evac::bench::kCapsuleHeight;
using evac::bench::kCapsuleRadius;
using evac::bench::kRunnerLayer;

// ---- through the engine

void BM_RunnerFrameEngine(benchmark::State& state) {
  const std::vector<CrowdMember> layout = CrowdLayout(static_cast<int>(state.range(0)));
  engine::Engine engine(engine::EngineOptions{});
  engine::CreateSystems(engine);
  engine.CreateScene("Main", 0);
  engine::Scene& level = engine.CreateScene("Course", 1);
  evac::bench::BuildCourseObjects(level);
  for (const CourseBox& box : evac::bench::CourseBoxes()) {
    engine::SceneObject& object = level.CreateRoot("Collider");
    object.GetTransform().SetPosition(box.center);
    object.GetTransform().SetRotation(
        glm::angleAxis(glm::radians(box.yawDegrees), glm::vec3(0, 1, 0)));
    object.AddComponent<engine::BoxCollider>().SetSize(box.size);
  }
  std::vector<glm::vec3> rampVertices;
  std::vector<uint32_t> rampIndices;
  evac::bench::RampMesh(rampVertices, rampIndices);
  level.CreateRoot("RampCollider")
      .AddComponent<engine::MeshCollider>()
      .SetMesh(rampVertices, rampIndices);

  auto& nav = engine.GetSystem<engine::NavigationSystem>();
  // A failed bake stops the run here, before a frame without a navmesh could be timed.
  if (!nav.BakeScene(level).ok) throw std::runtime_error("the course did not bake");
  const std::vector<engine::NavAgent*> agents = evac::bench::SpawnCrowd(engine, layout);
  for (engine::NavAgent* agent : agents) {
    engine::SceneObject& runner = agent->Owner();
    runner.SetLayer(kRunnerLayer);
    auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(kCapsuleRadius);
    capsule.SetHeight(kCapsuleHeight);
    // Raised by half its height, the capsule stands above the runner's origin instead of sinking
    // half below it.
    capsule.SetCenter({0, kCapsuleHeight / 2, 0});
    // Forces and contacts don't move a kinematic body, so the runner's movement is left to its
    // agent.
    runner.AddComponent<engine::Rigidbody>().SetKinematic(true);
  }
  for (int i = 0; i < kWarmupFrames; ++i) engine.RunFrame();

  for (auto _ : state) engine.RunFrame();

  // Read after the loop, outside the timing. The log isn't reset after the warm-up, so errors from
  // before the timed frames can count too.
  state.counters["errors"] = static_cast<double>(engine.GetLog().Count(engine::LogLevel::Error));
}

// ---- bare libraries

void BM_RunnerFrameBare(benchmark::State& state) {
  const std::vector<CrowdMember> layout = CrowdLayout(static_cast<int>(state.range(0)));
  auto baked =
      engine::navimpl::BakeNavMesh(evac::bench::CourseGeometry(), engine::NavBakeSettings{});
  if (!baked.mesh) throw std::runtime_error(baked.error);
  evac::bench::BareCrowd crowd(baked.mesh->Mesh(), layout);
  evac::bench::BareBullet physics(layout.size());
  // Physics steps before the crowd moves, so each step sees the bodies where the previous frame's
  // Place calls left them. Agent i and body i are the same runner.
  auto frame = [&] {
    physics.Step(kFrame);
    crowd.Update(kFrame);
    for (size_t i = 0; i < crowd.Count(); ++i) physics.Place(i, crowd.Agent(i).npos);
  };
  // 60 frames of 1/60 s: one second of movement before timing starts.
  for (int i = 0; i < kWarmupFrames; ++i) frame();

  for (auto _ : state) frame();
}

}  // namespace

// A fixed count makes both benchmarks time the same stretch of the run; otherwise the library
// would choose a count for each by its speed.
BENCHMARK(BM_RunnerFrameEngine)->Apply(evac::bench::CrowdSizes)->Iterations(kMeasuredFrames);
BENCHMARK(BM_RunnerFrameBare)->Apply(evac::bench::CrowdSizes)->Iterations(kMeasuredFrames);

// Prints the usual table, then the engine's frame against the bare libraries' frame for each N.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Tabular output gives counters such as errors their own columns.
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Skips failed runs and the aggregates (mean, deviation) that repetitions add. Among
      // repetitions of one N, the last time stored wins.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const bool engine = run.run_name.function_name == "BM_RunnerFrameEngine";
      (engine ? engineMs_ : bareMs_)[std::stoi(run.run_name.args)] = run.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    std::printf("\nrunners   engine ms   bare ms   engine / bare\n");
    for (const auto& [runners, engineMs] : engineMs_) {
      const auto bare = bareMs_.find(runners);
      // A filter can leave an N without its bare run; it gets no row, and a zero time is never
      // divided by. With 3.0 against 2.0 the last column shows 1.50.
      if (bare == bareMs_.end() || bare->second <= 0.0) continue;
      std::printf("%7d   %9.3f   %7.3f   %13.2f\n", runners, engineMs, bare->second,
                  engineMs / bare->second);
    }
  }

 private:
  // Ordered by N, so the rows come out from the smallest crowd to the largest.
  std::map<int, double> engineMs_;
  std::map<int, double> bareMs_;
};

int main(int argc, char** argv) {
  // Initialize removes the flags it knows from argv, so whatever remains is reported as an error.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
