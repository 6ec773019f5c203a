// The HUD's layout at the default 540 x 960 canvas: what is shown together does not overlap, stays
// on the screen, and the buttons are big enough for a thumb.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "tests/support/hud_scenario.h"

namespace evac {
namespace {

using test::HudScenario;

constexpr float kWidth = 540.0f;
constexpr float kHeight = 960.0f;
constexpr float kSmallestButton = 48.0f;

// The component is dereferenced without a check, so `path` must name an object that carries a
// RectTransform.
engine::PixelRect RectOf(HudScenario& s, const std::string& path) {
  return s.Object(path).FindComponent<engine::RectTransform>()->Rect();
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with one at
// x = 0, width 10, and the next at x = 10, the test 10 < 10 fails.
bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The comparisons include equality, so an element flush with the border of `outer` still counts as
// inside.
bool Inside(const engine::PixelRect& inner, const engine::PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

TEST(HudLayout, WhatEachScreenShowsTogetherNeitherOverlapsNorLeavesTheScreen) {
  HudScenario s;
  struct Screen {
    GameState state;
    double afterMs;
    std::vector<std::string> shown;
  };
  // One scenario is carried through the rows, so each state follows from the one before it. Each
  // wait ends 100 ms after the last delayed element of its row is due: the countdown at 3000 ms,
  // the loss screen at 2000 ms, the win screen at 4000 ms.
  const std::vector<Screen> screens = {
      {GameState::START, 0, {"HUD/GameInfo/LevelLabel", "HUD/GameInfo/DragToShoot/Panel"}},
      {GameState::PLAY, 3100, {"HUD/GameInfo/LevelLabel", "HUD/GameInfo/StartCount"}},
      {GameState::GAMEOVER,
       2100,
       {"HUD/GameInfo/LevelLabel", "HUD/GameInfo/FailScreen/Title", "HUD/FinishPanel/Screen",
        "HUD/GameInfo/FailScreen/RetryButton"}},
      {GameState::FINISH,
       4100,
       {"HUD/GameInfo/LevelLabel", "HUD/FinishPanel/Banner", "HUD/FinishPanel/Screen",
        "HUD/GameInfo/ResultScreen/NextButton"}},
  };
  const engine::PixelRect window{0, 0, kWidth, kHeight};
  for (const Screen& screen : screens) {
    s.gameState->SetValue(screen.state);
    s.RunMs(screen.afterMs);
    for (size_t i = 0; i < screen.shown.size(); ++i) {
      // A hidden element would make the geometry checks below say nothing about what the player
      // sees, so the test stops here.
      ASSERT_TRUE(s.Shown(screen.shown[i])) << screen.shown[i];
      EXPECT_TRUE(Inside(RectOf(s, screen.shown[i]), window)) << screen.shown[i];
      // Starting at i + 1 compares each pair once and no element with itself; four names give six
      // pairs.
      for (size_t j = i + 1; j < screen.shown.size(); ++j) {
        EXPECT_FALSE(Overlap(RectOf(s, screen.shown[i]), RectOf(s, screen.shown[j])))
            << screen.shown[i] << " and " << screen.shown[j] << " in " << ToString(screen.state);
      }
    }
  }
}

TEST(HudLayout, ThePanelHoldsItsRowsAndEveryButtonIsAThumbHigh) {
  HudScenario s;
  // No state is set and no time is run first, so these rectangles have to be resolved already when
  // the HUD is set up.
  const engine::PixelRect panel = RectOf(s, "HUD/FinishPanel/Screen");
  std::vector<engine::PixelRect> rows;
  for (const char* row : {"Distance", "Coins", "Bonus", "Divider", "Total", "ConfirmButton"}) {
    rows.push_back(RectOf(s, std::string("HUD/FinishPanel/Screen/") + row));
    EXPECT_TRUE(Inside(rows.back(), panel)) << row;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_FALSE(Overlap(rows[i], rows[j])) << i << " and " << j;
  }
  for (const char* button :
       {"HUD/GameInfo/FailScreen/RetryButton", "HUD/GameInfo/ResultScreen/NextButton",
        "HUD/FinishPanel/Screen/ConfirmButton"}) {
    // Only the height is held to the minimum; a button's width is not checked here.
    EXPECT_GE(RectOf(s, button).height, kSmallestButton) << button;
  }
}

}  // namespace
}  // namespace evac
