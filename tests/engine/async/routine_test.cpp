/*
 * Runs small coroutines against a headless engine and checks when they start, resume, fail and are
 * freed. A routine runs inside its own call up to the first wait, and from then on only the
 * engine's frames move it, so each test starts one and then steps frames. Results come back
 * through pointers to the test's locals, which must outlive the last resume.
 */
#include "engine/async/routine.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "tests/support/headless_engine.h"

namespace {

engine::Routine WaitThenMark(int ms, double* at, engine::Engine* e) {
  co_await engine::Delay(ms);
  *at = e->GetTime().realtime;
}

// The limit is tested after each resume, so the routine needs one more frame after its last count
// before it completes.
engine::Routine CountFrames(int* frames, int until) {
  while (*frames < until) {
    ++*frames;
    co_await engine::NextFrame();
  }
}

engine::Routine TouchAfterDelay(engine::Ref<engine::SceneObject> object, bool* reached) {
  co_await engine::Delay(100);
  object->SetName("renamed");  // throws: the object was destroyed meanwhile
  *reached = true;
}

TEST(RoutineTest, StartsAtItsCallAndRunsToItsFirstWait) {
  evac::test::HeadlessEngine engine;
  int frames = 0;
  engine::Routine r = CountFrames(&frames, 3);
  EXPECT_EQ(frames, 1);
  EXPECT_FALSE(r.IsCompleted());
  engine.RunFrames(1);
  EXPECT_EQ(frames, 2);
  engine.RunFrames(5);
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(r.IsCompleted());
}

TEST(RoutineTest, DelayIsRealTimeAndNotStretchedBySlowMotion) {
  // Scale 0 is the strictest case: scaled time stands still, yet the wait must end in the same
  // frame as at full speed.
  for (float scale : {1.0f, 0.35f, 0.0f}) {
    evac::test::HeadlessEngine engine;
    engine->GetTime().timeScale = scale;
    engine.RunFrames(1);
    const double start = engine->GetTime().realtime;
    double at = -1;
    WaitThenMark(350, &at, &engine.Get());
    // 20 frames are about 333 ms, so the wait must still be open here, and the next frame closes
    // it.
    engine.RunFrames(20);  // 350 ms is exactly 21 frames of 1/60 s
    EXPECT_LT(at, 0) << "scale " << scale;
    engine.RunFrames(1);
    EXPECT_NEAR(at - start, 0.35, 1e-6) << "scale " << scale;
  }
}

TEST(RoutineTest, DereferencingADestroyedObjectEndsTheRoutineWithOneErrorLine) {
  evac::test::HeadlessEngine engine;
  auto& object = engine.Create("victim");
  bool reached = false;
  engine::Routine r = TouchAfterDelay(engine::Ref<engine::SceneObject>(&object), &reached);
  // Destroyed while the routine is still waiting, so the failure comes at the resume, inside
  // RunMs, and must not escape from it.
  engine::Destroy(object);
  engine.RunMs(200);
  EXPECT_TRUE(r.IsCompleted());
  EXPECT_TRUE(r.Failed());
  EXPECT_FALSE(reached);
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 1u);
}

TEST(RoutineTest, SuspendedRoutinesAreFreedAtShutdown) {
  auto flag = std::make_shared<int>(0);
  std::weak_ptr<int> watch = flag;
  {
    evac::test::HeadlessEngine engine;
    // The pointer is passed as a parameter because parameters are moved into the coroutine's
    // frame. A capture would live in the lambda object, which is gone at the end of this statement
    // while the routine still waits.
    [](std::shared_ptr<int> keep) -> engine::Routine {
      co_await engine::Delay(100000);
      ++*keep;
    }(std::move(flag));
    EXPECT_EQ(engine->GetScheduler().SuspendedCount(), 1u);
  }
  EXPECT_TRUE(watch.expired()) << "the waiting frame and what it holds must be freed";
}

}  // namespace
