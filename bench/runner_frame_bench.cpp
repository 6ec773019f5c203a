// A frame of physics plus navigation for N runners on the benchmark street: a quarter civilians
// running to the finish, the rest zombies chasing them. Measured through the engine (scene
// objects with a NavAgent, a capsule collider and a kinematic rigid body) and through bare
// DetourCrowd plus bare Bullet with the same settings, side by side for each N.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_crowd.h"
#include "bench/nav_course.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/recast_bake.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using evac::bench::CourseBox;
using evac::bench::CrowdLayout;
using evac::bench::CrowdMember;

constexpr int kWarmupFrames = 60;
constexpr int kMeasuredFrames = 600;  // ten seconds of play
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 1.8f;
constexpr int kRunnerLayer = 9;

// ---- through the engine

void BM_RunnerFrameEngine(benchmark::State& state) {
  const std::vector<CrowdMember> layout = CrowdLayout(static_cast<int>(state.range(0)));
  engine::Engine engine(engine::EngineOptions{});
  engine.CreateScene("Main", 0);
  engine::Scene& level = engine.CreateScene("Course", 1);
  evac::bench::BuildCourseObjects(level);
  for (const CourseBox& box : evac::bench::CourseBoxes()) {
    engine::SceneObject& object = level.CreateRoot("Collider");
    object.GetTransform().SetPosition(box.center);
    object.GetTransform().SetRotation(glm::angleAxis(glm::radians(box.yawDegrees), glm::vec3(0, 1, 0)));
    object.AddComponent<engine::BoxCollider>().SetSize(box.size);
  }
  std::vector<glm::vec3> rampVertices;
  std::vector<uint32_t> rampIndices;
  evac::bench::RampMesh(rampVertices, rampIndices);
  level.CreateRoot("RampCollider").AddComponent<engine::MeshCollider>().SetMesh(rampVertices, rampIndices);

  auto& nav = engine.GetSystem<engine::NavigationSystem>();
  if (!nav.BakeScene(level).ok) throw std::runtime_error("the course did not bake");
  const std::vector<engine::NavAgent*> agents = evac::bench::SpawnCrowd(engine, layout);
  for (engine::NavAgent* agent : agents) {
    engine::SceneObject& runner = agent->Owner();
    runner.SetLayer(kRunnerLayer);
    auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(kCapsuleRadius);
    capsule.SetHeight(kCapsuleHeight);
    capsule.SetCenter({0, kCapsuleHeight / 2, 0});
    runner.AddComponent<engine::Rigidbody>().SetKinematic(true);
  }
  for (int i = 0; i < kWarmupFrames; ++i) engine.RunFrame();

  for (auto _ : state) engine.RunFrame();

  state.counters["errors"] = static_cast<double>(engine.GetLog().Count(engine::LogLevel::Error));
}

// ---- bare libraries

// Static boxes and the ramp, kinematic capsules that follow the crowd's agents.
class BareBullet {
 public:
  explicit BareBullet(size_t runnerCount) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    for (const CourseBox& box : evac::bench::CourseBoxes()) {
      auto shape = std::make_unique<btBoxShape>(btVector3(box.size.x / 2, box.size.y / 2, box.size.z / 2));
      const btQuaternion yaw(btVector3(0, 1, 0), glm::radians(box.yawDegrees));
      AddStatic(std::move(shape), btTransform(yaw, btVector3(box.center.x, box.center.y, box.center.z)));
    }
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    evac::bench::RampMesh(vertices, indices);
    ramp_ = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      auto v = [&](size_t k) {
        const glm::vec3 p = vertices[indices[i + k]];
        return btVector3(p.x, p.y, p.z);
      };
      ramp_->addTriangle(v(0), v(1), v(2));
    }
    AddStatic(std::make_unique<btBvhTriangleMeshShape>(ramp_.get(), true), btTransform::getIdentity());

    capsule_ = std::make_unique<btCapsuleShape>(kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius);
    for (size_t i = 0; i < runnerCount; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, capsule_.get());
      auto body = std::make_unique<btRigidBody>(info);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->forceActivationState(DISABLE_DEACTIVATION);
      world_.addRigidBody(body.get(), 1 << kRunnerLayer, -1);
      runners_.push_back(std::move(body));
    }
  }
  ~BareBullet() {
    for (auto& body : runners_) world_.removeRigidBody(body.get());
    for (auto& object : statics_) world_.removeCollisionObject(object.get());
  }

  void Place(size_t runner, const float* feet) {
    runners_[runner]->setWorldTransform(btTransform(
        btQuaternion::getIdentity(), btVector3(feet[0], feet[1] + kCapsuleHeight / 2, feet[2])));
  }
  void Step() { world_.stepSimulation(kFrame, 0, kFrame); }

 private:
  void AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->setWorldTransform(pose);
    world_.addCollisionObject(object.get(), 1, -1);
    shapes_.push_back(std::move(shape));
    statics_.push_back(std::move(object));
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::unique_ptr<btTriangleMesh> ramp_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::unique_ptr<btCapsuleShape> capsule_;
  std::vector<std::unique_ptr<btRigidBody>> runners_;
};

void BM_RunnerFrameBare(benchmark::State& state) {
  const std::vector<CrowdMember> layout = CrowdLayout(static_cast<int>(state.range(0)));
  auto baked = engine::navimpl::BakeNavMesh(evac::bench::CourseGeometry(), engine::NavBakeSettings{});
  if (!baked.mesh) throw std::runtime_error(baked.error);
  evac::bench::BareCrowd crowd(baked.mesh->Mesh(), layout);
  BareBullet physics(layout.size());
  auto frame = [&] {
    physics.Step();
    crowd.Update(kFrame);
    for (size_t i = 0; i < crowd.Count(); ++i) physics.Place(i, crowd.Agent(i).npos);
  };
  for (int i = 0; i < kWarmupFrames; ++i) frame();

  for (auto _ : state) frame();
}

}  // namespace

BENCHMARK(BM_RunnerFrameEngine)
    ->Arg(50)->Arg(200)->Arg(500)->Arg(1000)
    ->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunnerFrameBare)
    ->Arg(50)->Arg(200)->Arg(500)->Arg(1000)
    ->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the engine's frame against the bare libraries' frame for each N.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const bool engine = run.run_name.function_name == "BM_RunnerFrameEngine";
      (engine ? engineMs_ : bareMs_)[std::stoi(run.run_name.args)] = run.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    std::printf("\nrunners   engine ms   bare ms   engine / bare\n");
    for (const auto& [runners, engineMs] : engineMs_) {
      const auto bare = bareMs_.find(runners);
      if (bare == bareMs_.end() || bare->second <= 0.0) continue;
      std::printf("%7d   %9.3f   %7.3f   %13.2f\n", runners, engineMs, bare->second, engineMs / bare->second);
    }
  }

 private:
  std::map<int, double> engineMs_;
  std::map<int, double> bareMs_;
};

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
