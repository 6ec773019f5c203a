/*
 * Drives particle systems inside a headless engine and checks how they emit, age, move and look.
 * Most tests take a silent system from the fixture, set its public fields, then either call Emit
 * or let bursts and rates fire as time is advanced, and read the live particles back. Emit fills
 * the list at once, while bursts and rates need a frame to run. The last test works without the
 * fixture, building engines from chosen seeds to compare the random directions they produce.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/fx/particle_system.h"
#include "engine/scene/transform.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::HeadlessEngine;

class ParticleTest : public ::testing::Test {
 protected:
  // A system that emits nothing until a test says how.
  engine::ParticleSystem& System(const std::string& name = "Fx") {
    // The engine keeps the component, so the reference is good only while the fixture's engine
    // lives.
    auto& fx = engine.Create(name).AddComponent<engine::ParticleSystem>();
    // With the default rate silenced, particle counts come from what the test itself asks for.
    fx.rateOverTime = 0.0f;
    return fx;
  }
  // gtest builds a new fixture for each test, so no scene, clock or time scale carries over.
  HeadlessEngine engine;
};

TEST_F(ParticleTest, BurstEmitsAtOnceThenParticlesAgeAndDie) {
  auto& fx = System();
  fx.looping = false;
  fx.duration = 1.0f;
  fx.startLifetime = 0.5f;
  fx.bursts = {{0.0f, 20}};
  engine.RunFrames(1);
  ASSERT_EQ(fx.ParticleCount(), 20u);
  EXPECT_TRUE(fx.IsPlaying());
  // The tolerance of 0.02 s leaves room for the extra frame run above.
  engine.RunMs(250);
  for (const auto& p : fx.Particles()) EXPECT_NEAR(p.age, 0.25f, 0.02f);
  // Some 550 ms have now passed since the burst, beyond the 0.5 s lifetime but within the 1 s
  // cycle.
  engine.RunMs(300);
  EXPECT_EQ(fx.ParticleCount(), 0u);
  EXPECT_TRUE(fx.IsPlaying());  // its one-second cycle is not over
  // This takes the total past 1 s. With looping off, the system stops by itself.
  engine.RunMs(500);
  EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(ParticleTest, RateOverTimeEmitsAtItsRateAndLoops) {
  auto& fx = System();
  fx.rateOverTime = 30.0f;
  fx.duration = 0.5f;
  // The lifetime outlasts the 2 s run, so the live count equals the number emitted.
  fx.startLifetime = 10.0f;
  // At mid-cycle the burst falls at 0.25, 0.75, 1.25 and 1.75 s, well away from the cycle ends and
  // the end of the run.
  fx.bursts = {{0.25f, 5}};
  engine.RunMs(2000);
  // 60 from the rate, and the burst in each of the four half-second cycles.
  EXPECT_NEAR(static_cast<int>(fx.ParticleCount()), 60 + 4 * 5, 1);
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsParticlesFinish) {
  auto& fx = System();
  fx.rateOverTime = 50.0f;
  fx.startLifetime = 0.4f;
  // Long enough to settle: 50 per second living 0.4 s gives about 20 alive, so the bound of 10 is
  // loose.
  engine.RunMs(1000);
  EXPECT_GT(fx.ParticleCount(), 10u);
  fx.Stop();
  EXPECT_FALSE(fx.IsPlaying());
  // Taken after Stop, this is a ceiling: one more emitted particle with none dying would exceed
  // it.
  const size_t live = fx.ParticleCount();
  engine.RunFrames(1);
  EXPECT_LE(fx.ParticleCount(), live);
  // Longer than the 0.4 s lifetime, so even a particle born just before Stop has expired. IsAlive
  // turns false once the system is both stopped and empty.
  engine.RunMs(450);
  EXPECT_EQ(fx.ParticleCount(), 0u);
  EXPECT_FALSE(fx.IsAlive());
}

TEST_F(ParticleTest, RestartClearsAndPlaysTheBurstsAgain) {
  auto& fx = System();
  fx.looping = false;
  fx.startLifetime = 5.0f;
  fx.bursts = {{0.0f, 8}};
  engine.RunMs(1500);  // cycle over, particles alive
  ASSERT_EQ(fx.ParticleCount(), 8u);
  // Restart empties the list at once; the burst at time 0 comes back with the next frame.
  fx.Restart();
  EXPECT_EQ(fx.ParticleCount(), 0u);
  engine.RunFrames(1);
  EXPECT_EQ(fx.ParticleCount(), 8u);
  // A survivor from before the restart would be about 1.5 s old, so the age tells new particles
  // from old ones that the count alone could not.
  for (const auto& p : fx.Particles()) EXPECT_LT(p.age, 0.02f);
}

TEST_F(ParticleTest, PlayOnAwakeAndDeactivation) {
  auto& quiet = System("Quiet");
  quiet.playOnAwake = false;  // set right after creation: still counts
  quiet.rateOverTime = 100.0f;
  auto& eager = System("Eager");
  eager.rateOverTime = 100.0f;
  engine.RunMs(100);
  EXPECT_FALSE(quiet.IsPlaying());
  EXPECT_EQ(quiet.ParticleCount(), 0u);
  EXPECT_TRUE(eager.IsPlaying());
  EXPECT_GT(eager.ParticleCount(), 0u);

  // Unlike Stop, deactivating the object drops the live particles immediately.
  eager.Owner().SetActive(false);
  EXPECT_FALSE(eager.IsPlaying());
  EXPECT_EQ(eager.ParticleCount(), 0u);
  // Nothing calls Play here: becoming active again is enough to start the system.
  eager.Owner().SetActive(true);
  engine.RunMs(100);
  EXPECT_TRUE(eager.IsPlaying());
}

TEST_F(ParticleTest, ParticlesFlyAlongTheForwardConeUnderGravity) {
  auto& fx = System();
  // A quarter turn about Y takes the forward axis from +Z to +X.
  fx.GetTransform().SetPositionAndRotation(
      {0.0f, 1.0f, 0.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +X
  fx.simulationSpace = engine::SimulationSpace::World;
  // A zero cone leaves one possible direction, which makes the path predictable.
  fx.coneAngle = 0.0f;
  fx.startSpeed = 4.0f;
  fx.startLifetime = 5.0f;
  fx.gravity = {0.0f, -10.0f, 0.0f};
  fx.Emit(1);
  engine.RunMs(500);
  const glm::vec3 p = fx.WorldPosition(fx.Particles().at(0));
  // The formulas use the particle's real age, not an assumed 0.5 s. At 0.5 s they give x = 2 and y
  // = 1 - 5 * 0.25 = -0.25.
  const float t = fx.Particles()[0].age;
  EXPECT_NEAR(p.x, 4.0f * t, 1e-3f);
  EXPECT_NEAR(p.y, 1.0f - 5.0f * t * t, 0.05f);  // stepwise integration, close to the curve
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);

  // Removes the first particle, whose velocity gravity has bent out of the cone.
  fx.Clear();
  fx.coneAngle = 30.0f;
  fx.gravity = glm::vec3(0.0f);
  fx.Emit(200);
  for (const auto& particle : fx.Particles()) {
    const float angle =
        glm::degrees(std::acos(glm::dot(glm::normalize(particle.velocity), glm::vec3(1, 0, 0))));
    // coneAngle is measured from the axis to the edge, so 30 allows a spread 60 degrees across.
    // The extra 0.01 absorbs rounding.
    EXPECT_LE(angle, 30.01f);
    EXPECT_NEAR(glm::length(particle.velocity), 4.0f, 1e-4f);
  }
}

TEST_F(ParticleTest, LocalParticlesMoveWithTheObjectWorldOnesStay) {
  auto& local = System("Local");
  auto& world = System("World");
  world.simulationSpace = engine::SimulationSpace::World;
  for (auto* fx : {&local, &world}) {
    // With no speed of their own, the particles can be displaced only by the object's move.
    fx->startSpeed = 0.0f;
    fx->startLifetime = 10.0f;
    fx->Emit(1);
  }
  engine.RunFrames(1);
  // No frame runs between this move and the checks, so WorldPosition itself must apply the current
  // transform to local particles.
  for (auto* fx : {&local, &world}) fx->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(local.WorldPosition(local.Particles()[0]), glm::vec3(5.0f, 0.0f, 0.0f));
  EXPECT_EQ(world.WorldPosition(world.Particles()[0]), glm::vec3(0.0f));
}

TEST_F(ParticleTest, SizeAndColourChangeOverLife) {
  auto& fx = System();
  fx.startLifetime = 1.0f;
  fx.startSize = 0.2f;
  // A factor on startSize: the particle grows from 0.2 to 0.6 and is 0.4 wide at half its life.
  fx.endSizeScale = 3.0f;
  fx.startColour = {1.0f, 1.0f, 0.0f, 1.0f};
  fx.endColour = {1.0f, 0.0f, 0.0f, 0.0f};
  fx.Emit(1);
  engine.RunMs(500);
  const auto& p = fx.Particles().at(0);
  const float life = p.age / p.lifetime;
  EXPECT_NEAR(p.size, 0.2f * (1.0f + 2.0f * life), 1e-5f);
  EXPECT_NEAR(p.colour.y, 1.0f - life, 1e-5f);
  EXPECT_NEAR(p.colour.w, 1.0f - life, 1e-5f);
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
  auto& fx = System();
  fx.maxParticles = 15;
  fx.startLifetime = 10.0f;
  // Of these 40, 25 find no room. The second frame shows that they are dropped, not held back for
  // later.
  fx.bursts = {{0.0f, 40}};
  engine.RunFrames(2);
  EXPECT_EQ(fx.ParticleCount(), 15u);
}

TEST_F(ParticleTest, SlowMotionSlowsParticles) {
  auto& fx = System();
  fx.startLifetime = 10.0f;
  fx.Emit(1);
  // RunMs counts unscaled time while particles age by scaled time, so 1000 ms adds 0.35 s.
  engine->GetTime().timeScale = 0.35f;
  engine.RunMs(1000);
  EXPECT_NEAR(fx.Particles().at(0).age, 0.35f, 0.01f);
}

// Returns the velocities of five particles from the last of the given number of systems. That
// number must be at least 1, or fx stays null.
std::vector<glm::vec3> Spray(uint32_t engineSeed, int systems) {
  engine::EngineOptions options;
  options.seed = engineSeed;
  HeadlessEngine engine(options);
  engine::ParticleSystem* fx = nullptr;
  // The earlier systems emit nothing that is read; they only change the place of the last one in
  // the run.
  for (int i = 0; i < systems; ++i)
    fx = &engine.Create("Fx").AddComponent<engine::ParticleSystem>();
  fx->rateOverTime = 0.0f;
  fx->coneAngle = 60.0f;
  fx->Emit(5);
  // Copied out because the engine and its particles are gone when the function returns.
  std::vector<glm::vec3> velocities;
  for (const auto& p : fx->Particles()) velocities.push_back(p.velocity);
  return velocities;
}

TEST(ParticleDeterminism, SameRunSameParticlesEachSystemItsOwn) {
  EXPECT_EQ(Spray(7, 1), Spray(7, 1));
  EXPECT_NE(Spray(7, 1), Spray(8, 1));
  EXPECT_NE(Spray(7, 1), Spray(7, 2));  // the second system of a run draws other numbers
}

}  // namespace
