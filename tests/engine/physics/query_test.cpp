/*
 * Places colliders and asks the physics world for ray hits and sphere overlaps, checking what is
 * found, at which distance and under whose name. Many tests query without running a frame, because
 * new objects and switches must count at once. Where an existing object's transform is changed
 * after a step, a frame or an explicit sync comes before the query. Expected distances follow from
 * the shapes: the centre's distance less the radius or half the depth.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/physics_fixture.h"

using engine::Ref;
using engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;

namespace evac::test {
namespace {

using QueryTest = PhysicsTest;

// Names the object each collider sits on, not its body's object, and keeps the order of the query,
// which ElementsAre checks.
std::vector<std::string> Names(const std::vector<Ref<engine::Collider>>& colliders) {
  std::vector<std::string> names;
  for (const auto& c : colliders) names.push_back(c->Owner().Name());
  return names;
}

TEST_F(QueryTest, ARayReportsTheNearestOfTwoColliders) {
  // Created first, so a query that merely took the first collider made would fail.
  Sphere("Far", {0, 0, 10}, 0.5f);
  Sphere("Near", {0, 0, 5}, 0.5f);

  // The direction has length 2, yet the distance is expected in world units: 5 - 0.5 = 4.5, not
  // half of that.
  auto hit = Physics().Raycast({0, 0, 0}, {0, 0, 2});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Near");
  EXPECT_EQ(hit->collider->Owner().Name(), "Near");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

  // Three misses: the range ends at 4, short of the surface at 4.5; the ray points away; and a
  // direction of zero length gives no hit.
  EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
  EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, -1}));
  EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 0}));
}

// A hit carries two identities: the collider names the child that was struck, the object names the
// parent that owns the body.
TEST_F(QueryTest, ARayThroughABodysChildNamesTheBodysObject) {
  SceneObject& prop = Object("Prop", {0, 0, 5});
  prop.AddComponent<engine::Rigidbody>().SetKinematic(true);
  SceneObject& left = Object("Left", {-1, 0, 0}, &prop.GetTransform());
  left.AddComponent<engine::BoxCollider>();
  SceneObject& right = Object("Right", {1, 0, 0}, &prop.GetTransform());
  right.AddComponent<engine::SphereCollider>();

  auto hit = Physics().Raycast({1, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Owner().Name(), "Right");
  EXPECT_EQ(hit->object->Name(), "Prop");
  EXPECT_THAT(Names(Physics().OverlapSphere({-1, 0, 4}, 0.6f)), ElementsAre("Left"));
}

TEST_F(QueryTest, ABodysCollidersFollowTheirOwnMovesAndScales) {
  SceneObject& prop = Object("Prop", {0, 0, 5});
  prop.AddComponent<engine::Rigidbody>().SetKinematic(true);
  prop.AddComponent<engine::SphereCollider>();  // on the body's own object, radius 0.5
  SceneObject& arm = Object("Arm", {1, 0, 0}, &prop.GetTransform());
  arm.AddComponent<engine::SphereCollider>();
  engine_.RunFrames(1);
  const auto distanceAlongZ = [&](float x) {
    // Reads the result unchecked, so x must be one where the ray is sure to hit.
    return Physics().Raycast({x, 0, 0}, {0, 0, 1})->distance;
  };
  ASSERT_NEAR(distanceAlongZ(1), 4.5f, 1e-3f);

  // A local move: the body stays at z = 5, so the arm comes to z = 10 and its surface to 9.5.
  arm.GetTransform().SetLocalPosition({1, 0, 5});
  engine_.RunFrames(1);
  EXPECT_NEAR(distanceAlongZ(1), 9.5f, 1e-3f) << "the part moved on its body";
  arm.GetTransform().SetLocalScale(glm::vec3(4.0f));
  engine_.RunFrames(1);
  // Radius 0.5 times 4 is 2, which brings the surface from 9.5 to 8.
  EXPECT_NEAR(distanceAlongZ(1), 8.0f, 1e-3f) << "the part grew on its body";

  prop.GetTransform().SetLocalScale(glm::vec3(2.0f));
  engine_.RunFrames(1);
  // The body's sphere grows to radius 1 around z = 5. The arm has moved and grown with its parent
  // too, but lies farther along this ray.
  EXPECT_NEAR(distanceAlongZ(0), 4.0f, 1e-3f) << "the body's own collider grew with it";
}

TEST_F(QueryTest, RaysAndOverlapsFollowLayersAndTheTriggerSetting) {
  engine::PhysicsSettings settings;
  settings.layerNames[3] = "NoRays";
  // Takes layer 3 out of the mask used by rays that pass none.
  settings.defaultRaycastMask &= ~engine::LayerBit(3);
  Physics().Configure(settings);

  Box("Volume", {0, 0, 3}, {2, 2, 0.2f}, true);
  Box("Hidden", {0, 0, 6}, {2, 2, 0.2f}).SetLayer(3);
  Box("Wall", {0, 0, 9}, {2, 2, 0.2f});
  // An empty mask or trigger argument falls back to the configured settings, so each call below
  // overrides just what it names.
  auto nearest = [&](std::optional<uint32_t> mask, std::optional<bool> triggers) {
    auto hit =
        Physics().Raycast({0, 0, 0}, {0, 0, 1}, engine::PhysicsWorld::kInfinity, mask, triggers);
    return hit ? hit->object->Name() : std::string("none");
  };
  EXPECT_EQ(nearest(std::nullopt, std::nullopt), "Wall");
  EXPECT_EQ(nearest(std::nullopt, true), "Volume");
  EXPECT_EQ(nearest(engine::kAllLayers, std::nullopt), "Hidden");
  EXPECT_EQ(nearest(engine::LayerBit(5), std::nullopt), "none");

  // The sphere spans z from 1 to 11 and so reaches all three boxes. Hidden is found without a
  // mask: the default raycast mask does not apply to overlaps, whereas the trigger setting does.
  EXPECT_THAT(Names(Physics().OverlapSphere({0, 0, 6}, 5)), ElementsAre("Hidden", "Wall"));
  EXPECT_THAT(Names(Physics().OverlapSphere({0, 0, 6}, 5, engine::kAllLayers, true)),
              ElementsAre("Volume", "Hidden", "Wall"));
  EXPECT_THAT(Names(Physics().OverlapSphere({0, 0, 6}, 5, engine::LayerBit(0))),
              ElementsAre("Wall"));

  // Configured again with the boxes already in the world: the new default must hold for them as
  // well.
  settings.queriesHitTriggers = true;
  Physics().Configure(settings);
  EXPECT_EQ(nearest(std::nullopt, std::nullopt), "Volume");
}

TEST_F(QueryTest, AnOverlapTestsShapesNotCentres) {
  // An upright capsule of radius 0.6 whose centre lies `distance` from the blast's centre.
  struct Case {
    float distance;
    bool found;
  };
  for (Case c : {Case{12.5f, true}, Case{13.0f, false}, Case{11.0f, true}}) {
    // Feet at -0.9 put the middle of the 1.8 tall capsule at y = 0, level with the sphere's
    // centre. At 12.5 its near side lies at 11.9, inside the radius of 12; at 13 it lies at 12.4,
    // outside.
    SceneObject& zombie = KinematicCapsule("Zombie", {c.distance, -0.9f, 0}, 0.6f, 1.8f);
    const auto found = Physics().OverlapSphere({0, 0, 0}, 12.0f);
    EXPECT_EQ(found.size(), c.found ? 1u : 0u) << "centre at " << c.distance;
    // Removed before the next case, which would otherwise count this capsule as well.
    engine::Destroy(zombie);
  }
  // A wide wall whose centre is far away but whose face reaches into the sphere.
  Box("Wall", {0, 0, 20}, {40, 2, 17});
  EXPECT_THAT(Names(Physics().OverlapSphere({0, 0, 0}, 12.0f)), ElementsAre("Wall"));
}

TEST_F(QueryTest, ASwitchedOffColliderIsMissedAtOnce) {
  struct Case {
    const char* how;
    // Gets both objects, so a case can switch the target itself or the parent above it.
    std::function<void(SceneObject& parent, SceneObject& target, bool on)> set;
  };
  const Case cases[] = {
      {"collider disabled",
       [](SceneObject&, SceneObject& t, bool on) {
         t.FindComponent<engine::CapsuleCollider>()->SetEnabled(on);
       }},
      {"object inactive", [](SceneObject&, SceneObject& t, bool on) { t.SetActive(on); }},
      {"parent inactive", [](SceneObject& p, SceneObject&, bool on) { p.SetActive(on); }},
      {"body disabled: its collider stays, as a static one",
       [](SceneObject&, SceneObject& t, bool on) {
         t.FindComponent<engine::Rigidbody>()->SetEnabled(on);
       }},
  };
  for (const Case& c : cases) {
    SceneObject& parent = Object("Parent", {0, 0, 0});
    SceneObject& target = KinematicCapsule("Target", {0, 0, 5});
    target.GetTransform().SetParent(&parent.GetTransform());
    // Neither query is preceded by a frame, so a switch that waited for the next step would fail
    // here.
    auto ray = [&] { return Physics().Raycast({0, 1, 0}, {0, 0, 1}).has_value(); };
    auto overlap = [&] { return !Physics().OverlapSphere({0, 1, 5}, 0.1f).empty(); };
    ASSERT_TRUE(ray()) << c.how;

    c.set(parent, target, false);
    // Recognises the odd case by the start of its label, so rewording that label changes what is
    // expected. With the body off, the capsule is still found.
    const bool stays = std::string(c.how).starts_with("body");
    EXPECT_EQ(ray(), stays) << c.how;
    EXPECT_EQ(overlap(), stays) << c.how;

    c.set(parent, target, true);
    EXPECT_TRUE(ray()) << c.how;
    EXPECT_TRUE(overlap()) << c.how;
    // Destroying the parent must take the child's collider out at once, which also clears the
    // scene for the next case.
    engine::Destroy(parent);
    EXPECT_FALSE(ray()) << c.how << ", then destroyed";
  }
}

TEST_F(QueryTest, QueriesSeeObjectsPlacedRightAfterTheyWereMade) {
  SceneObject& wall = Box("Wall", {0, 0, 0}, {2, 2, 0.2f});
  // Moved after its collider was made but before any step. The query must see z = 7, with the face
  // at 7 - 0.1 = 6.9, and not the origin.
  wall.GetTransform().SetPosition({0, 0, 7});
  auto hit = Physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 6.9f, 1e-3f);

  // Moved by hand later: seen from the next step, or at once after SyncTransforms.
  engine_.RunFrames(1);
  wall.GetTransform().SetPosition({0, 0, 3});
  // Stands in for a step: it carries the move to z = 3 over to the physics world, so the face is
  // found at 2.9.
  Physics().SyncTransforms();
  EXPECT_NEAR(Physics().Raycast({0, 0, 0}, {0, 0, 1})->distance, 2.9f, 1e-3f);
}

TEST_F(QueryTest, ColliderSizesFollowTheObjectsScaleAndTheirOwnChanges) {
  SceneObject& ball = Sphere("Ball", {0, 0, 10}, 0.5f);
  ball.GetTransform().SetLocalScale(glm::vec3(4.0f));
  EXPECT_NEAR(Physics().Raycast({0, 0, 0}, {0, 0, 1})->distance, 8.0f, 1e-3f);

  // Radius and scale multiply: 1 times 4 puts the surface at 10 - 4 = 6, with no frame in between.
  // Back at scale 1 the radius is 1 and the distance 9.
  ball.FindComponent<engine::SphereCollider>()->SetRadius(1.0f);
  EXPECT_NEAR(Physics().Raycast({0, 0, 0}, {0, 0, 1})->distance, 6.0f, 1e-3f);
  engine_.RunFrames(1);
  ball.GetTransform().SetLocalScale(glm::vec3(1.0f));
  engine_.RunFrames(1);
  EXPECT_NEAR(Physics().Raycast({0, 0, 0}, {0, 0, 1})->distance, 9.0f, 1e-3f);
}

TEST_F(QueryTest, AMeshColliderIsHitOnItsTriangles) {
  SceneObject& floor = Object("Floor", {0, -1, 0});
  // Two triangles form a square of 10 by 10 at the object's height, y = -1. A ray from y = 3
  // travels 4 units, and one at x = 6 passes beside the edge at 5.
  floor.AddComponent<engine::MeshCollider>().SetMesh(
      {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  auto hit = Physics().Raycast({1, 3, 1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
  // Taken without its sign, so the test does not depend on which side of a triangle the normal
  // points to.
  EXPECT_NEAR(std::abs(hit->normal.y), 1.0f, 1e-3f);
  EXPECT_FALSE(Physics().Raycast({6, 3, 1}, {0, -1, 0}));
  EXPECT_THAT(Names(Physics().OverlapSphere({0, 0, 0}, 1.5f)), ElementsAre("Floor"));

  auto& mesh = *floor.FindComponent<engine::MeshCollider>();
  // Two indices do not make a triangle, and index 1 lies outside a list of one vertex; both are
  // refused with an exception.
  EXPECT_THROW(mesh.SetMesh({{0, 0, 0}}, {0, 0}), std::invalid_argument);
  EXPECT_THROW(mesh.SetMesh({{0, 0, 0}}, {0, 0, 1}), std::invalid_argument);
}

}  // namespace
}  // namespace evac::test
