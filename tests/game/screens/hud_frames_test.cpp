// The HUD's screens drawn over the first shipped level through a hidden window (SDL's offscreen
// driver in the test run): the first level's countdown, the loss screen with the reward panel,
// and the win screen with the panel and its banner, the win forced where no level leads to one.
// With EVAC_RENDER_DIR set, the frames are written there as PNG.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform.h"
#include "tests/game/screens/frame_capture.h"
#include "tests/support/hud_scenario.h"

namespace evac {
namespace {

using test::HudScenario;
using test::ShareNear;

class HudFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    if (!capture_.Open(hud_.Game().Engine(), whyNot)) {
      GTEST_SKIP() << "no OpenGL context on this machine, frames not checked: " << whyNot;
    }
    hud_.RunMs(500);  // the level's scene loads
  }
  void TearDown() override { capture_.Close(); }

  engine::FrameImage Frame(const std::string& name) { return capture_.Frame(name); }
  engine::PixelRect RectOf(const std::string& path) {
    return hud_.Object(path).FindComponent<engine::RectTransform>()->Rect();
  }
  void Play() {
    hud_.shopCurrencyAmount->SetValue(150);
    hud_.gameState->SetValue(GameState::PLAY);
  }

  HudScenario hud_{HudScenario::With::Level};
  test::FrameCapture capture_;
};

const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
const glm::vec3 kPanel{0.06f, 0.08f, 0.14f};

TEST_F(HudFramesTest, TheFirstLevelsCountdownStandsOverThePlay) {
  Play();
  hud_.RunMs(4500);
  const engine::FrameImage frame = Frame("countdown");
  EXPECT_EQ(hud_.TextOf("HUD/GameInfo/StartCount"), "2");
  EXPECT_GT(ShareNear(frame, RectOf("HUD/GameInfo/StartCount"), kWhite, 30), 0.05) << "a big white digit";
}

TEST_F(HudFramesTest, TheLossScreenAndThePanelAreDrawnApart) {
  Play();
  hud_.RunMs(3000);
  hud_.shopCurrencyAmount->SetValue(165);  // three zombies shot
  hud_.gameState->SetValue(GameState::GAMEOVER);
  hud_.RunMs(2100);
  const engine::FrameImage frame = Frame("lose");
  EXPECT_GT(ShareNear(frame, RectOf("HUD/GameInfo/FailScreen/RetryButton"), {0.88f, 0.36f, 0.2f}, 30), 0.5);
  EXPECT_GT(ShareNear(frame, RectOf("HUD/FinishPanel/Screen"), kPanel, 30), 0.4);
  EXPECT_GT(ShareNear(frame, RectOf("HUD/GameInfo/FailScreen/Title"), {1.0f, 0.35f, 0.3f}, 40), 0.05);
  EXPECT_EQ(hud_.TextOf("HUD/FinishPanel/Screen/Total/Value"), "15");
}

TEST_F(HudFramesTest, TheWinScreenComesUnderThePanelAndItsBanner) {
  Play();
  hud_.RunMs(3000);
  hud_.shopCurrencyAmount->SetValue(190);  // eight zombies shot
  hud_.gameState->SetValue(GameState::JUMPTOHELICOPTER);
  hud_.RunMs(3200);
  hud_.gameState->SetValue(GameState::FINISH);
  hud_.RunMs(4100);
  const engine::FrameImage frame = Frame("win");
  EXPECT_GT(ShareNear(frame, RectOf("HUD/GameInfo/ResultScreen/NextButton"), {0.22f, 0.66f, 0.32f}, 30), 0.5);
  EXPECT_GT(ShareNear(frame, RectOf("HUD/FinishPanel/Screen"), kPanel, 30), 0.4);
  EXPECT_GT(ShareNear(frame, RectOf("HUD/FinishPanel/Banner"), {1.0f, 0.84f, 0.3f}, 40), 0.05);
  EXPECT_EQ(hud_.TextOf("HUD/FinishPanel/Screen/Bonus/Value"), std::to_string(hud_.bonusCoinsLvl->Value()));
  EXPECT_GT(hud_.bonusCoinsLvl->Value(), 0) << "the survivors' bonus";
}

}  // namespace
}  // namespace evac
