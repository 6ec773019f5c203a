/*
 * Checks how the Input system turns queued pointer events into per-frame state. Down, Move and Up
 * only queue; the next frame applies them, and the pressed and released flags then hold for that
 * one frame. Finger 0 doubles as the primary pointer, which a mouse also moves without touching.
 * Each test queues events, steps a frame and reads the pointer flags and the touch list.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "tests/support/headless_engine.h"

namespace {

using engine::TouchPhase;

class InputTest : public ::testing::Test {
 protected:
  engine::Input& In() { return engine_->GetSystem<engine::Input>(); }
  // Nothing queued shows up until this has run, so tests call it between queueing and checking.
  void Frame() { engine_.RunFrames(1); }
  evac::test::HeadlessEngine engine_;
};

TEST_F(InputTest, PrimaryPointerGoesDownIsHeldMovesAndGoesUp) {
  In().Down(0, {10, 20});
  EXPECT_FALSE(In().PointerHeld()) << "queued events wait for the next input phase";
  Frame();
  EXPECT_TRUE(In().PointerDown());
  EXPECT_TRUE(In().PointerHeld());
  EXPECT_EQ(In().PointerPosition(), glm::vec2(10, 20));
  ASSERT_EQ(In().Touches().size(), 1u);
  EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Began);

  In().Move(0, {25, 20});
  Frame();
  EXPECT_FALSE(In().PointerDown());
  EXPECT_TRUE(In().PointerHeld());
  EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Moved);
  // The change since the previous frame: 25 - 10 = 15 along x.
  EXPECT_EQ(In().Touches()[0].deltaPosition, glm::vec2(15, 0));

  // A frame without events turns Moved into Stationary and clears the delta.
  Frame();
  EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(In().Touches()[0].deltaPosition, glm::vec2(0, 0));

  // Up carries no position, so the pointer stays at (25, 20), where the last move left it.
  In().Up(0);
  Frame();
  EXPECT_TRUE(In().PointerUp());
  EXPECT_FALSE(In().PointerHeld());
  ASSERT_EQ(In().Touches().size(), 1u) << "a lifted finger is listed for the frame it went up";
  EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(In().PointerPosition(), glm::vec2(25, 20));

  Frame();
  EXPECT_FALSE(In().PointerUp());
  EXPECT_TRUE(In().Touches().empty());
}

// Two whole taps are queued before any frame runs. Applying them all in one frame would hide the
// presses, so the queue is spread over four frames.
TEST_F(InputTest, QuickPressAndReleaseStillGiveADownFrameAndAnUpFrame) {
  In().Down(0, {5, 5});
  In().Up(0);
  In().Down(0, {7, 7});
  In().Up(0);
  // Rows 1 and 2 are the first tap, rows 3 and 4 the second, and row 5 shows the flags clearing.
  // Held is already false in the frame of a release.
  const bool expected[][3] = {
      // down, held, up
      {true, true, false},  {false, false, true},  {true, true, false},
      {false, false, true}, {false, false, false},
  };
  for (const auto& frame : expected) {
    Frame();
    EXPECT_EQ(In().PointerDown(), frame[0]) << engine_->GetTime().frameCount;
    EXPECT_EQ(In().PointerHeld(), frame[1]) << engine_->GetTime().frameCount;
    EXPECT_EQ(In().PointerUp(), frame[2]) << engine_->GetTime().frameCount;
  }
  EXPECT_EQ(In().PointerPosition(), glm::vec2(7, 7));
}

TEST_F(InputTest, FingersAreListedByIdAndOnlyFingerZeroIsThePrimaryPointer) {
  // Another finger going down first does not become the primary pointer.
  In().Down(1, {100, 100});
  Frame();
  EXPECT_FALSE(In().PointerDown());
  EXPECT_FALSE(In().PointerHeld());

  In().Down(0, {200, 200});
  Frame();
  EXPECT_TRUE(In().PointerDown());
  ASSERT_EQ(In().Touches().size(), 2u);
  EXPECT_EQ(In().Touches()[0].fingerId, 1) << "in the order they went down";
  EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(In().Touches()[1].fingerId, 0);
  EXPECT_EQ(In().Touches()[1].phase, TouchPhase::Began);

  In().Down(0, {300, 300});  // a repeated down is a move, not a second press
  Frame();
  EXPECT_FALSE(In().PointerDown());
  // Looked up by id, because finger 0 went down second and so sits at index 1 in the list.
  EXPECT_EQ(In().FindTouch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(In().Touches().size(), 2u);
}

TEST_F(InputTest, MouseMovesThePointerWithoutTouching) {
  // Finger 0 moves the pointer even when it is up; for other fingers a move counts only during a
  // touch.
  In().Move(0, {40, 50});
  In().Move(3, {1, 1});  // a finger that is not down: nothing
  In().Up(0);            // nothing to lift
  Frame();
  EXPECT_EQ(In().PointerPosition(), glm::vec2(40, 50));
  EXPECT_FALSE(In().PointerHeld());
  EXPECT_FALSE(In().PointerUp());
  EXPECT_TRUE(In().Touches().empty());

  // An event without a position takes the pointer's last one, here (40, 50) from the move above.
  In().Queue({engine::PointerEventType::Down, 0, std::nullopt});  // a click where the mouse is
  Frame();
  EXPECT_EQ(In().FindTouch(0)->position, glm::vec2(40, 50));
}

}  // namespace
