/*
 * Checks component lookup by interface, the placement of transforms under parents, and look
 * rotations. The first two build small scenes in a headless engine; the last is plain arithmetic.
 * The placement test is one chain of steps, in which a child is put under a turned parent, taken
 * out and put back, so each check relies on the state the previous step left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/scene/scene_object.h"
#include "tests/support/headless_engine.h"

using engine::Ref;
using engine::SceneObject;

namespace {

struct IGreeter {
  virtual ~IGreeter() = default;
  virtual std::string Greet() = 0;
};
class Greeter : public engine::Component, public IGreeter {
 public:
  std::string Greet() override { return "hi"; }
};

// A component with no interface of note.
class Silent : public engine::Component {};

TEST(SceneObjectTest, FindComponentFindsInterfaces) {
  evac::test::HeadlessEngine engine;
  SceneObject& object = engine.Create("G");
  object.AddComponent<Greeter>();
  // IGreeter is no Component itself; the lookup succeeds because Greeter implements it as well.
  Ref<IGreeter> greeter = object.FindComponent<IGreeter>();
  ASSERT_TRUE(greeter);
  EXPECT_EQ(greeter->Greet(), "hi");
  EXPECT_FALSE(object.FindComponent<Silent>());
  engine::Destroy(object);
  EXPECT_FALSE(greeter);
}

TEST(TransformTest, WorldAndLocalPlacementThroughParents) {
  evac::test::HeadlessEngine engine;
  SceneObject& parent = engine.Create("P");
  SceneObject& child = engine.Create("C", &parent.GetTransform());
  auto& p = parent.GetTransform();
  auto& c = child.GetTransform();
  p.SetPosition({10, 0, 0});
  p.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  c.SetLocalPosition({0, 0, 1});  // one unit ahead of the parent

  const glm::vec3 world = c.Position();
  EXPECT_NEAR(world.x, 11.0f, 1e-5f);  // +Z turned 90 degrees about +Y points along +X
  EXPECT_NEAR(world.z, 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(c.Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);

  c.SetParent(nullptr);  // keeps its world placement
  EXPECT_NEAR(glm::distance(c.Position(), world), 0.0f, 1e-5f);
  EXPECT_EQ(p.ChildCount(), 0u);
  EXPECT_EQ(engine->ActiveScene().Roots().size(), 2u);

  // As a root the child had the local position (11, 0, 0), and it keeps that under the parent. The
  // parent's turn therefore moves it to (10, 0, -11) in the world.
  c.SetParent(&p, false);  // keeps its local placement
  EXPECT_NEAR(glm::distance(c.LocalPosition(), world), 0.0f, 1e-5f);
  EXPECT_EQ(p.Find("C"), &c);
  EXPECT_EQ(p.Find("Nope"), nullptr);
}

TEST(TransformTest, LookRotationPointsForwardAxis) {
  // Straight up and almost straight down are included because a world up axis gives little or no
  // help in building a rotation there.
  for (glm::vec3 dir : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, -1, 0.001f),
                        glm::vec3(0, 1, 0), glm::vec3(-3, 2, -1)}) {
    const glm::quat q = engine::LookRotation(dir);
    EXPECT_NEAR(glm::dot(q * glm::vec3(0, 0, 1), glm::normalize(dir)), 1.0f, 1e-4f);
  }
}

}  // namespace
