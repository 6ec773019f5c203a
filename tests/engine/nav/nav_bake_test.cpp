/*
 * Checks what the navigation system bakes from boxes, triangles and scene objects, mostly by
 * asking for the walkable point nearest to a position. Geometry is collected in a builder, or in
 * source components of a scene, then baked into a mesh that answers sample and path queries.
 * Further tests cover the reuse of an earlier bake for an unchanged level, the mesh's removal with
 * its scene, and the errors logged for unusable input. Each test makes its own engine, so bake,
 * mesh and error counts start from zero.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/nav_mesh_source.h"
#include "tests/engine/nav/nav_world.h"

using engine::NavArea;
using engine::NavGeometryBuilder;
using engine::NavigationSystem;

namespace {

struct ObstacleCase {
  const char* name;
  // Full extents, so half of each is the distance from the centre to a side.
  glm::vec3 size;
  // In degrees about the vertical axis.
  float yaw;
};

// gtest finds this by overload lookup and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

class ObstacleCutTest : public testing::TestWithParam<ObstacleCase> {};

// An obstacle leaves no walkable island on its top or inside it, and the floor around it keeps
// an agent's radius clear of it.
TEST_P(ObstacleCutTest, LeavesNothingWalkableOnOrInItAndKeepsTheRadiusClear) {
  const ObstacleCase& c = GetParam();
  evac::test::HeadlessEngine engine;
  auto& nav = engine->GetSystem<NavigationSystem>();
  NavGeometryBuilder geometry;
  navtest::AddGround(geometry, 20, 20);
  navtest::AddObstacle(geometry, glm::vec3(0.0f), c.size, c.yaw);
  ASSERT_TRUE(nav.BakeGeometry("course", geometry).ok);

  // The search distance of 0.5 is small enough that the floor around the box, at least 1.5 away
  // from the centre, cannot answer for its top or inside.
  EXPECT_FALSE(nav.SamplePosition({0, c.size.y, 0}, 0.5f)) << "walkable island on top";
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.5f)) << "walkable floor inside";

  // The nearest floor to the centre lies beyond the footprint plus the agent's radius (less a
  // cell of rasterisation slack).
  const auto nearest = nav.SamplePosition({0, 0, 0}, 4.0f);
  // Stops here when nothing is found, because the value is dereferenced below.
  ASSERT_TRUE(nearest);
  // Turns the point back by the box's yaw, so that the footprint can be measured along its own
  // axes.
  const glm::vec3 local =
      glm::inverse(glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0))) * *nearest;
  // How far the point lies beyond the footprint, on the axis where it is farthest out; negative
  // means inside. For the 4 x 4 box, a local point (2.3, 0, 1) gives max(2.3 - 2, 1 - 2) = 0.3.
  const float outside =
      std::max(std::abs(local.x) - c.size.x * 0.5f, std::abs(local.z) - c.size.z * 0.5f);
  // 0.3 is the agent's radius and 0.15 the allowed slack.
  EXPECT_GE(outside, 0.3f - 0.15f);
  // The point must be on the floor, not at some height on the obstacle.
  EXPECT_NEAR(nearest->y, 0.0f, 0.06f);
}

// The 0.3-high box shows that a low top is removed as well, and the turned one that the cut
// follows the yaw. The names become part of the test names, where gtest needs them unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Shapes, ObstacleCutTest,
                         testing::Values(ObstacleCase{"TallBox", {4, 3, 4}, 0},
                                         ObstacleCase{"LowBoxUnderTheClimb", {4, 0.3f, 4}, 0},
                                         ObstacleCase{"TurnedTallBox", {3, 2.5f, 5}, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SurfaceCase {
  const char* name;
  bool mesh;     // a two-triangle plane, else a walkable box
  bool flipped;  // plane wound the other way / box mirrored along x
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class WalkableSurfaceTest : public testing::TestWithParam<SurfaceCase> {};

// Upward faces are walkable whatever the source's winding; a solid's underside never is.
TEST_P(WalkableSurfaceTest, UpwardFacesAreWalkableWhateverTheWinding) {
  const SurfaceCase& c = GetParam();
  evac::test::HeadlessEngine engine;
  auto& nav = engine->GetSystem<NavigationSystem>();
  NavGeometryBuilder geometry;
  float top = 0.0f;
  if (c.mesh) {
    const std::vector<glm::vec3> v = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // With these indices the triangle normals point up: for 0, 2, 1 the edges (10, 0, 10) and (10,
    // 0, 0) have a cross product of (0, 100, 0). The other order points them down.
    const std::vector<uint32_t> ccw = {0, 2, 1, 0, 3, 2};
    const std::vector<uint32_t> cw = {0, 1, 2, 0, 2, 3};
    geometry.AddMesh(v, c.flipped ? cw : ccw, glm::mat4(1.0f), NavArea::Walkable);
  } else {
    // The box is 3 high and centred at 1.5, so it spans from 0 to 3 and its underside lies at
    // floor level.
    top = 3.0f;
    // A scale of -1 along x reverses the winding of the faces but leaves this symmetric box
    // filling the same space, so both cases must give the same result.
    const glm::mat4 toWorld =
        glm::scale(glm::mat4(1.0f), glm::vec3(c.flipped ? -1.0f : 1.0f, 1.0f, 1.0f));
    geometry.AddBox(toWorld, {0, 1.5f, 0}, {10, 3, 10}, NavArea::Walkable);
  }
  ASSERT_TRUE(nav.BakeGeometry("surface", geometry).ok);

  // Sampled away from the centre, with a reach too short to confuse the top with the underside 3
  // below.
  const auto onTop = nav.SamplePosition({1, top, 1}, 0.2f);
  ASSERT_TRUE(onTop);
  EXPECT_NEAR(onTop->y, top, 0.06f);
  // A plane has no underside of its own: its single surface is at height 0 and was just found
  // there.
  if (!c.mesh) {
    EXPECT_FALSE(nav.SamplePosition({1, 0, 1}, 0.5f)) << "the underside is walkable";
  }
}

INSTANTIATE_TEST_SUITE_P(Windings, WalkableSurfaceTest,
                         testing::Values(SurfaceCase{"PlaneOneWay", true, false},
                                         SurfaceCase{"PlaneOtherWay", true, true},
                                         SurfaceCase{"Box", false, false},
                                         SurfaceCase{"MirroredBox", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds the same level on each call apart from the ground's length, which lets a test choose
// between an unchanged reload and a changed one. The earlier scene is unloaded before a second
// call, since name and index repeat.
engine::Scene& LoadLevel(evac::test::HeadlessEngine& engine, float groundLength) {
  engine::Scene& scene = engine->CreateScene("Level1", 1);
  auto& ground = scene.CreateRoot("Ground").AddComponent<engine::NavMeshSource>();
  // Half the thickness below zero, which puts the walkable top at height 0.
  ground.center = {0, -0.1f, 0};
  ground.size = {12, 0.2f, groundLength};
  engine::SceneObject& wall = scene.CreateRoot("Wall");
  wall.GetTransform().SetPosition({0, 1, 0});
  auto& wallSource = wall.AddComponent<engine::NavMeshSource>();
  wallSource.area = NavArea::Obstacle;
  wallSource.size = {6, 2, 0.5f};
  return scene;
}

TEST(NavBakeCacheTest, ReloadingTheSameLevelReusesItsMeshAndAChangedLevelBakesAgain) {
  evac::test::HeadlessEngine engine;
  auto& nav = engine->GetSystem<NavigationSystem>();

  const auto first = nav.BakeScene(LoadLevel(engine, 30));
  ASSERT_TRUE(first.ok);
  EXPECT_FALSE(first.reused);
  EXPECT_EQ(nav.BakeCount(), 1u);
  EXPECT_GT(first.polygonCount, 0);

  engine->UnloadScene(*engine->FindScene("Level1"));
  EXPECT_EQ(nav.NavMeshCount(), 0u) << "the mesh goes with its scene";
  engine.RunFrames(1);

  const auto again = nav.BakeScene(LoadLevel(engine, 30));
  EXPECT_TRUE(again.ok);
  EXPECT_TRUE(again.reused);
  EXPECT_EQ(again.polygonCount, first.polygonCount);
  // BakeCount counts real bakes and so stays at 1 on reuse, while NavMeshCount counts the meshes
  // now in place.
  EXPECT_EQ(nav.BakeCount(), 1u);
  EXPECT_EQ(nav.NavMeshCount(), 1u);
  EXPECT_TRUE(nav.SamplePosition({0, 0, 5}, 0.5f)) << "the reused mesh is walkable";

  engine->UnloadScene(*engine->FindScene("Level1"));
  engine.RunFrames(1);
  // Only the length differs, 40 instead of 30, and that must be enough to rule out the earlier
  // mesh.
  const auto changed = nav.BakeScene(LoadLevel(engine, 40));
  EXPECT_TRUE(changed.ok);
  EXPECT_FALSE(changed.reused);
  EXPECT_EQ(nav.BakeCount(), 2u);
  // The longer ground reaches z = 20 and the old one ended at 15, so a point near 18 can come only
  // from the new bake.
  EXPECT_TRUE(nav.SamplePosition({0, 0, 18}, 0.5f));
}

TEST(NavBakeCacheTest, BakingALoadedSceneTwiceKeepsOneMesh) {
  evac::test::HeadlessEngine engine;
  auto& nav = engine->GetSystem<NavigationSystem>();
  engine::Scene& scene = LoadLevel(engine, 30);
  ASSERT_TRUE(nav.BakeScene(scene).ok);
  // The scene is still loaded, so its mesh must be replaced or kept, not added a second time.
  EXPECT_TRUE(nav.BakeScene(scene).reused);
  EXPECT_EQ(nav.NavMeshCount(), 1u);
  EXPECT_EQ(nav.BakeCount(), 1u);
}

struct BadBakeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the case list must not capture anything.
  void (*build)(NavGeometryBuilder&);
};

void PrintTo(const BadBakeCase& c, std::ostream* os) { *os << c.name; }

class BadBakeTest : public testing::TestWithParam<BadBakeCase> {};

TEST_P(BadBakeTest, FailsWithOneErrorLine) {
  evac::test::HeadlessEngine engine;
  auto& nav = engine->GetSystem<NavigationSystem>();
  NavGeometryBuilder geometry;
  GetParam().build(geometry);
  EXPECT_FALSE(nav.BakeGeometry("bad", geometry).ok);
  EXPECT_EQ(nav.NavMeshCount(), 0u);
  // A failed bake logs a single error; repeating it at several levels would break this count.
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 1u);
}

// Four ways to end with nothing to walk on. In the last, a floor 0.4 wide loses the agent's radius
// of 0.3 from each side, which leaves no room.
INSTANTIATE_TEST_SUITE_P(
    Geometry, BadBakeTest,
    testing::Values(BadBakeCase{"Nothing", [](NavGeometryBuilder&) {}},
                    BadBakeCase{"OnlyObstacles",
                                [](NavGeometryBuilder& g) {
                                  // An obstacle can only take floor away, so alone it yields no
                                  // mesh.
                                  navtest::AddObstacle(g, {0, 0, 0}, {4, 2, 4});
                                }},
                    BadBakeCase{
                        "TooSteep",
                        [](NavGeometryBuilder& g) {
                          // Rises 10 over a run of 5, a slope of about 63 degrees.
                          g.AddTriangle({0, 0, 0}, {0, 10, 5}, {5, 10, 5}, NavArea::Walkable);
                        }},
                    BadBakeCase{"TooSmallForAnAgent",
                                [](NavGeometryBuilder& g) { navtest::AddGround(g, 0.4f, 0.4f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavBakeErrorTest, ABrokenSourceIsLeftOutAndNamed) {
  evac::test::HeadlessEngine engine;
  auto& nav = engine->GetSystem<NavigationSystem>();
  engine::Scene& scene = LoadLevel(engine, 30);
  auto& broken = scene.CreateRoot("Ramp").AddComponent<engine::NavMeshSource>();
  broken.shape = engine::NavMeshSource::Shape::Mesh;
  // Two vertices, while the indices below ask for a third.
  broken.vertices = {{0, 0, 0}, {1, 0, 0}};
  broken.indices = {0, 1, 2};

  // One unusable source does not fail the level: the ground and the wall are still baked.
  EXPECT_TRUE(nav.BakeScene(scene).ok);
  ASSERT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 1u);
  // The message must contain the object's name, so that whoever built the level can find it.
  EXPECT_NE(engine->GetLog().Lines().back().text.find("Ramp"), std::string::npos);
}

TEST(NavQueryTest, PathGoesAroundAWall) {
  evac::test::HeadlessEngine engine;
  auto& nav = engine->GetSystem<NavigationSystem>();
  NavGeometryBuilder geometry;
  navtest::AddGround(geometry, 20, 20);
  // The wall ends at x = -6 and x = 6, and the floor goes on to 10 on both sides, so there is a
  // way round.
  navtest::AddObstacle(geometry, {0, 0, 0}, {12, 2, 0.5f});
  ASSERT_TRUE(nav.BakeGeometry("course", geometry).ok);

  const auto path = nav.FindPath({0, 0, -4}, {0, 0, 4});
  // A straight line has two points; at least one more is needed to turn a corner.
  ASSERT_GE(path.size(), 3u);
  EXPECT_LT(navtest::Distance2D(path.back(), {0, 0, 4}), 0.05f);
  float widest = 0.0f;
  for (const glm::vec3& p : path) widest = std::max(widest, std::abs(p.x));
  // The path must pass the wall's end at 6 by the radius of 0.3 less 0.15 of slack, so beyond
  // 6.15.
  EXPECT_GT(widest, 6.0f + 0.3f - 0.15f);
}

}  // namespace
