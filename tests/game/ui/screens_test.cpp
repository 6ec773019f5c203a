// The state screens of the HUD: what each state shows, the delayed win and loss screens, their
// buttons, and the first level's countdown.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/hud_scenario.h"

namespace evac {
namespace {

using test::HudScenario;

constexpr const char* kDragToShoot = "HUD/GameInfo/DragToShoot";
constexpr const char* kCount = "HUD/GameInfo/StartCount";
constexpr const char* kResult = "HUD/GameInfo/ResultScreen";
constexpr const char* kFail = "HUD/GameInfo/FailScreen";

// The order here has to match `Case::shown` below, because the arrays are compared position by
// position.
std::array<bool, 4> Visible(HudScenario& s) {
  return {s.Shown(kDragToShoot), s.Shown(kCount), s.Shown(kResult), s.Shown(kFail)};
}

// No time is run between the states, so this sees only what a change does immediately. That is why
// FINISH and GAMEOVER expect nothing: their screens are delayed. START comes a second time to show
// that the prompt returns after a finished level.
TEST(StateScreens, EachStateShowsAtOnceOnlyWhatBelongsToIt) {
  HudScenario s;
  EXPECT_EQ(Visible(s), (std::array<bool, 4>{false, false, false, false})) << "NONE, at set-up";
  struct Case {
    GameState state;
    std::array<bool, 4> shown;  // start prompt, countdown, win screen, loss screen
  };
  for (const Case& c :
       std::vector<Case>{{GameState::START, {true, false, false, false}},
                         {GameState::PLAY, {false, false, false, false}},
                         {GameState::JUMPTOHELICOPTER, {false, false, false, false}},
                         {GameState::FINISH, {false, false, false, false}},
                         {GameState::START, {true, false, false, false}},
                         {GameState::GAMEOVER, {false, false, false, false}}}) {
    s.gameState->SetValue(c.state);
    EXPECT_EQ(Visible(s), c.shown) << ToString(c.state);
  }
}

TEST(StateScreens, TheWinAndLossScreensComeAfterTheirDelaysAndTheirButtonsClickOncePerPress) {
  struct Case {
    GameState state;
    const char* screen;
    const char* button;
    double delayMs;
  };
  for (const Case& c :
       {Case{GameState::GAMEOVER, kFail, "HUD/GameInfo/FailScreen/RetryButton", 2000},
        Case{GameState::FINISH, kResult, "HUD/GameInfo/ResultScreen/NextButton", 4000}}) {
    // A new scenario for each case keeps timers and the click count of the previous one out of it.
    HudScenario s;
    s.gameState->SetValue(GameState::PLAY);
    s.gameState->SetValue(c.state);
    // The two looks bracket the delay by 50 ms on either side: for GAMEOVER the screen is still
    // hidden at 1950 ms and shown at 2050 ms.
    s.RunMs(c.delayMs - 50);
    EXPECT_FALSE(s.Shown(c.screen)) << ToString(c.state);
    s.RunMs(100);
    EXPECT_TRUE(s.Shown(c.screen)) << ToString(c.state);

    // Two presses must give exactly two clicks; a button whose handler was attached twice would
    // give four.
    s.Press(c.button);
    s.Press(c.button);
    EXPECT_EQ(s.clicks, 2) << c.button;
    s.gameState->SetValue(GameState::START);
    EXPECT_FALSE(s.Shown(c.screen)) << "hidden at once";
  }
}

TEST(StateScreens, AStateChangeDuringTheDelayKeepsTheScreenHidden) {
  HudScenario s;
  // With the loss at 0 s, START comes at 1 s and PLAY at 2 s, just when the delay would have run
  // out. The look at 4 s would catch a screen that the old timer had still opened.
  s.gameState->SetValue(GameState::GAMEOVER);
  s.RunMs(1000);
  s.gameState->SetValue(GameState::START);  // a retry from the reward panel
  s.RunMs(1000);
  s.gameState->SetValue(GameState::PLAY);
  s.RunMs(2000);
  EXPECT_FALSE(s.Shown(kFail)) << "the loss screen never covers the next play";

  // The win screen gets the same check: START interrupts its 4000 ms delay halfway, and the look
  // comes 5000 ms after FINISH.
  s.gameState->SetValue(GameState::FINISH);
  s.RunMs(2000);
  s.gameState->SetValue(GameState::START);
  s.RunMs(3000);
  EXPECT_FALSE(s.Shown(kResult));
}

TEST(StartCountdown, TheFirstLevelCountsThreeTwoOneGoFromThreeSecondsIntoPlay) {
  HudScenario s;
  s.gameState->SetValue(GameState::START);
  s.gameState->SetValue(GameState::PLAY);
  // Stops 50 ms short of the start. Each pass then looks 50 ms after a change of text, at 3050,
  // 4050, 5050 and 6050 ms, and runs on to 50 ms before the next change. The loop leaves the clock
  // at 6950 ms, so the last 100 ms cross the end at 7 s.
  s.RunMs(2950);
  EXPECT_FALSE(s.Shown(kCount));
  for (const char* expected : {"3", "2", "1", "GO!"}) {
    s.RunMs(100);
    ASSERT_TRUE(s.Shown(kCount)) << expected;
    EXPECT_EQ(s.TextOf(kCount), expected);
    s.RunMs(900);
  }
  s.RunMs(100);
  EXPECT_FALSE(s.Shown(kCount)) << "hidden again 7 s into play";
}

TEST(StartCountdown, OtherLevelsShowNothingAndARetryOfTheFirstCountsAgain) {
  HudScenario s;
  s.levelIndex->SetValue(1);
  s.gameState->SetValue(GameState::START);
  s.gameState->SetValue(GameState::PLAY);
  // Eight looks, one second apart, cover the whole span from 3 s to 7 s in which the first level
  // would count.
  for (int i = 0; i < 8; ++i) {
    s.RunMs(1000);
    EXPECT_FALSE(s.Shown(kCount)) << i + 1 << " s into play";
  }
  // The index goes back to 0 before the states change, so the new play begins as one of the first
  // level.
  s.levelIndex->SetValue(0);
  s.gameState->SetValue(GameState::GAMEOVER);
  s.gameState->SetValue(GameState::START);
  s.gameState->SetValue(GameState::PLAY);
  s.RunMs(3100);
  EXPECT_TRUE(s.Shown(kCount));
}

TEST(StartCountdown, AnEarlyLossHidesItButTheStartedCountdownStillRunsOverTheLossScreen) {
  HudScenario s;
  s.gameState->SetValue(GameState::START);
  s.gameState->SetValue(GameState::PLAY);
  s.RunMs(1000);
  s.gameState->SetValue(GameState::GAMEOVER);
  EXPECT_FALSE(s.Shown(kCount));
  // Both are due at 3.0 s: the loss screen 2 s after the loss at 1 s, and the countdown 3 s after
  // play began. Changing the state hides the label but does not stop the countdown already
  // running.
  s.RunMs(2100);  // 3.1 s into play
  EXPECT_TRUE(s.Shown(kFail));
  EXPECT_TRUE(s.Shown(kCount));
  EXPECT_EQ(s.TextOf(kCount), "3");
  s.RunMs(4000);
  EXPECT_FALSE(s.Shown(kCount)) << "it hid itself 7 s into play";
  EXPECT_TRUE(s.Shown(kFail));
}

}  // namespace
}  // namespace evac
