// The reward panel: what it shows when a level ends, when it goes, and its confirm button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/hud_scenario.h"
#include "ui/finish_text_view.h"

namespace evac {
namespace {

using test::HudScenario;

// Screen carries the sums and shows on a loss and on a win, while Banner is for the win alone. The
// tests look both up by path, so renaming an object in the scene breaks them here.
constexpr const char* kScreen = "HUD/FinishPanel/Screen";
constexpr const char* kBanner = "HUD/FinishPanel/Banner";

// Gives the four values in the fixed order distance, coins, bonus, total, which the expected lists
// below rely on.
std::vector<std::string> Texts(HudScenario& s) {
  std::vector<std::string> texts;
  for (const char* row : {"Distance", "Coins", "Bonus", "Total"}) {
    texts.push_back(s.TextOf(std::string(kScreen) + "/" + row + "/Value"));
  }
  return texts;
}

// A level played from a balance of 150 to one of 190, 10 of it the level's bonus.
void PlayTo(HudScenario& s, GameState end) {
  // The balance is set before play begins so that it counts as the level's starting point: the
  // coins row is 190 - 150 - 10 = 30, and the total is 30 + 10 = 40.
  s.shopCurrencyAmount->SetValue(150);
  s.bonusCoinsLvl->SetValue(7);  // the last level's
  s.gameState->SetValue(GameState::START);
  s.gameState->SetValue(GameState::PLAY);
  EXPECT_EQ(s.bonusCoinsLvl->Value(), 0) << "cleared as play begins";
  s.shopCurrencyAmount->SetValue(180);
  s.bonusCoinsLvl->SetValue(10);
  s.shopCurrencyAmount->SetValue(190);
  s.flyDistance->SetValue(12.4f);
  s.gameState->SetValue(end);
}

TEST(FinishPanel, ALossShowsTheSumsWithoutTheBanner) {
  HudScenario s;
  EXPECT_FALSE(s.Shown(kScreen));
  EXPECT_FALSE(s.Shown(kBanner));
  PlayTo(s, GameState::GAMEOVER);
  EXPECT_TRUE(s.Shown(kScreen));
  EXPECT_FALSE(s.Shown(kBanner));
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"12m", "30", "10", "40"}));
}

// PlayTo stops at the jump here, which is not yet an end, so the panel has to wait for FINISH.
TEST(FinishPanel, AWinShowsTheBannerTooAndTheNextLevelHidesBoth) {
  HudScenario s;
  PlayTo(s, GameState::JUMPTOHELICOPTER);
  EXPECT_FALSE(s.Shown(kScreen)) << "not before the win itself";
  s.gameState->SetValue(GameState::FINISH);
  EXPECT_TRUE(s.Shown(kScreen));
  EXPECT_TRUE(s.Shown(kBanner));
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"12m", "30", "10", "40"}));

  s.Press("HUD/FinishPanel/Screen/ConfirmButton");
  EXPECT_EQ(s.clicks, 1);
  s.gameState->SetValue(GameState::START);
  EXPECT_FALSE(s.Shown(kScreen));
  EXPECT_FALSE(s.Shown(kBanner));
}

TEST(FinishPanel, DistancesAreWholeMetres) {
  struct Case {
    float units;
    const char* shown;
  };
  // The half at 12.5 tells rounding up from rounding to even, which would give 12m. A distance
  // that is not a number shows as zero instead of reaching the label.
  for (const Case& c : {Case{12.4f, "12m"}, Case{12.5f, "13m"}, Case{0.0f, "0m"},
                        Case{149.6f, "150m"}, Case{std::nanf(""), "0m"}}) {
    EXPECT_EQ(FinishTextView::FormatDistance(c.units), c.shown) << c.units;
  }
}

}  // namespace
}  // namespace evac
