// The whole game, wired as the entry component wires it: a zombie shot dead raises its reward
// over it and pays into the balance that the reward panel sums up and the next save keeps.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "runner/runner_view.h"
#include "tests/support/game_run.h"

namespace evac {
namespace {

using test::GameRun;

// Returns the first live root of that name, or the object at `path` below it. Destroyed roots are
// passed over because the scene can still list them. A missing root throws, but the result of Find
// is dereferenced directly, so a given path must exist.
engine::Transform& MainObject(engine::Engine& e, const std::string& root,
                              const std::string& path = "") {
  for (const auto& object : e.FindScene("Main")->Roots()) {
    if (object->IsDestroyed() || object->Name() != root) continue;
    return path.empty() ? object->GetTransform() : *object->GetTransform().Find(path);
  }
  throw std::runtime_error("no " + root + " in Main");
}

// Returns the first live zombie whose `activate` is set, or an empty Ref when there is none, which
// the caller has to test before use.
engine::Ref<RunnerView> RunningZombie(engine::Engine& e) {
  for (const auto& object : e.FindScene("Main")->Roots()) {
    if (object->IsDestroyed()) continue;
    auto view = object->FindComponent<RunnerView>();
    if (view && view->zombie() && view->activate) return view;
  }
  return {};
}

TEST(RewardsWiring, AKillShowsItsRewardAndIsPaidSummedUpAndSaved) {
  GameRun game;
  game.Start();
  game.Tap();
  game.Headless().RunMs(500);
  engine::Ref<RunnerView> zombie = RunningZombie(game.Engine());
  ASSERT_TRUE(zombie);
  // The hit is applied straight to the view, so the result does not depend on aiming or on the
  // gun's timing.
  ASSERT_TRUE(zombie->TakeShoot(DamageType::bullet));

  engine::Transform& texts = MainObject(game.Engine(), "FloatingTexts");
  ASSERT_EQ(texts.ChildCount(), 1u);
  EXPECT_EQ(texts.Child(0).Owner().FindComponent<engine::Text>()->Value(), "+5");

  // At most 180 steps of 500 ms, that is 90 s of game time. The bound makes a play that never ends
  // fail at the next assertion instead of hanging the test.
  for (int i = 0; i < 180 && game.States().back() == "PLAY"; ++i) game.Headless().RunMs(500);
  ASSERT_EQ(game.States().back(), "GAMEOVER");
  // The sum is read within one 500 ms step of the loss, before the wait for the loss screen.
  EXPECT_EQ(MainObject(game.Engine(), "HUD", "FinishPanel/Screen/Coins/Value")
                .Owner()
                .FindComponent<engine::Text>()
                ->Value(),
            "5");
  // The loss screen with its retry button comes 2000 ms after the loss, so this waits just past
  // that.
  game.Headless().RunMs(2100);
  MainObject(game.Engine(), "HUD", "GameInfo/FailScreen/RetryButton")
      .Owner()
      .FindComponent<engine::Button>()
      ->Press();
  EXPECT_EQ(game.States().back(), "START");
  // The lost level stays at index 0, while the one kill's 5 coins are kept. The text is compared
  // exactly, so the order of the fields matters too.
  EXPECT_EQ(
      game.Saved(),
      R"({"level":0,"levelCounter":1,"coins":5,"forwardLevel":0,"upwardLevel":0,"coinsLevel":0})");
  EXPECT_FALSE(MainObject(game.Engine(), "HUD", "FinishPanel/Screen").Owner().ActiveInHierarchy());
  EXPECT_EQ(game.LogCount("error"), 0u);
}

}  // namespace
}  // namespace evac
