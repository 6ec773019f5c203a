// The shooting in the shipped game: its templates, the HUD's reticle and the levels' props.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/content_error.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "shooting/aim_view.h"
#include "shooting/barrel_view.h"
#include "shooting/gun_view.h"
#include "shooting/wrecking_ball_view.h"
#include "tests/support/game_run.h"

namespace evac {
namespace {

using nlohmann::json;
using test::ContentCopy;
using test::GameRun;

// Runs the game on its shipped content and checks that the shooting parts are wired in: a missing
// template field stops the start with an error naming file and field, the HUD's reticle fires from
// the centre, and each shipped level places its props as its JSON says. The finder walks whole
// object trees in all loaded scenes, because views may sit below a root or outside the active
// scene. Its results are compared with the JSON records by position, so it has to keep the order
// in which the props were created.
template <class T>
std::vector<engine::Ref<T>> Everywhere(engine::Engine& e) {
  std::vector<engine::Ref<T>> found;
  for (engine::Scene* scene : e.LoadedScenes()) {
    for (const auto& root : scene->Roots()) {
      if (root->IsDestroyed()) continue;
      for (auto& view : root->FindComponentsInChildren<T>(true)) found.push_back(view);
    }
  }
  return found;
}

TEST(ShootingContent, ATemplateListWithoutTheGunBarrelOrWreckingBallStopsTheStart) {
  for (const char* field : {"gunView", "barrelView", "wreckingBall"}) {
    // A new copy per round means that just one field is missing at a time and the shipped files
    // stay untouched.
    ContentCopy content;
    const auto file = content.Path() / "Templates/PrefabsInfo.json";
    json prefabs = json::parse(std::ifstream(file));
    prefabs["components"][0].erase(field);
    content.Write("Templates/PrefabsInfo.json", prefabs.dump());
    try {
      // The constructor itself must throw; getting past it is recorded as a failure.
      GameRun game(std::nullopt, content.Path());
      ADD_FAILURE() << "started without " << field;
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.File(), "Templates/PrefabsInfo.json");
      // Searched for as a part of the text, since the reported field may be a longer path that
      // contains the name.
      EXPECT_NE(e.Field().find(field), std::string::npos) << e.what();
    }
  }
}

TEST(ShootingContent, TheHudCentresItsReticleAndFiresWhileTheFingerIsHeld) {
  GameRun game;
  game.Start();
  auto aims = Everywhere<AimView>(game.Engine());
  ASSERT_EQ(aims.size(), 1u);
  EXPECT_EQ(aims[0]->Position(), glm::vec2(270, 480));
  EXPECT_FALSE(aims[0]->hitImage->Enabled());
  EXPECT_EQ(Everywhere<GunView>(game.Engine()).size(), 1u);

  game.Tap();  // PLAY
  // The finger stays down without moving, so every shot keeps the centre as its aim. At one shot
  // per 50 ms, 1000 ms gives 20, give or take one.
  game.Engine().GetSystem<engine::Input>().Down(0, {270, 480});
  game.Headless().RunMs(1000);
  const auto shots = game.Records("shot");
  EXPECT_NEAR(static_cast<int>(shots.size()), 20, 1);
  for (const auto& shot : shots)
    EXPECT_EQ(shot["aim"], nlohmann::ordered_json::parse("[270.0, 480.0]"));
  EXPECT_EQ(game.LogCount("error"), 0u);
}

TEST(ShootingContent, TheShippedLevelsPlaceTheirBarrelsAndWreckingBalls) {
  for (int level = 0; level < test::ShippedLevelCount(); ++level) {
    // Levels count from 0 and their files from 1, so level 0 is read from Level1.json. The
    // description is const, and looking up a missing key in const JSON is not allowed, so a level
    // file needs both prop arrays, even if empty.
    const json description = json::parse(std::ifstream(
        test::GameContentDir() / "Levels" / ("Level" + std::to_string(level + 1) + ".json")));
    auto place = [](const json& record) {
      const auto p = record["position"].get<std::vector<float>>();
      return glm::vec3(p[0], p[1], p[2]);
    };
    GameRun game(test::SavedAtLevel(level));
    game.Start();
    auto barrels = Everywhere<BarrelView>(game.Engine());
    // Checked with ASSERT because the loop indexes the records by the number of barrels found.
    ASSERT_EQ(barrels.size(), description["barrels"].size()) << level;
    for (size_t i = 0; i < barrels.size(); ++i) {
      EXPECT_EQ(barrels[i]->GetTransform().Position(), place(description["barrels"][i])) << level;
      EXPECT_EQ(barrels[i]->AimIndex, description["barrels"][i]["aimIndex"].get<int>()) << level;
    }
    auto balls = Everywhere<WreckingBallView>(game.Engine());
    // The key is spelled this way in the level files, so the lookup has to match it.
    ASSERT_EQ(balls.size(), description["wreckinBalls"].size()) << level;
    for (size_t i = 0; i < balls.size(); ++i) {
      EXPECT_EQ(balls[i]->GetTransform().Position(), place(description["wreckinBalls"][i]))
          << level;
      EXPECT_EQ(balls[i]->AimIndex, description["wreckinBalls"][i]["aimIndex"].get<int>()) << level;
    }
  }
}

}  // namespace
}  // namespace evac
