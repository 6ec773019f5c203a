/*
 * Builds small scenes in a headless engine and compares the draw list made from them with the
 * exact items expected. A test creates objects, changes their components, calls BuildDrawList and
 * reads the items, sprites, camera or light it reports. Several tests build the list more than
 * once to show that it follows the scene's present state, sometimes with no frame run in between.
 * Item counts are exact, so an extra renderer added to a scene breaks the expectations after it.
 */
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/figure_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::HeadlessEngine;

class DrawListTest : public ::testing::Test {
 protected:
  // Returns the component rather than its object, so tests can set shape or visibility in one
  // expression. Tests that leave the shape alone still expect an item, so they rely on the default
  // shape being drawable.
  engine::MeshRenderer& Mesh(const std::string& name, engine::Transform* parent = nullptr) {
    return engine.Create(name, parent).AddComponent<engine::MeshRenderer>();
  }
  // Shares its name with the namespace. Lookup to the left of :: ignores variables, so
  // engine::DrawList still finds the type while engine.Create uses this member.
  HeadlessEngine engine;
};

TEST_F(DrawListTest, DrawsVisibleRenderersOfActiveObjectsOnly) {
  auto& shown = Mesh("Shown");
  shown.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  shown.shape = engine::MeshShape::Sphere;
  Mesh("Hidden").visible = false;
  Mesh("Disabled").SetEnabled(false);
  auto& parent = engine.Create("InactiveParent");
  // The child stays active itself; what must hide it is the inactive parent above it.
  Mesh("Child", &parent.GetTransform());
  parent.SetActive(false);
  // A Custom shape with no mesh given has nothing to draw, so it must add no item.
  Mesh("NoGeometry").shape = engine::MeshShape::Custom;

  engine::DrawList list = engine::BuildDrawList(*engine);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].shape, engine::MeshShape::Sphere);
  // glm matrices are column-major, so column 3 holds the translation.
  EXPECT_EQ(glm::vec3(list.items[0].world[3]), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_FALSE(list.hasCamera);
  engine::BuildDrawList(*engine, list);  // refilled, not appended to
  EXPECT_EQ(list.items.size(), 1u);
}

TEST_F(DrawListTest, FollowsActivationAndDestructionFromFrameToFrame) {
  // Builds a fresh list per call without running a frame, so a change must show in the very next
  // count.
  auto count = [&] { return engine::BuildDrawList(*engine).items.size(); };
  auto& parent = engine.Create("Parent");
  Mesh("Child", &parent.GetTransform());
  auto& doomed = Mesh("Doomed");
  EXPECT_EQ(count(), 2u);

  parent.SetActive(false);
  EXPECT_EQ(count(), 1u);
  parent.SetActive(true);
  EXPECT_EQ(count(), 2u);

  engine::Destroy(doomed);
  EXPECT_EQ(count(), 1u) << "gone in the frame it was destroyed";
  engine.RunFrames(2);
  EXPECT_EQ(count(), 1u);

  // Takes the child along. With Doomed gone too, the single item left must be the Newcomer, which
  // the cone shape proves.
  engine::Destroy(parent);
  Mesh("Newcomer").shape = engine::MeshShape::Cone;
  engine.RunFrames(1);
  const engine::DrawList list = engine::BuildDrawList(*engine);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].shape, engine::MeshShape::Cone);
}

// The unit shape is scaled by size, moved by center, then placed by the transform. The top face's
// centre goes from y 0.5 to 0.5 * 2 + 1 = 2. The end at x 0.5 goes to 0.5 * 4 = 2 along local +X,
// which the quarter turn about Y points to -Z, giving x 10 and z -2.
TEST_F(DrawListTest, MeshSizeAndCentreShapeThePrimitiveInTheObjectsSpace) {
  auto& wall = Mesh("Wall");
  wall.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  wall.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  wall.size = {4.0f, 2.0f, 1.0f};
  wall.center = {0.0f, 1.0f, 0.0f};

  // at() throws on an empty list, where [] would be undefined behaviour.
  const glm::mat4 world = engine::BuildDrawList(*engine).items.at(0).world;
  const glm::vec3 top = world * glm::vec4(0.0f, 0.5f, 0.0f, 1.0f);  // the top face's centre
  const glm::vec3 end = world * glm::vec4(0.5f, 0.0f, 0.0f, 1.0f);  // one end, turned to -Z
  EXPECT_NEAR(top.y, 2.0f, 1e-5f);
  EXPECT_NEAR(end.x, 10.0f, 1e-5f);
  EXPECT_NEAR(end.z, -2.0f, 1e-5f);
}

TEST_F(DrawListTest, FigurePartsShareTheSwappableMaterial) {
  auto& figure = engine.Create("Zombie").AddComponent<engine::FigureRenderer>();
  figure.style = engine::BodyStyle::Zombie;
  figure.material = std::make_shared<engine::Material>();
  auto dead = std::make_shared<engine::Material>();
  dead->baseColour = {0.3f, 0.3f, 0.3f, 1.0f};

  EXPECT_EQ(engine::BuildDrawList(*engine).items.size(), engine::kFigurePartCount);
  // Changed between two builds, so the second must read the renderer's current material and not
  // one kept from the first.
  figure.material = dead;
  for (const auto& item : engine::BuildDrawList(*engine).items) EXPECT_EQ(item.material, dead);
}

// Source numbers count renderers, not items: the road is 0, the parts of the runner share 1 and
// the car is 2. The index checks also fix the order of the items as the order of creation.
TEST_F(DrawListTest, ItemsTellWhichRendererTheyCameFrom) {
  Mesh("Road");
  engine.Create("Runner").AddComponent<engine::FigureRenderer>();
  Mesh("Car");
  const engine::DrawList list = engine::BuildDrawList(*engine);
  ASSERT_EQ(list.items.size(), engine::kFigurePartCount + 2);
  EXPECT_EQ(list.items.front().source, 0);
  for (size_t i = 1; i <= engine::kFigurePartCount; ++i) EXPECT_EQ(list.items[i].source, 1);
  EXPECT_EQ(list.items.back().source, 2);
}

TEST_F(DrawListTest, WithACameraFiguresThatCanNeitherShowNorShadowTheViewAreLeftOut) {
  // The camera at the origin looks along +Z with 60 degrees of view: 20 units ahead the view
  // reaches about 11.5 units up.
  engine.Create("Camera").AddComponent<engine::Camera>().isMain = true;
  auto figureAt = [&](const char* name, glm::vec3 position) {
    engine.Create(name).AddComponent<engine::FigureRenderer>().GetTransform().SetPosition(position);
  };
  figureAt("Ahead", {0.0f, 0.0f, 20.0f});
  figureAt("Behind", {0.0f, 0.0f, -30.0f});
  figureAt("AboveTheViewButItsBlobMayShow", {0.0f, 16.0f, 20.0f});
  figureAt("FarAboveTheView", {0.0f, 60.0f, 20.0f});

  const engine::DrawList list = engine::BuildDrawList(*engine);
  // Two of the four figures remain: Ahead, with source 0, and the one 16 units up, with source 2.
  // Behind uses up number 1 although it adds no items.
  ASSERT_EQ(list.items.size(), 2 * engine::kFigurePartCount);
  EXPECT_EQ(list.items.front().source, 0);
  EXPECT_EQ(list.items.back().source, 2) << "a left-out figure keeps its number";
}

TEST_F(DrawListTest, CarriesCameraLightAndParticles) {
  auto& cameraObject = engine.Create("Camera");
  cameraObject.GetTransform().SetPosition({0.0f, 5.0f, -10.0f});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.isMain = true;
  auto& light = engine.Create("Sun").AddComponent<engine::Light>();
  light.GetTransform().SetRotation(engine::LookRotation({0.0f, -1.0f, 0.0f}));
  auto& fx = engine.Create("Fx").AddComponent<engine::ParticleSystem>();
  // With a rate of zero, particles come from Emit alone, which makes the sprite count exact.
  fx.rateOverTime = 0.0f;
  fx.Emit(3);
  auto& sparks = engine.Create("Sparks").AddComponent<engine::ParticleSystem>();
  sparks.rateOverTime = 0.0f;
  sparks.blend = engine::ParticleBlend::Additive;
  sparks.Emit(2);

  const engine::DrawList list = engine::BuildDrawList(*engine);
  EXPECT_TRUE(list.hasCamera);
  EXPECT_EQ(list.view, camera.ViewMatrix());
  EXPECT_EQ(list.cameraPosition, glm::vec3(0.0f, 5.0f, -10.0f));
  EXPECT_LT(glm::length(list.lightDirection - glm::vec3(0.0f, -1.0f, 0.0f)), 1e-5f);
  // Three sprites from Fx and two from Sparks. Stopping here on a wrong count keeps the reads of
  // sprites 0 and 4 in range; these also show that Fx, left at its default blend, comes first and
  // is not additive.
  ASSERT_EQ(list.sprites.size(), 5u);
  EXPECT_FALSE(list.sprites[0].additive);
  EXPECT_TRUE(list.sprites[4].additive);
}

}  // namespace
