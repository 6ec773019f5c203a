/*
 * Starts an engine from a content folder as the program would and checks the way from files to a
 * walking agent. The systems are created first, then Boot loads the main scene; a further scene is
 * added by index and its navigation mesh appears after a frame. Broken or absent content must end
 * start-up with a ContentError, and systems must be created exactly once before they are used.
 */
#include "engine/boot/boot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/boot/systems.h"
#include "engine/content/content_error.h"
#include "engine/content/content_system.h"
#include "engine/content/instantiate.h"
#include "engine/content/scene_manager.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/render/camera.h"
#include "tests/support/headless_engine.h"

namespace {

namespace fs = std::filesystem;

// Read from the source tree, so tests that need to change the content work on a copy.
const fs::path kFixture = fs::path(EVAC_SOURCE_DIR) / "tests/engine/boot/fixture";

// Boots on a bare engine (no scene of its own): the content's "Main" becomes the first scene.
struct BootedEngine {
  // The systems are created before Boot, because asking for one that does not exist throws. If
  // Boot throws, the engine member is already complete and is destroyed on the way out.
  explicit BootedEngine(const fs::path& content) {
    engine::CreateSystems(engine);
    engine::Boot(engine, {.contentDir = content, .registerComponents = nullptr});
  }
  engine::Engine engine{engine::EngineOptions{}};
};

TEST(BootTest, LoadsMainThenALevelSceneWhoseCollidersBakeTheNavigationMesh) {
  BootedEngine booted(kFixture);
  engine::Engine& e = booted.engine;
  ASSERT_NE(engine::Camera::Main(e), nullptr) << "the main scene is loaded at start-up";
  auto& nav = e.GetSystem<engine::NavigationSystem>();
  EXPECT_EQ(nav.NavMeshCount(), 0u) << "a collider that adds no navigation geometry bakes nothing";
  EXPECT_EQ(e.GetLog().Count(engine::LogLevel::Error), 0u);

  // Added next to the main scene, not in its place. The mesh count is checked only after a frame
  // has run.
  e.GetSystem<engine::SceneManager>().LoadSceneAdditive(1);
  e.RunFrame();
  ASSERT_EQ(nav.NavMeshCount(), 1u) << "the level scene bakes once it is loaded";

  // A walker from a template crosses the street around the wall.
  auto walkerTemplate = e.GetSystem<engine::ContentSystem>().TemplateRoot("Walker");
  auto walker = engine::Instantiate(walkerTemplate, {0, 0, 14}, glm::quat(1, 0, 0, 0), nullptr);
  auto agent = walker->FindComponent<engine::NavAgent>();
  ASSERT_TRUE(agent);
  e.RunFrame();
  agent->SetDestination({0, 0, 26});
  // 480 frames, 8 s at 60 a second, for a goal 12 units away in a straight line, which leaves time
  // for the way round the wall.
  for (int i = 0; i < 60 * 8; ++i) e.RunFrame();
  EXPECT_LT(glm::distance(walker->GetTransform().Position(), glm::vec3(0, 0, 26)), 0.5f);
}

TEST(BootTest, BadContentStopsStartUpNamingTheFileAndField) {
  evac::test::TempDir dir;
  fs::copy(kFixture, dir.Path(), fs::copy_options::recursive);
  {
    // Replaces the copied template with one whose speed is a string where a number belongs. The
    // rest of the fixture stays valid, so the error can only come from here.
    std::ofstream(dir.Path() / "Templates/Walker.json") << R"({"name": "Walker",
    "components": [{"type": "NavAgent", "speed": "fast"}]})";
  }
  try {
    BootedEngine booted(dir.Path());
    FAIL() << "a broken template must stop start-up";
  } catch (const engine::ContentError& e) {
    // Only the file and the field are looked for, so the wording of the message may change freely.
    EXPECT_NE(std::string(e.what()).find("Templates/Walker.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("speed"), std::string::npos) << e.what();
  }
  EXPECT_THROW(BootedEngine(dir.Path() / "missing"), engine::ContentError);
}

TEST(BootTest, ASystemIsFoundOnlyOnceCreatedAtBootAndIsCreatedOnce) {
  engine::Engine bare{engine::EngineOptions{}};
  EXPECT_EQ(bare.FindSystem<engine::NavigationSystem>(), nullptr);
  // Looking up an absent system has two forms: FindSystem returns null, GetSystem throws and names
  // the type.
  EXPECT_THAT([&] { bare.GetSystem<engine::NavigationSystem>(); },
              testing::ThrowsMessage<std::logic_error>(
                  testing::HasSubstr("engine::NavigationSystem was not created")));
  engine::CreateSystems(bare);
  EXPECT_NE(bare.FindSystem<engine::NavigationSystem>(), nullptr);
  EXPECT_THROW(engine::CreateSystems(bare), std::logic_error) << "a second set is refused";
}

}  // namespace
