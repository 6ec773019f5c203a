/*
 * Checks the poses of box-built figures by measuring where single body parts end up. Most tests
 * fill in a FigureAnimation by hand and pass it to PoseFigure, which needs no scene and no running
 * time. The death test instead drives a real Animator with the Runner controller and asks the
 * FigureRenderer for its pose. Both routes give a list of parts indexed by FigurePartId, which
 * Centre and LowestFoot turn into heights and positions. Limits are in the units of the figure's
 * height, 1.8 in nearly all direct calls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_library.h"
#include "engine/render/figure_renderer.h"
#include "tests/support/headless_engine.h"

namespace {

using engine::FigurePartId;
using evac::test::HeadlessEngine;

// Maps the part's own origin through its matrix; the w of 1 lets the translation count. The id
// serves as the index, so the parts must be stored in enum order.
glm::vec3 Centre(const std::vector<engine::FigurePart>& parts, FigurePartId id) {
  return glm::vec3(parts[static_cast<size_t>(id)].local * glm::vec4(0, 0, 0, 1));
}

// The lowest point of either foot: the bottom face of the shins.
float LowestFoot(const std::vector<engine::FigurePart>& parts) {
  // Higher than any foot could be, so the first corner replaces it.
  float lowest = 1e9f;
  for (FigurePartId shin : {FigurePartId::ShinLeft, FigurePartId::ShinRight}) {
    for (float x : {-0.5f, 0.5f}) {
      for (float z : {-0.5f, 0.5f}) {
        // A part is a unit cube before its matrix, so y -0.5 is its bottom face. A tilted box has
        // its lowest point at a corner, hence four corners and not just the face's centre.
        const glm::vec4 corner = parts[static_cast<size_t>(shin)].local * glm::vec4(x, -0.5f, z, 1);
        lowest = std::min(lowest, corner.y);
      }
    }
  }
  return lowest;
}

class FigureTest : public ::testing::Test {
 protected:
  // Builds a body whose Animator and FigureRenderer sit on the same object. The folder comes from
  // a build-time path, so the controller is found whatever the working directory is.
  engine::FigureRenderer& Runner(engine::BodyStyle style) {
    auto& object = engine.Create("Body");
    auto& animator = object.AddComponent<engine::Animator>();
    auto& library = engine->GetSystem<engine::AnimatorControllerLibrary>();
    library.SetFolder(std::string(EVAC_SOURCE_DIR) + "/content/Animators");
    animator.SetController(library.Get("Runner"));
    auto& figure = object.AddComponent<engine::FigureRenderer>();
    figure.style = style;
    return figure;
  }
  // Dereferences the search result unchecked, so it is meant for figures made by Runner, which
  // have an Animator.
  engine::Animator& AnimatorOf(engine::FigureRenderer& figure) {
    return *figure.Owner().FindComponent<engine::Animator>();
  }

  HeadlessEngine engine;
};

TEST_F(FigureTest, DieEndsWithTheHeadNearTheGround) {
  for (auto style : {engine::BodyStyle::Civilian, engine::BodyStyle::Zombie}) {
    auto& figure = Runner(style);
    EXPECT_GT(Centre(figure.Pose(), FigurePartId::Head).y, 1.5f);
    // Half a second of running first, so the death starts from a moving pose rather than from the
    // upright one measured above.
    AnimatorOf(figure).SetFloat("Move", 2.0f);
    engine.RunMs(500);
    AnimatorOf(figure).SetTrigger("Die");
    engine.RunMs(2000);
    // Without this, a controller that had left or not reached Die would make the height checks
    // measure some other pose.
    ASSERT_EQ(AnimatorOf(figure).CurrentStateName(), "Die");
    const auto parts = figure.Pose();
    EXPECT_LT(Centre(parts, FigurePartId::Head).y, 0.35f);
    EXPECT_LT(Centre(parts, FigurePartId::Torso).y, 0.35f);
    // Removes the body before the next style builds its own.
    engine::Destroy(figure.Owner());
  }
}

// Standing, running or crouched over a meal, the feet stay on the ground.
TEST_F(FigureTest, FeetStayOnTheGround) {
  struct Case {
    const char* state;
    float move;
  };
  for (auto style : {engine::BodyStyle::Civilian, engine::BodyStyle::Zombie}) {
    for (Case c : {Case{"Idle", 0.0f}, Case{"Run", 1.0f}, Case{"Run", 2.0f}, Case{"Run", 3.0f},
                   Case{"Eat", 0.0f}}) {
      // Samples several moments, since a foot could pass through the ground in just part of a
      // cycle. Two styles, five cases and four times make 40 poses.
      for (float t : {0.0f, 0.3f, 0.55f, 0.8f}) {
        engine::FigureAnimation animation;
        animation.current = {c.state, t, t};
        animation.move = c.move;
        const auto parts = engine::PoseFigure(style, 1.8f, animation);
        const float foot = LowestFoot(parts);
        EXPECT_GT(foot, -0.12f) << c.state << " " << c.move << " at " << t;
        EXPECT_LT(foot, 0.15f) << c.state << " " << c.move << " at " << t;
      }
    }
  }
}

TEST_F(FigureTest, ZombiesHoldTheirArmsForward) {
  // A default animation stands for the idle pose; the cross-fade test below relies on the same
  // thing.
  engine::FigureAnimation idle;
  for (FigurePartId forearm : {FigurePartId::ForearmLeft, FigurePartId::ForearmRight}) {
    const glm::vec3 zombie =
        Centre(engine::PoseFigure(engine::BodyStyle::Zombie, 1.8f, idle), forearm);
    const glm::vec3 civilian =
        Centre(engine::PoseFigure(engine::BodyStyle::Civilian, 1.8f, idle), forearm);
    EXPECT_GT(zombie.z, 0.35f);
    EXPECT_GT(zombie.y, civilian.y + 0.15f);
    EXPECT_LT(std::abs(civilian.z), 0.1f);
    EXPECT_LT(civilian.y, 1.1f);
  }
}

TEST_F(FigureTest, RunStylesDifferAndTheCycleMoves) {
  // The move value picks the style of the run: 1 is upright, 2 hunched and 3 lurching. The last
  // number of the motion is the phase in cycles, so 0.25 is a quarter of the way through.
  auto pose = [](float move, float t) {
    engine::FigureAnimation animation;
    animation.current = {"Run", t * 0.7f, t};
    animation.move = move;
    return engine::PoseFigure(engine::BodyStyle::Civilian, 1.8f, animation);
  };
  // A quarter cycle apart, the leading leg has changed.
  EXPECT_GT(glm::length(Centre(pose(1, 0.0f), FigurePartId::ShinLeft) -
                        Centre(pose(1, 0.25f), FigurePartId::ShinLeft)),
            0.1f);
  // Hunched runs with the head lower than upright.
  EXPECT_LT(Centre(pose(2, 0.0f), FigurePartId::Head).y + 0.05f,
            Centre(pose(1, 0.0f), FigurePartId::Head).y);
  // Lurching leans sideways part of the cycle.
  EXPECT_GT(std::abs(Centre(pose(3, 0.25f), FigurePartId::Head).x), 0.05f);
}

// Halving the height from 1.8 to 0.9 must halve the head's height, so the pose may hold no fixed
// offsets that ignore the figure's size.
TEST_F(FigureTest, HeightScalesTheFigure) {
  engine::FigureAnimation idle;
  const float tall =
      Centre(engine::PoseFigure(engine::BodyStyle::Civilian, 1.8f, idle), FigurePartId::Head).y;
  const float small =
      Centre(engine::PoseFigure(engine::BodyStyle::Civilian, 0.9f, idle), FigurePartId::Head).y;
  EXPECT_NEAR(small, tall * 0.5f, 1e-4f);
}

// Weight is the share of the current motion: 0 gives the previous pose, 1 the current one. Eating
// lowers the head, so at 0.5 it must lie strictly between the two, which catches a fade that snaps
// to either end.
TEST_F(FigureTest, CrossFadeStartsFromThePreviousPose) {
  engine::FigureAnimation fade;
  fade.current = {"Eat", 0.0f, 0.0f};
  fade.previous = engine::FigureMotion{"Idle", 0.0f, 0.0f};
  fade.weight = 0.0f;
  engine::FigureAnimation idle;
  const auto a = engine::PoseFigure(engine::BodyStyle::Civilian, 1.8f, fade);
  const auto b = engine::PoseFigure(engine::BodyStyle::Civilian, 1.8f, idle);
  EXPECT_LT(glm::length(Centre(a, FigurePartId::Head) - Centre(b, FigurePartId::Head)), 1e-5f);
  fade.weight = 0.5f;
  const float half =
      Centre(engine::PoseFigure(engine::BodyStyle::Civilian, 1.8f, fade), FigurePartId::Head).y;
  fade.weight = 1.0f;
  const float full =
      Centre(engine::PoseFigure(engine::BodyStyle::Civilian, 1.8f, fade), FigurePartId::Head).y;
  EXPECT_LT(half, Centre(b, FigurePartId::Head).y);
  EXPECT_GT(half, full);
}

}  // namespace
