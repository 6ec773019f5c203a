// The HUD's screens drawn over the first shipped level through a hidden window (SDL's offscreen
// driver in the test run): the first level's countdown, the loss screen with the reward panel,
// the win screen with the panel and its banner, the win forced where no level leads to one, the
// start screen's sound switch in both its states and the "Paused" overlay.
// With EVAC_RENDER_DIR set, the frames are written there as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/loop/engine.h"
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
  EXPECT_GT(ShareNear(frame, RectOf("HUD/GameInfo/StartCount"), kWhite, 30), 0.05)
      << "a big white digit";
}

TEST_F(HudFramesTest, TheLossScreenAndThePanelAreDrawnApart) {
  Play();
  hud_.RunMs(3000);
  hud_.shopCurrencyAmount->SetValue(165);  // three zombies shot
  hud_.gameState->SetValue(GameState::GAMEOVER);
  hud_.RunMs(2100);
  const engine::FrameImage frame = Frame("lose");
  EXPECT_GT(
      ShareNear(frame, RectOf("HUD/GameInfo/FailScreen/RetryButton"), {0.88f, 0.36f, 0.2f}, 30),
      0.5);
  EXPECT_GT(ShareNear(frame, RectOf("HUD/FinishPanel/Screen"), kPanel, 30), 0.4);
  EXPECT_GT(ShareNear(frame, RectOf("HUD/GameInfo/FailScreen/Title"), {1.0f, 0.35f, 0.3f}, 40),
            0.05);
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
  EXPECT_GT(
      ShareNear(frame, RectOf("HUD/GameInfo/ResultScreen/NextButton"), {0.22f, 0.66f, 0.32f}, 30),
      0.5);
  EXPECT_GT(ShareNear(frame, RectOf("HUD/FinishPanel/Screen"), kPanel, 30), 0.4);
  EXPECT_GT(ShareNear(frame, RectOf("HUD/FinishPanel/Banner"), {1.0f, 0.84f, 0.3f}, 40), 0.05);
  EXPECT_EQ(hud_.TextOf("HUD/FinishPanel/Screen/Bonus/Value"),
            std::to_string(hud_.bonusCoinsLvl->Value()));
  EXPECT_GT(hud_.bonusCoinsLvl->Value(), 0) << "the survivors' bonus";
}

// The mean of the red, green and blue of every pixel in `rect`, 0..255.
double Brightness(const engine::FrameImage& frame, engine::PixelRect rect) {
  double sum = 0.0;
  int count = 0;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
      const uint8_t* p = frame.At(x, y);
      sum += (p[0] + p[1] + p[2]) / 3.0;
      ++count;
    }
  }
  return count ? sum / count : 0.0;
}

TEST_F(HudFramesTest, TheSoundSwitchShowsASoundingSpeakerOrAStruckThroughOne) {
  const std::string button = "HUD/GameInfo/DragToShoot/SoundButton";
  const engine::PixelRect icon = RectOf(button + "/Icon");
  const float half = 0.5f * std::min(icon.width, icon.height);
  // Small patches, in halves of the icon from its centre: where only the outer arc of sound is
  // drawn, and where only the slash is.
  auto patch = [&](float x, float y) {
    const glm::vec2 at = icon.Center() + glm::vec2(x, y) * half;
    return engine::PixelRect{at.x - 2.0f, at.y - 2.0f, 4.0f, 4.0f};
  };
  const engine::PixelRect arc = patch(0.58f, 0.0f), slash = patch(-0.6f, 0.6f);
  const engine::FrameImage on = Frame("sound_on");
  EXPECT_GT(ShareNear(on, arc, kWhite, 40), 0.5);
  EXPECT_LT(ShareNear(on, slash, kWhite, 40), 0.1);
  hud_.Press(button);
  const engine::FrameImage off = Frame("sound_off");
  EXPECT_LT(ShareNear(off, arc, kWhite, 40), 0.1);
  EXPECT_GT(ShareNear(off, slash, kWhite, 40), 0.5);
}

TEST_F(HudFramesTest, ThePausedOverlayDimsThePlayUnderItsWord) {
  Play();
  hud_.RunMs(1000);
  const engine::PixelRect road{0, 0, test::FrameCapture::kWidth, 300};  // below the word
  const double playing = Brightness(Frame("playing"), road);
  hud_.Game().Engine().GetBackgroundPause().SetInForeground(false);
  hud_.RunMs(100);
  const engine::FrameImage paused = Frame("paused");
  EXPECT_LT(Brightness(paused, road), 0.55 * playing);
  EXPECT_GT(ShareNear(paused, RectOf("PauseOverlay/Dim/Label"), kWhite, 30), 0.1) << "\"Paused\"";
}

}  // namespace
}  // namespace evac
