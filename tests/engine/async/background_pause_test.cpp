// The game paused in the background: its timeline (scaled and unscaled frame time, routine
// waits) stands still while the run's own clock goes on, and resumes where it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/routine.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::HeadlessEngine;

// Both clocks are read in the frame in which the wait ends, so a test can compare how far each has
// gone. The pointers are written only then and must still be valid.
engine::Routine WaitThenMark(int ms, engine::Engine* e, double* realAt, double* unpausedAt) {
  co_await engine::Delay(ms);
  *realAt = e->GetTime().realtime;
  *unpausedAt = e->GetTime().unpausedRealtime;
}

// The loop has no end. It counts once during the call itself, then once each time a frame resumes
// it.
engine::Routine CountFrames(int* frames) {
  for (;;) {
    ++*frames;
    co_await engine::NextFrame();
  }
}

class BackgroundPauseTest : public ::testing::Test {
 protected:
  engine::BackgroundPause& pause() { return engine_->GetBackgroundPause(); }
  HeadlessEngine engine_;
};

TEST_F(BackgroundPauseTest, ATenSecondPauseDoesNotShortenOrStretchADelay) {
  engine_.RunFrames(1);
  const double startReal = engine_->GetTime().realtime;
  const double startUnpaused = engine_->GetTime().unpausedRealtime;
  double realAt = -1, unpausedAt = -1;
  WaitThenMark(350, &engine_.Get(), &realAt, &unpausedAt);

  // 100 ms of the 350 pass before the pause. The other 250 ms must be left untouched by the ten
  // seconds away, and the 400 ms after the return are enough to see the wait end.
  engine_.RunMs(100);
  pause().SetInForeground(false);
  engine_.RunMs(10000);
  EXPECT_LT(realAt, 0) << "no wait ends while paused";
  pause().SetInForeground(true);
  engine_.RunMs(400);

  ASSERT_GE(realAt, 0);
  EXPECT_NEAR(unpausedAt - startUnpaused, 0.35, 1e-6);
  // The run's clock adds the ten paused seconds to the 0.35 s wait, with one frame of slack.
  EXPECT_NEAR(realAt - startReal, 10.35, 1.0 / 60 + 1e-6) << "the run's clock went on";
}

TEST_F(BackgroundPauseTest, PausedFramesHaveNoFrameTimeAndResumeNoRoutine) {
  engine_->GetTime().timeScale = 0.35f;  // slow motion, as on the approach to the finish
  engine_.RunFrames(2);
  int frames = 0;
  CountFrames(&frames);
  // Taken after the last running frame, so the exact comparison below shows that not even one
  // paused frame moved the scaled clock.
  const double scaled = engine_->GetTime().time;
  pause().SetInForeground(false);
  engine_.RunFrames(30);
  const engine::Time& time = engine_->GetTime();
  EXPECT_EQ(time.deltaTime, 0.0f);
  EXPECT_EQ(time.unscaledDeltaTime, 0.0f);
  EXPECT_EQ(time.time, scaled);
  EXPECT_TRUE(time.paused);
  EXPECT_EQ(frames, 1) << "next-frame waits are held too";

  pause().SetInForeground(true);
  engine_.RunFrames(1);
  // The first frame back is an ordinary one at the slow-motion scale: the 30 paused frames are not
  // made up for in one big step.
  EXPECT_FLOAT_EQ(engine_->GetTime().deltaTime, 0.35f / 60.0f);
  EXPECT_FALSE(engine_->GetTime().paused);
  EXPECT_EQ(frames, 2);
}

TEST_F(BackgroundPauseTest, WhereTheGameDoesNotAllowItTheBackgroundDoesNotPause) {
  pause().SetPauseAllowed(false);
  pause().SetInForeground(false);
  EXPECT_FALSE(engine_->Paused());
  engine_.RunFrames(1);
  EXPECT_GT(engine_->GetTime().deltaTime, 0.0f);

  // Allowing the pause takes effect at once, with no further focus change and no frame run in
  // between.
  pause().SetPauseAllowed(true);  // play starts while the window is away
  EXPECT_TRUE(engine_->Paused());
}

TEST_F(BackgroundPauseTest, ChangesAreTracedAndHeardByListeners) {
  std::vector<std::string> trace;
  engine_->GetTrace().AddSink([&](const nlohmann::ordered_json& r) {
    // The value is dumped as JSON, so a string keeps its quotes (focus "off") while a boolean has
    // none (pause true).
    if (r["type"] == "focus" || r["type"] == "pause")
      trace.push_back(r["type"].get<std::string>() + " " + r["value"].dump());
  });
  std::vector<bool> heard;
  auto subscription = pause().Subscribe([&] { heard.push_back(engine_->Paused()); });
  auto failing = pause().Subscribe([] { throw std::runtime_error("broken overlay"); });

  pause().SetInForeground(false);
  pause().SetInForeground(false);  // no change, nothing said
  pause().SetPauseAllowed(false);
  subscription->Cancel();
  pause().SetInForeground(true);

  EXPECT_EQ(trace, (std::vector<std::string>{R"(focus "off")", "pause true", "pause false",
                                             R"(focus "on")"}));
  // The listener reads the state during the call, so the new value must be set before listeners
  // are told. It was cancelled before the return to the foreground, hence two entries.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  // Three real changes reach the throwing listener: focus off, pause disallowed, focus on. The
  // last one counts although the paused state stays false, and a throw neither unsubscribes it nor
  // stops the caller.
  EXPECT_EQ(engine_->GetLog().Count(engine::LogLevel::Error,
                                    "a background pause listener failed: broken overlay"),
            3u);
}

}  // namespace
