/*
 * Scripts are parsed, handed to a headless engine and judged after a few frames by what the button
 * handler, the pointer state and the log then hold.
 */
#include "engine/ui/scripted_input.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace {

class ScriptedInputTest : public evac::test::UiTest {};

TEST_F(ScriptedInputTest, PressTapsTheCentreOfTheNamedObject) {
  engine::Button& retry = PlaceButton("Retry Button", {100, 200, 80, 40});
  int presses = 0;
  glm::vec2 pressedAt{-1};
  retry.AddPressHandler([&] {
    ++presses;
    pressedAt = GetInput().PointerPosition();
  });
  // A hidden object of the same name is passed over.
  engine::SceneObject& hidden = Place("Retry Button", {0, 0, 10, 10});
  hidden.SetActive(false);

  engine::PlayInputScript(*engine_, engine::ParseInputScript("50 press Retry Button\n", "s"));
  engine_.RunMs(100);
  EXPECT_EQ(presses, 1);
  // The centre of the button's rectangle: 100 + 80 / 2 = 140 and 200 + 40 / 2 = 220. The hidden
  // object's centre would be (5, 5).
  EXPECT_EQ(pressedAt, glm::vec2(140, 220));
}

TEST_F(ScriptedInputTest, PressOfAMissingObjectIsLoggedAndSkipped) {
  engine::PlayInputScript(*engine_, engine::ParseInputScript("0 press Nowhere\n", "s.script"));
  engine_.RunFrames(3);
  EXPECT_FALSE(GetInput().PointerHeld());
  EXPECT_EQ(engine_->GetLog().Count(
                engine::LogLevel::Error,
                "s.script:1: no active UI object named 'Nowhere'; the press is skipped"),
            1u);
}

}  // namespace
