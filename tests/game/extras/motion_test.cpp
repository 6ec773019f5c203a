// The stand-alone motion behaviours in a small course of their own: a figure that runs and leaps
// from a ledge, a zombie that runs off an edge and falls, and a level description placed in a
// scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/animator.h"
#include "engine/boot/boot.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/scene.h"
#include "extras/extras_components.h"
#include "extras/man_run_jump.h"
#include "extras/use_config.h"
#include "extras/zombie_run_forward.h"
#include "tests/support/game_run.h"
#include "tests/support/headless_engine.h"

namespace evac {
namespace {

namespace fs = std::filesystem;
using test::HeadlessEngine;
using test::TempDir;

// Checks the leap arithmetic on its own first, then plays the motion components in a small course
// written to a temporary content folder. MotionCourse builds that folder and splices a test's
// figures into the scene text; Load boots the engine on it and adds the scene. After Load a test
// looks up a component by object path, advances simulated time and compares positions and flags
// with what the course's geometry gives. The figures start at z = 0 and run towards larger z, with
// a probe 0.6 ahead of them that meets the edge of the ledge before they do.
constexpr float kSqrt600 = 24.494897f;

// An output stream creates no directories, so the parents come first. The temporary stream closes
// at the end of its statement, so the text is on disk before the engine reads it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A ledge from z = -5 to z = 5 with its top at y = 0, and a lower street from z = 5.3 on with its
// top at y = -1.
constexpr const char* kCourse = R"({"objects": [
  {"name": "Ledge", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
  {"name": "Street", "transform": {"position": [0, -1.5, 30]}, "components": [{"type": "BoxCollider", "size": [10, 1, 49.4]}]},
  {"name": "Marks", "children": [
    {"name": "OnLedge", "transform": {"position": [0, 0, 3]}},
    {"name": "PastTheEdge", "transform": {"position": [0, 0, 20]}},
    {"name": "Landing", "transform": {"position": [0, -1, 30]}}]},
  %FIGURES%
]})";

// Load has to run before Object or Find, which search the scenes the engine has loaded.
class MotionCourse {
 public:
  // The figures are JSON objects without the enclosing brackets. Several may be passed at once,
  // parted by commas, because the text lands inside the list of objects.
  explicit MotionCourse(const std::string& figures) {
    const fs::path root = content_.Path();
    const fs::path repo = test::GameContentDir();
    fs::copy_file(repo / "project.json", root / "project.json");
    fs::copy(repo / "Animators", root / "Animators", fs::copy_options::recursive);
    fs::copy(repo / "Levels", root / "Levels", fs::copy_options::recursive);
    // The order matters: Load asks for the scene by its place in this list, where Main is 0 and
    // Course is 1.
    Write(root / "build.json", R"({"scenes": ["Main", "Course"]})");
    Write(root / "Scenes/Main.json", R"({"objects": []})");
    std::string course = kCourse;
    // 9 is the length of the marker, percent signs included; any other count would leave broken
    // JSON.
    course.replace(course.find("%FIGURES%"), 9, figures);
    Write(root / "Scenes/Course.json", course);
  }

  // Boots the engine and loads the course; its figures start in the next frame.
  void Load() {
    engine::Boot(*engine,
                 {.contentDir = content_.Path(), .registerComponents = RegisterExtrasComponents});
    engine->GetSystem<engine::SceneManager>().LoadSceneAdditive(1);
    engine.RunFrames(1);
  }

  // The object at a path of the loaded scenes ("Marks/Landing").
  engine::SceneObject* Object(const std::string& path) {
    // For "Marks/Landing" the root must be called "Marks" and the rest, "Landing", is looked up
    // below it. Without a slash the whole path is the root's name.
    const size_t slash = path.find('/');
    for (const auto& scene : engine->LoadedScenes()) {
      for (const auto& root : scene->Roots()) {
        if (root->IsDestroyed() || root->Name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return root.get();
        // A root of the right name without such a child does not end the search; a later root of
        // the same name may still have it.
        if (engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1)))
          return &t->Owner();
      }
    }
    return nullptr;
  }
  template <class T>
  engine::Ref<T> Find(const std::string& path) {
    // A missing object and a missing component both give an empty reference, which the tests
    // assert on before using it.
    engine::SceneObject* object = Object(path);
    return object ? object->FindComponent<T>() : engine::Ref<T>();
  }

  // Declared before the engine and so destroyed after it: the folder outlasts the engine that was
  // booted on it.
  TempDir content_;
  HeadlessEngine engine;
};

// A figure in a group, with its probe 0.6 ahead of its feet and half a unit up.
std::string Jumper(const std::string& runTo) {
  // The mark chosen by runTo decides the outcome: PastTheEdge at z = 20 leads over the end of the
  // ledge at z = 5, while OnLedge at z = 3 stops the run before the probe gets there.
  return R"({"name": "Jumpers", "children": [
    {"name": "Man", "transform": {"position": [0, 0, 0]},
     "components": [{"type": "Animator", "controller": "Runner"},
                    {"type": "ManRunJump", "_rayPlace": "Jumpers/Man/Probe", "runPlace": "Marks/)" +
         runTo +
         R"(", "jumpplace": "Marks/Landing"}],
     "children": [{"name": "Probe", "transform": {"position": [0, 0.5, 0.6]}}]}]})";
}

// The capsule is 1.8 high and centred at 0.9, so its bottom is at the figure's origin, level with
// the top of the ledge.
constexpr const char* kZombie = R"({"name": "Zombie", "transform": {"position": [0, 0, 0]},
  "components": [{"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
                 {"type": "Animator", "controller": "Runner"},
                 {"type": "ZombieRunForward", "_rayPlace": "Zombie/Probe"}],
  "children": [{"name": "Probe", "transform": {"position": [0, 0.5, 0.6]}}]})";

TEST(ProjectileLeap, TheWorkedExampleAndItsApexRules) {
  const ProjectileLeap leap = ProjectileLeap::Plan({0, 0, 0}, {30, 0, 0});
  EXPECT_FLOAT_EQ(leap.apexHeight, 2.0f) << "30 / 15";
  // The speed that rises 2 units against a pull of 150: sqrt(2 * 150 * 2) = sqrt(600).
  EXPECT_FLOAT_EQ(leap.velocity.y, kSqrt600);
  // Falling 2 units at 150 takes sqrt(4 / 150), about 0.163 s; rising takes as long, so the flight
  // lasts about 0.327 s.
  EXPECT_FLOAT_EQ(leap.flightTime, 2.0f * std::sqrt(4.0f / 150.0f));
  EXPECT_FLOAT_EQ(leap.velocity.x, 30.0f / leap.flightTime);
  EXPECT_FLOAT_EQ(leap.velocity.z, 0.0f);

  struct Case {
    glm::vec3 start, end;
    float apex;
  };
  // In the first case 30 / 15 gives an apex of 2, which is below the end at 5, so the apex becomes
  // 5 + 2 = 7. In the second, 4 / 15 is less than 1, and the apex is 10 + 1 = 11.
  for (const Case& c :
       {Case{{0, 0, 0}, {30, 5, 0}, 7.0f},    // the end above the apex: 2 over the end
        Case{{0, 10, 0}, {4, 0, 0}, 11.0f},   // a short leap: 1 over the start
        Case{{0, 0, 0}, {0, 0, 0}, 1.0f}}) {  // on the spot, straight up
    const ProjectileLeap l = ProjectileLeap::Plan(c.start, c.end);
    EXPECT_FLOAT_EQ(l.apexHeight, c.apex) << c.end.x << ", " << c.end.y;
    // With start and end in one place, normalising the direction would divide zero by zero, and
    // the resulting NaN would fail here.
    EXPECT_TRUE(std::isfinite(l.velocity.x) && std::isfinite(l.velocity.z))
        << "no direction: no drift";
  }
}

TEST(ManRunJump, RunsOffTheLedgeLeapsOnceAndVanishesAtTheLanding) {
  MotionCourse course(Jumper("PastTheEdge"));
  course.Load();
  // Looked up as a root, although the scene text puts it under Jumpers: it has left the group by
  // the end of Load.
  auto man = course.Find<ManRunJump>("Man");
  ASSERT_TRUE(man);
  EXPECT_EQ(man->GetTransform().Parent(), nullptr) << "detached from its group at start";
  EXPECT_GE(man->anim->Speed(), 0.8f);
  EXPECT_LE(man->anim->Speed(), 1.1f);
  EXPECT_FLOAT_EQ(man->anim->GetFloat("Move"), 1.0f);

  course.engine.RunMs(500);
  // Half a second at 5 units a second. The probe is then at about 3.1, still over the ledge.
  EXPECT_NEAR(man->GetTransform().Position().z, 2.5f, 0.2f) << "5 units a second on the ledge";
  EXPECT_FALSE(man->jump);

  course.engine.RunMs(1000);  // the probe left the ledge at z = 4.4 and the leap of 0.3 s is over
  // The man reaches z = 4.4 after 0.88 s. From there it is 25.6 to the landing, which gives an
  // apex of about 1.7 and a flight of about 0.3 s, so all is over by 1.2 s of the 1.5 s run.
  EXPECT_TRUE(man->jump);
  ASSERT_TRUE(man->flyob);
  EXPECT_FALSE(man->flyob->ActiveSelf()) << "the carrier is hidden with the figure";
  EXPECT_FALSE(man->Owner().ActiveInHierarchy());
  EXPECT_EQ(man->flyob->GetTransform().Parent(), &course.Object("Marks/Landing")->GetTransform());
  // The flight covers about 85 units a second forward and ends at about 23 downward, so one frame
  // of a sixtieth of a second is nearly 1.5 units.
  EXPECT_LT(glm::distance(man->GetTransform().Position(), glm::vec3(0, -1, 30)), 1.6f)
      << "it came down at the landing, give or take a frame of flight";
  EXPECT_EQ(man->Owner().GetScene().Name(), "Course") << "the carrier stays with the level's scene";
}

TEST(ManRunJump, AFigureThatNeverLosesTheGroundStopsOnItsMarkStillRunning) {
  MotionCourse course(Jumper("OnLedge"));
  course.Load();
  auto man = course.Find<ManRunJump>("Man");
  course.engine.RunMs(2000);
  // An exact comparison: the run of 0.6 s must end on the mark itself, and the remaining 1.4 s
  // must not move the figure.
  EXPECT_EQ(man->GetTransform().Position(), glm::vec3(0, 0, 3));
  EXPECT_FALSE(man->jump);
  EXPECT_FALSE(man->flyob);
  EXPECT_FLOAT_EQ(man->anim->GetFloat("Move"), 1.0f);
}

TEST(ZombieRunForward, AZombieThatLosesTheGroundKeepsFallingWhenItFindsItAgain) {
  MotionCourse course(kZombie);
  course.Load();
  auto zombie = course.Find<ZombieRunForward>("Zombie");
  ASSERT_TRUE(zombie);
  course.engine.RunMs(500);
  EXPECT_NEAR(zombie->GetTransform().Position().z, 2.5f, 0.2f) << "5 units a second";
  EXPECT_FALSE(zombie->fall);

  // The probe crosses the gap at z = 5 to 5.3 between the ledge and the lower street.
  course.engine.RunMs(1000);
  // The gap is 0.3 wide and the probe moves 5 units a second, so it is over the gap for 0.06 s,
  // between three and four frames at 60 a second.
  ASSERT_TRUE(zombie->fall);
  // The trigger may still be waiting or may already have been used up by the change to the state;
  // either shows that the fall was announced.
  EXPECT_TRUE(zombie->anim->IsTriggerSet("Fall") || zombie->anim->CurrentStateName() == "Fall");
  const glm::vec3 before = zombie->GetTransform().Position();
  course.engine.RunMs(1000);
  const glm::vec3 after = zombie->GetTransform().Position();
  EXPECT_TRUE(zombie->fall) << "it never leaves the falling state";
  EXPECT_NEAR(after.z - before.z, 4.0f, 0.3f) << "4 units a second forward while falling";
  // The street runs from z = 5.3 to 54.7, so the zombie, at about z = 11 by now, still has it
  // underfoot.
  EXPECT_NEAR(after.y, -1.0f, 0.15f) << "pressed down onto the street below";
}

TEST(UseConfig, TheInstanceIsTheLastOneThatWokeAndHoldsItsDescription) {
  MotionCourse course(
      R"({"name": "ConfigA", "components": [{"type": "UseConfig", "container": "Level1"}]},
                         {"name": "ConfigB", "components": [{"type": "UseConfig", "container": "Level2"}]})");
  course.Load();
  // Both components set the same static instance, and ConfigB comes second in the scene.
  ASSERT_TRUE(UseConfig::instance);
  EXPECT_EQ(UseConfig::instance->Owner().Name(), "ConfigB");
  ASSERT_TRUE(UseConfig::instance->container);
  EXPECT_FALSE(UseConfig::instance->container->runners.empty());
}

TEST(UseConfig, ANameWithoutADescriptionIsAContentErrorNamingTheField) {
  MotionCourse course(
      R"({"name": "Config", "components": [{"type": "UseConfig", "container": "Level9"}]})");
  try {
    course.Load();
    // Reached only if Load threw nothing; FAIL then leaves the test at once.
    FAIL() << "the course loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("container"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Course"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace evac
