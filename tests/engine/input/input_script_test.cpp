/*
 * Checks the path of an input script from text to pointer state. The parser tests cover the
 * accepted syntax and the wording of errors, which start with the source name and line number. The
 * playback tests hand a parsed script to a player, register it as a source of the Input system,
 * then advance the engine and look at what Input reports. Script times are in milliseconds on the
 * engine's real-time clock, which keeps running while the engine is paused.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/async/routine.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "tests/support/headless_engine.h"

namespace {

using engine::ScriptCommandType;

TEST(InputScriptTest, ParsesCommandsCommentsAndNames) {
  // The text mixes a Windows line ending, a tab, a blank line and trailing comments. Its ten lines
  // hold eight commands, and two commands may share one time.
  const auto script = engine::ParseInputScript(
      "# warm-up\r\n"
      "\n"
      "0 down 10 20.5   # finger on\n"
      "16 move 30 40\n"
      "32\tup\n"
      "100 tap 270 480\n"
      "200 press Retry Button  # names may have spaces\n"
      "200 focus off\n"
      "300 focus on\n"
      "300 quit\n",
      "run.script");
  ASSERT_EQ(script.commands.size(), 8u);
  EXPECT_EQ(script.source, "run.script");
  const auto& c = script.commands;
  EXPECT_EQ(c[0].type, ScriptCommandType::Down);
  EXPECT_EQ(c[0].position, glm::vec2(10, 20.5f));
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].type, ScriptCommandType::Move);
  EXPECT_EQ(c[2].type, ScriptCommandType::Up);
  EXPECT_EQ(c[2].ms, 32);
  EXPECT_EQ(c[3].type, ScriptCommandType::Tap);
  EXPECT_EQ(c[4].type, ScriptCommandType::Press);
  // The space inside the name is kept, while the comment and the spaces before it are cut off.
  EXPECT_EQ(c[4].objectName, "Retry Button");
  EXPECT_EQ(c[5].type, ScriptCommandType::Focus);
  EXPECT_FALSE(c[5].foreground);
  EXPECT_TRUE(c[6].foreground);
  EXPECT_EQ(c[7].type, ScriptCommandType::Quit);
}

TEST(InputScriptTest, MalformedLineIsAnErrorNamingFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each message is the start of the expected error. Where a bad line follows good or blank ones,
  // the number shows that those were counted too.
  const Case cases[] = {
      {"0 tap 1 2\n10 jump 1 2\n", "run.script:2: unknown command 'jump'"},
      {"\n\n0 tap 1\n", "run.script:3: expected '<ms> tap <x> <y>'"},
      {"0 tap 1 2 3\n", "run.script:1: expected '<ms> tap <x> <y>'"},
      {"0 down one 2\n", "run.script:1: 'one' is not a pixel coordinate"},
      {"0 move 1 nan\n", "run.script:1: 'nan' is not a pixel coordinate"},
      {"-5 up\n", "run.script:1: '-5' is not a time in whole milliseconds"},
      {"1.5 up\n", "run.script:1: '1.5' is not a time in whole milliseconds"},
      {"0 up 4 5\n", "run.script:1: expected '<ms> up'"},
      {"0 press   # nothing to press\n", "run.script:1: expected '<ms> press <ObjectName>'"},
      {"500 up\n400 up\n", "run.script:2: time 400 is earlier than the line before (500)"},
      {"tap\n", "run.script:1: expected '<ms> <command> ...'"},
      {"0 focus\n", "run.script:1: expected '<ms> focus on' or '<ms> focus off'"},
      {"0 focus away\n", "run.script:1: expected '<ms> focus on' or '<ms> focus off'"},
  };
  for (const Case& c : cases) {
    try {
      engine::ParseInputScript(c.text, "run.script");
      // Reached only when the parser did not throw.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::InputScriptError& e) {
      // rfind with position 0 can match only at the start, so this is a prefix test and the parser
      // may add detail after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(InputScriptTest, LoadingNamesTheFile) {
  evac::test::TempDir dir;
  const auto file = dir.Path() / "bad.script";
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // loaded.
  std::ofstream(file) << "0 tap 1 2\n0 tapp 1 2\n";
  try {
    engine::LoadInputScript(file);
    ADD_FAILURE();
  } catch (const engine::InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":2: unknown command", 0), 0u)
        << e.what();
  }
  // A file that cannot be opened raises the same exception type as a syntax error, so callers need
  // one handler.
  EXPECT_THROW(engine::LoadInputScript(dir.Path() / "missing.script"), engine::InputScriptError);
}

class ScriptPlayTest : public ::testing::Test {
 protected:
  // Input takes ownership of the player. Call this before running frames, as the tests expect
  // script times to match the engine's time.
  void Play(const std::string& text) {
    engine_->GetSystem<engine::Input>().AddSource(std::make_unique<engine::InputScriptPlayer>(
        *engine_, engine::ParseInputScript(text, "play.script"), nullptr));
  }
  engine::Input& In() { return engine_->GetSystem<engine::Input>(); }
  evac::test::HeadlessEngine engine_;
};

TEST_F(ScriptPlayTest, TapGivesADownFrameAtItsTimeAndTheReleaseOneFrameLater) {
  Play("100 tap 50 60\n");
  // Zero means "not seen yet", so a second press or release in the loop trips the check before the
  // value is overwritten.
  uint64_t downFrame = 0, upFrame = 0;
  double downMs = 0;
  for (int i = 0; i < 20; ++i) {
    engine_.RunFrames(1);
    const auto& time = engine_->GetTime();
    if (In().PointerDown()) {
      EXPECT_EQ(downFrame, 0u) << "one down";
      downFrame = time.frameCount;
      downMs = time.realtime * 1000.0;
      EXPECT_EQ(In().PointerPosition(), glm::vec2(50, 60));
    }
    if (In().PointerUp()) {
      EXPECT_EQ(upFrame, 0u) << "one up";
      upFrame = time.frameCount;
    }
  }
  ASSERT_NE(downFrame, 0u);
  EXPECT_NEAR(downMs, 100.0, 1e-6) << "the first frame whose time reaches 100 ms";
  // A tap is one script line, but the release has to wait a frame so that game code can see the
  // pointer held.
  EXPECT_EQ(upFrame, downFrame + 1);
}

TEST_F(ScriptPlayTest, DragAndQuitFollowTheClock) {
  Play("0 down 10 10\n50 move 20 10\n100 up\n500 quit\n");
  // At 60 ms the move at 50 has been applied and the release at 100 has not.
  engine_.RunMs(60);
  EXPECT_TRUE(In().PointerHeld());
  EXPECT_EQ(In().PointerPosition(), glm::vec2(20, 10));
  engine_.RunMs(60);
  EXPECT_FALSE(In().PointerHeld());
  // Asks for far more time than needed: the quit command must end the run at 0.5 s, not after the
  // full 10 s.
  engine_->RunFor(10.0);
  EXPECT_TRUE(engine_->QuitRequested());
  EXPECT_NEAR(engine_->GetTime().realtime, 0.5, 1e-9);
}

// Writes the engine's time once the delay is over. The target and the engine must outlive the
// wait, because the coroutine holds plain pointers to them.
engine::Routine MarkAfter(int ms, double* at, engine::Engine* e) {
  co_await engine::Delay(ms);
  *at = e->GetTime().realtime;
}

TEST_F(ScriptPlayTest, FocusCommandsPauseOnTheRunsClock) {
  // The script's clock runs on through the pause, so "focus on" comes at its time; a wait begun
  // before the pause ends its remaining 500 ms after the return.
  Play("1000 focus off\n11000 focus on\n");
  engine_.RunMs(500);
  // A negative value marks the wait as unfinished.
  double at = -1;
  MarkAfter(1000, &at, &engine_.Get());
  // The clock is at 1.1 s, just after "focus off".
  engine_.RunMs(600);
  EXPECT_TRUE(engine_->Paused());
  engine_.RunMs(10000);
  EXPECT_FALSE(engine_->Paused());
  // The clock is at about 11.1 s, with 0.1 s gone since the return and 0.4 s still to wait. Had
  // paused time counted, the wait would have ended near 1.5 s.
  EXPECT_LT(at, 0);
  engine_.RunMs(1000);
  // 0.5 s waited before the pause plus 0.5 s after 11 s gives 11.5, and the wait can end only on a
  // frame, hence the tolerance of one frame.
  EXPECT_NEAR(at, 11.5, 1.0 / 60 + 1e-6);
}

}  // namespace
