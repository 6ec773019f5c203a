// The built-in player's hand on the reticle, against a reticle that behaves as the game's does:
// its heading moves by the finger's movement times the gain, and it covers a share of the way
// to its heading every frame.
#include "autoplay/reticle_steering.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "autoplay/keep_out.h"

namespace evac {
namespace {

constexpr glm::vec2 kCanvas{540, 960};
constexpr float kFrame = 1.0f / 60.0f;

struct Reticle {
  float gain = 1.8f;
  float lag = 0.3f;
  glm::vec2 heading{270, 480};
  glm::vec2 place{270, 480};
  float fastest = 0.0f;  // pixels a second

  // One frame of the hand and the reticle; returns the reticle's place.
  glm::vec2 Frame(ReticleSteering& hand, glm::vec2 aim, glm::vec2 aimVelocity,
                  const std::vector<ScreenCapsule>& keepOut = {}) {
    const glm::vec2 finger =
        hand.FingerStep({.shown = true, .position = place, .gain = gain, .lag = lag}, aim,
                        aimVelocity, keepOut, kCanvas, kFrame);
    heading += finger * gain;
    const glm::vec2 before = place;
    place += (heading - place) * lag;
    fastest = std::max(fastest, glm::distance(before, place) / kFrame);
    return place;
  }
};

struct Case {
  std::string name;
  glm::vec2 start;
  glm::vec2 aim;
  glm::vec2 aimVelocity;  // pixels a frame
  int frames;             // by when it sits on the aim
};

TEST(ReticleSteering, TheReticleComesToRestOnItsAimAtAPersonsPace) {
  const std::vector<Case> cases = {
      {"across the screen", {270, 480}, {40, 900}, {0, 0}, 36},  // 480 px: 20 frames at top speed
      {"a short way", {270, 480}, {300, 470}, {0, 0}, 20},
      {"after a runner", {270, 300}, {100, 200}, {2.0f, 1.0f}, 60},
      {"for different gains", {500, 100}, {60, 60}, {0, 0}, 40},
  };
  for (const Case& c : cases) {
    Reticle reticle{.heading = c.start, .place = c.start};
    if (c.name == "for different gains") reticle.gain = 0.7f;
    ReticleSteering hand;
    glm::vec2 aim = c.aim;
    for (int frame = 0; frame < c.frames; ++frame, aim += c.aimVelocity)
      reticle.Frame(hand, aim, c.aimVelocity);
    for (int frame = 0; frame < 30; ++frame, aim += c.aimVelocity) {
      EXPECT_LT(glm::distance(reticle.Frame(hand, aim, c.aimVelocity), aim + c.aimVelocity), 3.0f)
          << c.name << ", frame " << frame;
    }
    EXPECT_LE(reticle.fastest, ReticleSteering::kTopSpeed) << c.name;
  }
}

TEST(ReticleSteering, TheTopSpeedGrowsWithTheCanvas) {
  EXPECT_FLOAT_EQ(ReticleSteering::TopSpeed(kCanvas), ReticleSteering::kTopSpeed);
  EXPECT_FLOAT_EQ(ReticleSteering::TopSpeed(kCanvas * 2.0f), ReticleSteering::kTopSpeed * 2.0f);
}

TEST(ReticleSteering, ItGoesRoundAPropToSpareAndStillGetsThere) {
  // A barrel's stretch of the screen right across the way from the reticle to its aim, and the
  // barrel itself inside it: the heading keeps out of the stretch, the reticle, which cuts the
  // corners behind it, out of the barrel.
  const ScreenCapsule stretch{.from = {270, 600}, .to = {270, 640}, .radius = 40};
  const ScreenCapsule barrel{.from = stretch.from, .to = stretch.to, .radius = 30};
  for (const glm::vec2 aim : {glm::vec2(270, 800), glm::vec2(250, 800), glm::vec2(300, 760)}) {
    Reticle reticle;
    ReticleSteering hand;
    for (int frame = 0; frame < 120; ++frame) {
      const glm::vec2 place = reticle.Frame(hand, aim, {0, 0}, {stretch});
      EXPECT_FALSE(barrel.Holds(place))
          << "frame " << frame << " at " << place.x << ", " << place.y;
    }
    EXPECT_LT(glm::distance(reticle.place, aim), 3.0f) << aim.x << ", " << aim.y;
  }
}

TEST(ReticleSteering, ACapsulePushesPointsOutToItsEdge) {
  const ScreenCapsule capsule{.from = {0, 0}, .to = {0, 10}, .radius = 2};
  EXPECT_TRUE(capsule.Holds({1, 5}));
  EXPECT_FALSE(capsule.Holds({0, 12.5f}));
  EXPECT_EQ(capsule.PushOut({1, 5}), glm::vec2(2, 5));
  EXPECT_EQ(capsule.PushOut({0, 11}), glm::vec2(0, 12));
  EXPECT_EQ(glm::distance(capsule.PushOut({0, 5}), glm::vec2(0, 5)), 2.0f)
      << "off the spine sideways";
  EXPECT_EQ(capsule.PushOut({5, 5}), glm::vec2(5, 5)) << "outside already";
}

}  // namespace
}  // namespace evac
