// The game's events heard in a played level, and the sound switch on the start screen: what the
// trace records of the sounds that play, and what the switch stores and shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/support/course_run.h"
#include "ui/sound_switch_view.h"

namespace evac {
namespace {

using test::ContentCopy;
using test::FirstMs;
using test::GameRun;
using test::Heard;
using test::RunnerAt;
using test::Sounds;

constexpr int kFrameMs = 17;

engine::Ref<SoundSwitchView> SoundSwitch(GameRun& game) {
  for (const auto& root : game.Engine().FindScene("Main")->Roots()) {
    if (auto view = root->FindComponentInChildren<SoundSwitchView>(true)) return view;
  }
  return {};
}

// The times of the sounds of that name.
std::vector<int> TimesOf(const std::vector<Heard>& sounds, const std::string& name) {
  std::vector<int> times;
  for (const Heard& s : sounds) {
    if (s.name == name) times.push_back(s.ms);
  }
  return times;
}

std::vector<int> TimesOf(const GameRun& game, const std::string& type) {
  std::vector<int> times;
  for (const auto& r : game.Records(type)) times.push_back(r["ms"].get<int>());
  return times;
}

TEST(SoundEvents, APlayedLevelSoundsItsStartTheShotsWhileHeldAKillTheCatchesAndTheLoss) {
  // Three civilians at the sides of the street, a zombie ahead of them that runs under the
  // reticle, and two behind that catch the crowd.
  ContentCopy content;
  test::OnlyLevel1(content,
                   {RunnerAt(-3, 12), RunnerAt(-2, 12), RunnerAt(3, 12), RunnerAt(0, 15, "zombie"),
                    RunnerAt(-1, 6, "zombie"), RunnerAt(1, 6, "zombie")},
                   nlohmann::json::array());  // no barrel in the line of fire
  GameRun game(std::nullopt, content.Path());
  constexpr int kDownMs = 600, kUpMs = 2600;
  // The finger goes down below the centre and slides up a little, so that the reticle aims a
  // few units ahead of the crowd, where the zombie in front runs back towards it.
  game.PlayScript("500 tap 270 480\n" + std::to_string(kDownMs) + " down 270 400\n" +
                  std::to_string(kDownMs + 20) + " move 270 430\n" + std::to_string(kDownMs + 40) +
                  " move 270 460\n" + std::to_string(kUpMs) + " up\n");
  game.Start();
  test::RunUntil(game, "GAMEOVER", 2500, 60000);
  ASSERT_EQ(game.States(), (std::vector<std::string>{"START", "PLAY", "GAMEOVER"}));

  const std::vector<Heard> sounds = Sounds(game);
  // In order, each run of shots as one, the countdown of the first level aside.
  std::vector<std::string> order;
  for (const Heard& s : sounds) {
    if (s.name == "countdown" || s.name == "go") continue;
    if (s.name == "shot" && !order.empty() && order.back() == "shot") continue;
    order.push_back(s.name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"party_start", "shot", "zombie_hit", "shot", "catch",
                                             "catch", "catch", "lose"}));

  EXPECT_EQ(sounds.front().ms, FirstMs(game, "state", "PLAY")) << "the party sets off at the tap";
  // Every round the reticle fired is heard, and only while the finger was down.
  const std::vector<int> shots = TimesOf(game, "shot");
  EXPECT_EQ(TimesOf(sounds, "shot"), shots);
  EXPECT_NEAR(static_cast<double>(shots.size()), (kUpMs - kDownMs) / 50.0, 1.0) << "20 a second";
  EXPECT_GT(shots.front(), kDownMs);
  EXPECT_LE(shots.back(), kUpMs + kFrameMs);

  EXPECT_EQ(TimesOf(sounds, "zombie_hit"), TimesOf(game, "kill"));
  EXPECT_EQ(TimesOf(game, "kill").size(), 1u);
  EXPECT_EQ(TimesOf(sounds, "catch"), TimesOf(game, "catch"));
  EXPECT_NEAR(sounds.back().ms, FirstMs(game, "state", "GAMEOVER") + 2000, kFrameMs)
      << "with the loss screen";

  // The first level counts in: 3, 2, 1 a second apart from 3 s into play, then "GO!".
  const int play = FirstMs(game, "state", "PLAY");
  const std::vector<int> ticks = TimesOf(sounds, "countdown");
  ASSERT_EQ(ticks.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(ticks[i], play + 3000 + 1000 * static_cast<int>(i), kFrameMs);
  }
  ASSERT_EQ(TimesOf(sounds, "go").size(), 1u);
  EXPECT_NEAR(TimesOf(sounds, "go")[0], play + 6000, kFrameMs);
  EXPECT_EQ(game.LogCount("error"), 0u);
}

TEST(SoundSwitch, ItsTapTurnsSoundOffAndOnWithoutStartingTheLevel) {
  GameRun game;
  game.PlayScript("300 press SoundButton\n800 press SoundButton\n1300 tap 270 480\n");
  game.Start();
  const auto view = SoundSwitch(game);
  ASSERT_TRUE(view);
  const engine::PixelRect rect = view->button->Rect();
  EXPECT_GE(std::min(rect.width, rect.height), 48.0f) << "a finger's width";
  EXPECT_EQ(view->Owner().Name(), "SoundButton");
  EXPECT_EQ(view->icon->Shape(), engine::ImageShape::Speaker);

  game.Headless().RunMs(600);
  EXPECT_FALSE(game.Engine().GetSystem<engine::Audio>().Enabled());
  EXPECT_EQ(view->icon->Shape(), engine::ImageShape::SpeakerOff);
  EXPECT_EQ(game.PrefsFile()["sound"], "off");
  EXPECT_TRUE(Sounds(game).empty()) << "turning sound off is not heard";
  EXPECT_EQ(game.States(), std::vector<std::string>{"START"});

  game.Headless().RunMs(500);
  EXPECT_TRUE(game.Engine().GetSystem<engine::Audio>().Enabled());
  EXPECT_EQ(view->icon->Shape(), engine::ImageShape::Speaker);
  EXPECT_EQ(game.PrefsFile()["sound"], "on");
  ASSERT_EQ(Sounds(game).size(), 1u);
  EXPECT_EQ(Sounds(game)[0].name, "button") << "turning it on clicks";
  EXPECT_EQ(game.States(), std::vector<std::string>{"START"});

  game.Headless().RunMs(500);
  EXPECT_EQ(game.States(), (std::vector<std::string>{"START", "PLAY"})) << "a tap elsewhere starts";
}

TEST(SoundSwitch, OffNothingIsHeardAndTheChoiceOutlivesARestart) {
  const std::string play = "1000 tap 270 480\n1500 down 270 480\n3500 up\n";
  nlohmann::json stored;
  {
    GameRun first;
    first.PlayScript("300 press SoundButton\n" + play);
    first.Start();
    first.Headless().RunMs(4000);
    EXPECT_EQ(first.States(), (std::vector<std::string>{"START", "PLAY"}));
    EXPECT_GT(first.Records("shot").size(), 30u);
    EXPECT_TRUE(Sounds(first).empty());
    stored = first.PrefsFile();
  }
  EXPECT_EQ(stored["sound"], "off");

  GameRun second(stored);
  second.PlayScript(play);
  second.Start();
  EXPECT_FALSE(second.Engine().GetSystem<engine::Audio>().Enabled());
  EXPECT_EQ(SoundSwitch(second)->icon->Shape(), engine::ImageShape::SpeakerOff);
  second.Headless().RunMs(8000);  // through the countdown
  EXPECT_GT(second.Records("shot").size(), 30u);
  EXPECT_TRUE(Sounds(second).empty());
}

}  // namespace
}  // namespace evac
