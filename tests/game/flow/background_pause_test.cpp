// Switching away from the window during play: the game stands still for as long as the window is
// away, under a "Paused" overlay, and then goes on as if nothing had happened: the conversion of
// a caught civilian, the finish sequence and the play time counted for "level_finish" all take
// as long as without the pause. On the start screen the window may go away without pausing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "tests/support/course_run.h"
#include "ui/paused_view.h"

namespace evac {
namespace {

using nlohmann::ordered_json;
using test::ContentCopy;
using test::FirstMs;
using test::GameRun;
using test::RunnerAt;

constexpr int kPauseMs = 10000;
constexpr double kFrameMs = 1000.0 / 60.0;

// Whether the overlay's dim panel is up.
bool OverlayShown(GameRun& game) {
  for (const auto& root : game.Engine().FindScene("Main")->Roots()) {
    if (auto view = root->FindComponent<PausedView>()) return view->panel->ActiveInHierarchy();
  }
  ADD_FAILURE() << "no PausedView in the main scene";
  return false;
}

// What happened in the game, on its own clock: every record but those of the input, the window
// and the log, moved back by the pauses before it (off and on times on the run's clock), without
// its frame number. The "leave" of the quit is left out: quitting is not part of the level.
std::vector<ordered_json> Timeline(const GameRun& game,
                                   const std::vector<std::pair<int, int>>& pauses) {
  static const std::set<std::string> kOutside = {"input", "focus", "pause", "log", "start", "quit"};
  std::vector<ordered_json> timeline;
  for (ordered_json record : game.Trace()) {
    if (kOutside.contains(record["type"].get<std::string>())) continue;
    if (record["type"] == "analytics" && record["params"].value("result", "") == "leave") continue;
    const int ms = record["ms"].get<int>();
    int away = 0;
    for (const auto& [off, on] : pauses) away += ms >= on ? on - off : 0;
    record["ms"] = ms - away;
    record.erase("frame");
    timeline.push_back(std::move(record));
  }
  return timeline;
}

int MsOf(const ordered_json& record) { return record["ms"].get<int>(); }

// Three civilians well ahead; a zombie catches the straggler behind them, and the three win.
void CatchAndWin(const ContentCopy& content) {
  test::OnlyLevel1(content, {RunnerAt(-1.2f, 114), RunnerAt(0, 114), RunnerAt(1.2f, 114),
                             RunnerAt(0, 104), RunnerAt(0, 101, "zombie")});
}

TEST(BackgroundPause, TenSecondsAwayInACatchAndInTheJumpLeaveTheLevelsTimelineAsItWas) {
  ContentCopy content;
  CatchAndWin(content);
  int caught = 0, jumped = 0;
  std::vector<ordered_json> timeline;
  ordered_json time;
  {
    GameRun plain(std::nullopt, content.Path());
    plain.PlayScript("500 tap 270 480\n");
    plain.Start();
    test::RunUntil(plain, "FINISH", 500, 40000);
    ASSERT_EQ(plain.States(),
              (std::vector<std::string>{"START", "PLAY", "JUMPTOHELICOPTER", "FINISH"}));
    ASSERT_EQ(plain.Records("catch").size(), 1u);
    caught = FirstMs(plain, "catch");
    jumped = FirstMs(plain, "state", "JUMPTOHELICOPTER");
    timeline = Timeline(plain, {});
    time = plain.Records("analytics").back()["params"]["time"];
  }

  // Away 100 ms into the conversion, and again a second into the jump.
  const std::vector<std::pair<int, int>> pauses = {
      {caught + 100, caught + 100 + kPauseMs},
      {jumped + kPauseMs + 1000, jumped + 2 * kPauseMs + 1000}};
  std::string script = "500 tap 270 480\n";
  for (const auto& [off, on] : pauses) {
    script += std::to_string(off) + " focus off\n" + std::to_string(on) + " focus on\n";
  }
  GameRun paused(std::nullopt, content.Path());
  paused.PlayScript(script);
  paused.Start();
  for (const auto& [off, on] : pauses) {
    paused.Headless().RunMs(off + kPauseMs / 2 - paused.Engine().GetTime().realtime * 1000.0);
    EXPECT_TRUE(paused.Engine().Paused());
    EXPECT_TRUE(OverlayShown(paused)) << "half-way through the pause at " << off;
    paused.Headless().RunMs(on + 100 - paused.Engine().GetTime().realtime * 1000.0);
    EXPECT_FALSE(paused.Engine().Paused());
    EXPECT_FALSE(OverlayShown(paused)) << "after the pause at " << off;
  }
  test::RunUntil(paused, "FINISH", 500, 80000);

  ASSERT_EQ(paused.Records("pause").size(), 4u) << "on and off, twice";
  const auto turned = paused.Records("turn");
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_NEAR(MsOf(turned[0]) - FirstMs(paused, "catch"), 350 + kPauseMs, kFrameMs);
  EXPECT_NEAR(FirstMs(paused, "state", "FINISH") - FirstMs(paused, "state", "JUMPTOHELICOPTER"),
              3200 + kPauseMs, kFrameMs);
  const auto finished = paused.Records("analytics").back();
  ASSERT_EQ(finished["params"]["result"], "win");
  EXPECT_EQ(finished["params"]["time"], time);
  // And everything else the level did, sounds included, at the same game times.
  EXPECT_EQ(Timeline(paused, pauses), timeline);
}

TEST(BackgroundPause, OnTheStartScreenTheWindowGoesAwayWithoutPausing) {
  GameRun game;
  game.PlayScript("300 focus off\n2000 focus on\n2500 tap 270 480\n3000 focus off\n");
  game.Start();
  game.Headless().RunMs(1000);
  EXPECT_FALSE(game.Engine().GetBackgroundPause().InForeground());
  EXPECT_FALSE(game.Engine().Paused());
  EXPECT_FALSE(OverlayShown(game));
  game.Headless().RunMs(2500);
  EXPECT_EQ(game.States(), (std::vector<std::string>{"START", "PLAY"}));
  EXPECT_TRUE(game.Engine().Paused()) << "in play it does";
  EXPECT_TRUE(OverlayShown(game));
}

}  // namespace
}  // namespace evac
