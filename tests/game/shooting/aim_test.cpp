// The reticle: set-up, moving and clipping, and the shots it fires while the finger is held.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/scene/scene.h"
#include "engine/services/haptics.h"
#include "tests/game/shooting/shooting_rig.h"

namespace evac {
namespace {

using test::ShootingRig;

// Drives the reticle through a ShootingRig and checks where it goes and what its shots do. Input
// comes in by two ways: the pointer, which turns finger travel into the drag channel, or that
// channel and the aim fields set directly. Frames then have to run before shots or eased positions
// show up. Results are read back from the reticle's fields, the published aim position, the trace
// records "shot" and "kill", and the bullet marks in the scene. Each rig is built afresh, so no
// case inherits the reticle or the trace of another.
constexpr RunnerType kZombie = RunnerType::zombie;

// The bullet effects lying about the scene.
std::vector<engine::Ref<engine::SceneObject>> BulletEffects() {
  // Marks are found by name among the roots of the active scene, so one parented under another
  // object would not be counted. Roots already destroyed are skipped, which lets a test destroy
  // marks and count again at once.
  std::vector<engine::Ref<engine::SceneObject>> found;
  for (const auto& root : engine::Engine::Current().ActiveScene().Roots()) {
    if (!root->IsDestroyed() && root->Name() == "BulletFx") found.emplace_back(root.get());
  }
  return found;
}

// Runs frames until `count` more shots were taken (at most `limit` frames).
void RunUntilShots(ShootingRig& rig, size_t count, int limit = 30) {
  // The target is counted from the shots already in the trace, so earlier ones do not satisfy the
  // wait. Reaching the frame limit is not reported here; the caller has to check the count itself.
  const size_t target = rig.TraceOf("shot").size() + count;
  for (int i = 0; i < limit && rig.TraceOf("shot").size() < target; ++i) rig.engine.RunFrames(1);
}

// ------------------------------------------------------------------ set-up and moving

TEST(AimSetUp, CentresTheReticleWhileTheSetUpMoveHasPublishedItsEasedPlace) {
  // The published value lags behind the reticle until a frame runs. With the ease of 0.3 towards
  // zero, 0.7 of the centre is left: 270 * 0.7 = 189 and 480 * 0.7 = 336.
  ShootingRig rig;
  EXPECT_EQ(rig.aim->Position(), glm::vec2(270, 480));
  EXPECT_EQ(rig.aim->targetAimPosition, glm::vec2(270, 480));
  // The set-up's own Move eased the reticle from its template place towards (0, 0) by 0.3.
  EXPECT_EQ(rig.aimPosition->Value(), glm::vec2(189, 336));
  EXPECT_FALSE(rig.HitFlashShown());

  rig.engine.RunFrames(1);
  EXPECT_EQ(rig.aimPosition->Value(), glm::vec2(270, 480))
      << "the first late frame publishes the centre";
}

// One call of Clip. The offset only tells which way the drag pushes and is not added to the
// position: 600 with an offset of -5 is expected back as 600, not 595.
struct ClipCase {
  glm::vec2 position;
  glm::vec2 offset;
  glm::vec2 expected;
};

TEST(AimClip, PinsAComponentToItsEdgeOnlyWhileTheDragPushesOutward) {
  ShootingRig rig;  // a canvas of 540 x 960
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ClipCase cases[] = {
      {{600, 500}, {5, 0}, {540, 500}},   // pushed past the right edge
      {{540, 500}, {1, 0}, {540, 500}},   // on the edge, which is inside
      {{600, 500}, {0, 0}, {600, 500}},   // beyond it with no drag: stays
      {{600, 500}, {-5, 0}, {600, 500}},  // an inward drag moves it normally
      {{-10, 500}, {-5, 0}, {0, 500}},    // left edge
      {{300, 1000}, {0, 2}, {300, 960}},  // top
      {{300, -3}, {3, -2}, {300, 0}},     // bottom; the sideways part is inside
      {{-10, 1000}, {-1, 1}, {0, 960}},   // a corner
  };
  for (const ClipCase& c : cases) {
    EXPECT_EQ(rig.aim->Clip(c.position, c.offset), c.expected)
        << "(" << c.position.x << ", " << c.position.y << ") by (" << c.offset.x << ", "
        << c.offset.y << ")";
  }
  // NaN compares false with everything, itself included, so this case cannot sit in the table with
  // its EXPECT_EQ. The y component is still pinned from 1000 to 960, which shows that the two axes
  // are clipped independently.
  const glm::vec2 clipped = rig.aim->Clip({nan, 1000}, {5, 5});
  EXPECT_TRUE(std::isnan(clipped.x)) << "a NaN passes unclipped";
  EXPECT_EQ(clipped.y, 960);
}

TEST(AimMove, DraggingPastTheRightEdgePinsTheReticleThereAndDraggingBackMovesItAtOnce) {
  ShootingRig rig;
  rig.engine.RunFrames(1);
  // Press and move fall in separate frames, so the finger is already down at 100 when it travels
  // to 450.
  rig.Hold({100, 480});
  rig.engine.RunFrames(1);
  rig.Pointer().Move(0, {450, 480});  // 350 px of finger, far more than the room to the edge
  rig.engine.RunFrames(1);
  // The target is pinned within the same frame, while the reticle itself needs the frames below to
  // close the gap.
  EXPECT_EQ(rig.aim->targetAimPosition.x, 540);
  rig.engine.RunFrames(40);  // the finger holds still; the reticle eases in
  EXPECT_NEAR(rig.aim->Position().x, 540, 0.01);
  EXPECT_EQ(rig.aim->Position().y, 480);
  EXPECT_EQ(rig.aimPosition->Value(), rig.aim->Position());

  // Ten pixels back must show at once. Had the travel beyond the edge been stored up, this small
  // drag would only use up part of it and the target would stay at 540.
  rig.Pointer().Move(0, {440, 480});
  rig.engine.RunFrames(1);
  // The expected travel has a factor of 1.5 that the lag test below does not have, because that
  // test sets the drag channel directly instead of moving the pointer.
  EXPECT_NEAR(rig.aim->targetAimPosition.x, 540 - 10 * 1.5f * rig.aim->sensetive, 0.01);
  EXPECT_LT(rig.aim->Position().x, 539.9f);
}

TEST(AimMove, TheLagFactorIsTakenBetweenZeroAndOneAndZeroFreezesTheReticle) {
  const struct {
    float zapazdovanie;
    float share;
  } cases[] = {{0.3f, 0.3f}, {1.7f, 1.0f}, {-0.5f, 0.0f}};
  // A new rig per case puts the reticle back at 270. With a full step of 10 * sensetive, a lag
  // factor of 0.3 covers 0.3 of it, 1.7 counts as 1 and covers it all, and -0.5 counts as 0 and
  // leaves x at 270.
  for (const auto& c : cases) {
    ShootingRig rig;
    rig.aim->zapazdovanie = c.zapazdovanie;
    int published = 0;
    auto counting = rig.aimPosition->Subscribe([&](glm::vec2) { ++published; });
    rig.drag->SetValueAndForceNotify({10, 0});
    const float step = 10 * rig.aim->sensetive;
    EXPECT_NEAR(rig.aim->Position().x, 270 + step * c.share, 1e-3)
        << "zapazdovanie " << c.zapazdovanie;
    EXPECT_EQ(published, 2) << "published on every move, moved or not";
    counting->Dispose();
  }
}

// ------------------------------------------------------------------ shots

TEST(AimShot, HoldingStillOverARunningZombieKillsItWithTheFirstShotAndFlashesTheHit) {
  ShootingRig rig;
  rig.Build({.runners = {{.position = {0, 0, 40}}, {.position = {2, 0, 8}, .type = kZombie}}});
  rig.gameState->SetValue(GameState::PLAY);
  rig.engine.RunFrames(1);
  auto zombie = rig.Runner(1);
  // Aimed after the frame has run, so the point is where the zombie stands now. The unit added
  // upwards lifts the aim from its feet to its body.
  rig.AimAt(zombie->GetTransform().Position() + glm::vec3(0, 1, 0));
  rig.Hold();

  RunUntilShots(rig, 1);
  const auto shots = rig.TraceOf("shot");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]["result"], "hit");
  EXPECT_EQ(rig.TraceOf("kill").size(), 1u);
  EXPECT_FALSE(zombie->agent->Enabled());
  EXPECT_FALSE(zombie->Owner().FindComponent<engine::CapsuleCollider>()->Enabled());
  EXPECT_TRUE(rig.Level().zombies->Value()->empty());
  EXPECT_TRUE(rig.HitFlashShown());
  EXPECT_EQ(rig.engine->GetSystem<engine::Haptics>().PulseCount(), 1u);

  // Long enough for the 200 ms flash to end and, at one shot per 50 ms, for about five more shots.
  // They pass over the same spot, but the dead zombie's collider is off, so the kill count stays
  // at one.
  rig.engine.RunMs(250);
  EXPECT_FALSE(rig.HitFlashShown()) << "200 ms later";
  EXPECT_GT(rig.TraceOf("shot").size(), 3u) << "still firing while held";
  EXPECT_EQ(rig.TraceOf("kill").size(), 1u);
  EXPECT_TRUE(BulletEffects().empty()) << "a still finger leaves no bullet marks";
  EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

TEST(AimShot, AShotAtACivilianIsRefusedAndLeavesNoMarkAndNoFlash) {
  ShootingRig rig;
  rig.Build({.runners = {{.position = {0, 0, 12}},
                         {.position = {0, 0, 0}, .type = kZombie, .party = 1}}});
  rig.gameState->SetValue(GameState::PLAY);
  rig.engine.RunFrames(1);
  auto civilian = rig.Runner(0);
  rig.Hold({100, 100});
  rig.engine.RunFrames(1);
  // The finger jitters, so a shot that fell through to the bullet marks would leave one.
  for (int i = 0; i < 30; ++i) {
    // The civilian keeps running, so the reticle is put back on it before each frame; otherwise
    // later shots would land on the ground and count as "surface".
    rig.AimAt(civilian->GetTransform().Position() + glm::vec3(0, 1, 0));
    rig.Pointer().Move(0, {i % 2 == 0 ? 101.0f : 100.0f, 100.0f});
    rig.engine.RunFrames(1);
  }
  const auto shots = rig.TraceOf("shot");
  // The minimum keeps the loop below from passing on an empty list.
  ASSERT_GE(shots.size(), 8u);
  for (const auto& shot : shots) EXPECT_EQ(shot["result"], "refused");
  EXPECT_TRUE(BulletEffects().empty());
  EXPECT_FALSE(rig.HitFlashShown());
  EXPECT_EQ(rig.Level().survivors->Value()->size(), 1u);
  EXPECT_TRUE(civilian->agent->Enabled()) << "still running";
  EXPECT_FALSE(civilian->anim->IsTriggerSet("Die"));
}

TEST(AimShot, FiresEveryFiftyMillisecondsOfGameTimeAtTheGroundAndMarksNothingWhileStill) {
  const struct {
    float timeScale;
    int shotsPerSecond;
  } cases[] = {{1.0f, 20}, {0.35f, 7}};
  // The interval is counted in scaled time: at 0.35 the 1000 ms run gives 350 ms of game time, and
  // 350 / 50 = 7 shots. The tolerance of one allows for where the frames fall.
  for (const auto& c : cases) {
    ShootingRig rig;
    rig.Build({.runners = {{.position = {0, 0, 40}}}});
    rig.engine->GetTime().timeScale = c.timeScale;
    rig.Hold();
    rig.engine.RunMs(1000);
    const auto shots = rig.TraceOf("shot");
    EXPECT_NEAR(static_cast<int>(shots.size()), c.shotsPerSecond, 1)
        << "time scale " << c.timeScale;
    for (const auto& shot : shots) EXPECT_EQ(shot["result"], "surface");
    EXPECT_TRUE(BulletEffects().empty());

    rig.Lift();
    rig.engine.RunMs(500);
    EXPECT_EQ(rig.TraceOf("shot").size(), shots.size()) << "no shot once the finger is up";
  }
}

TEST(AimShot, FiresFromTheStartScreenOnAndNeverOnceTheRunIsOver) {
  const struct {
    GameState state;
    bool fires;
  } cases[] = {{GameState::START, true},
               {GameState::PLAY, true},
               {GameState::FINISH, false},
               {GameState::GAMEOVER, false},
               {GameState::JUMPTOHELICOPTER, false}};
  for (const auto& c : cases) {
    ShootingRig rig;
    rig.Build({.runners = {{.position = {0, 0, 40}}}});
    rig.gameState->SetValue(c.state);
    rig.Hold();
    rig.engine.RunMs(500);
    EXPECT_EQ(!rig.TraceOf("shot").empty(), c.fires) << ToString(c.state);
    EXPECT_EQ(rig.aim->Owner().ActiveSelf(), c.fires) << "the reticle shows only while it can fire";
  }
}

TEST(AimShot, BulletMarksFillARingOfFiveSlotsInPairsAndAGoneMarkIsMadeAgain) {
  ShootingRig rig;
  rig.Build({.runners = {{.position = {0, 0, 40}}}});
  rig.Hold({200, 300});
  rig.engine.RunFrames(1);
  // Kept outside the lambda so that the jitter goes on alternating between calls. The first move
  // of the second call therefore still differs from the last finger position and counts as a drag.
  int frame = 0;
  // The finger jitters by a pixel; the number of marks after each of the next `hits` shots.
  auto marksAfterShots = [&](size_t hits) {
    std::vector<size_t> marks;
    // A count is noted only for frames in which the trace grew. The cap of 200 frames ends the
    // loop if firing stops, and the list then comes out too short for the comparison.
    for (int i = 0; i < 200 && marks.size() < hits; ++i, ++frame) {
      rig.Pointer().Move(0, {frame % 2 == 0 ? 201.0f : 200.0f, 300.0f});
      const size_t before = rig.TraceOf("shot").size();
      rig.engine.RunFrames(1);
      if (rig.TraceOf("shot").size() > before) marks.push_back(BulletEffects().size());
    }
    return marks;
  };
  // Two shots in a row share a slot, so the count grows on every other shot and shot 9 makes the
  // fifth mark. Shots 11 and 12 come round to a used slot and add nothing.
  EXPECT_EQ(marksAfterShots(12), (std::vector<size_t>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5}));

  const auto marks = BulletEffects();
  const glm::vec3 point = rig.aim->bulletParticles[0]->Position();
  EXPECT_NEAR(point.y, 0.0f, 1e-3) << "on the ground";
  EXPECT_NEAR(glm::dot(rig.aim->bulletParticles[0]->Forward(), glm::vec3(0, 1, 0)), 1.0f, 1e-4)
      << "facing along the ground's normal";

  for (const auto& mark : marks) engine::Destroy(mark);
  EXPECT_EQ(marksAfterShots(1), std::vector<size_t>{1})
      << "a destroyed mark is made afresh in its slot";
  EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

}  // namespace
}  // namespace evac
