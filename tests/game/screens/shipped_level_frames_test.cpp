// The first shipped level drawn as a player sees it, through a hidden window (SDL's offscreen
// driver in the test run): at START, while the crowd runs, and after the horde has caught it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/game/screens/frame_capture.h"
#include "tests/support/game_run.h"

namespace {

using evac::test::GameRun;
using evac::test::ShareDifferent;
using evac::test::ShareNear;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Where the main scene puts the level label: top centre, 420 x 64, 40 px below the top edge
// (frame rows count from the bottom).
constexpr engine::PixelRect kLabelRect{60, kHeight - 40 - 64, 420, 64};

size_t DistinctColours(const engine::FrameImage& frame) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i < frame.rgba.size(); i += 4 * 5) {
    colours.insert(frame.rgba[i] << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2]);
  }
  return colours.size();
}

class ShippedLevelFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    if (!capture_.Open(game_.Engine(), whyNot)) {
      GTEST_SKIP() << "no OpenGL context on this machine, frames not checked: " << whyNot;
    }
  }
  void TearDown() override { capture_.Close(); }

  engine::FrameImage Frame(const std::string& name) { return capture_.Frame(name); }

  GameRun game_;
  evac::test::FrameCapture capture_;
};

TEST_F(ShippedLevelFramesTest, StartPlayAndGameOverAreDrawnWithTheLevelLabel) {
  game_.Start();
  game_.Headless().RunMs(500);
  const engine::FrameImage start = Frame("start");

  game_.Tap();
  game_.Headless().RunMs(4000);
  ASSERT_EQ(game_.States().back(), "PLAY");
  const engine::FrameImage play = Frame("play");

  for (int i = 0; i < 90 * 2 && game_.States().back() == "PLAY"; ++i) game_.Headless().RunMs(500);
  ASSERT_EQ(game_.States().back(), "GAMEOVER");
  game_.Headless().RunMs(1500);
  const engine::FrameImage over = Frame("gameover");

  for (const engine::FrameImage* frame : {&start, &play, &over}) {
    ASSERT_EQ(frame->width, kWidth);
    ASSERT_EQ(frame->height, kHeight);
    EXPECT_GT(DistinctColours(*frame), 200u)
        << "a frame of a few flat colours is not a drawn level";
    // The label: white glyphs with a dark outline, inside its rectangle.
    EXPECT_GT(ShareNear(*frame, kLabelRect, {1.0f, 1.0f, 1.0f}, 30), 0.03);
    EXPECT_GT(ShareNear(*frame, kLabelRect, {0.0f, 0.0f, 0.0f}, 60), 0.01);
  }
  EXPECT_GT(ShareDifferent(start, play), 0.02) << "the crowd ran and the camera followed";
  EXPECT_GT(ShareDifferent(play, over), 0.02) << "the horde caught the crowd further on";
  EXPECT_GT(ShareDifferent(start, over), 0.02);
}

}  // namespace
