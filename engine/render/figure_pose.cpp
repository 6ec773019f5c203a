#include "engine/render/figure_pose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

// The skeleton of a figure 1.8 units tall, standing, arms down. Joints are placed relative to
// their parent joint; each part's shape hangs from its joint.
struct Bone {
  FigurePartId id;
  int parent;        // index of the parent bone, -1 for the root
  glm::vec3 joint;   // joint position in the parent joint's frame
  glm::vec3 centre;  // shape centre in the joint's frame
  glm::vec3 size;    // shape size
  float shade;
};

constexpr float kReferenceHeight = 1.8f;

// One bone a line; the formatter leaves the table as it is.
// clang-format off
constexpr std::array<Bone, kFigurePartCount> kBones{{
    {FigurePartId::Hips, -1, {0.0f, 0.92f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.34f, 0.18f, 0.2f}, 0.8f},
    {FigurePartId::Torso, 0, {0.0f, 0.08f, 0.0f}, {0.0f, 0.25f, 0.0f}, {0.38f, 0.5f, 0.22f}, 1.0f},
    {FigurePartId::Head, 1, {0.0f, 0.52f, 0.0f}, {0.0f, 0.14f, 0.0f}, {0.24f, 0.27f, 0.25f}, 1.15f},
    {FigurePartId::UpperArmLeft, 1, {-0.25f, 0.46f, 0.0f}, {0.0f, -0.15f, 0.0f}, {0.1f, 0.3f, 0.1f}, 0.95f},
    {FigurePartId::ForearmLeft, 3, {0.0f, -0.3f, 0.0f}, {0.0f, -0.14f, 0.0f}, {0.09f, 0.28f, 0.09f}, 1.1f},
    {FigurePartId::UpperArmRight, 1, {0.25f, 0.46f, 0.0f}, {0.0f, -0.15f, 0.0f}, {0.1f, 0.3f, 0.1f}, 0.95f},
    {FigurePartId::ForearmRight, 5, {0.0f, -0.3f, 0.0f}, {0.0f, -0.14f, 0.0f}, {0.09f, 0.28f, 0.09f}, 1.1f},
    {FigurePartId::ThighLeft, 0, {-0.1f, -0.06f, 0.0f}, {0.0f, -0.21f, 0.0f}, {0.14f, 0.42f, 0.15f}, 0.7f},
    {FigurePartId::ShinLeft, 7, {0.0f, -0.42f, 0.0f}, {0.0f, -0.22f, 0.0f}, {0.12f, 0.44f, 0.13f}, 0.6f},
    {FigurePartId::ThighRight, 0, {0.1f, -0.06f, 0.0f}, {0.0f, -0.21f, 0.0f}, {0.14f, 0.42f, 0.15f}, 0.7f},
    {FigurePartId::ShinRight, 9, {0.0f, -0.42f, 0.0f}, {0.0f, -0.22f, 0.0f}, {0.12f, 0.44f, 0.13f}, 0.6f},
}};
// clang-format on

constexpr std::array<std::string_view, kFigurePartCount> kPartNames{
    "Hips",         "Torso",     "Head",     "UpperArmLeft", "ForearmLeft", "UpperArmRight",
    "ForearmRight", "ThighLeft", "ShinLeft", "ThighRight",   "ShinRight"};

size_t Index(FigurePartId id) { return static_cast<size_t>(id); }

// Joint angles in degrees (x pitch, y yaw, z roll) and the placement of the whole body, which
// turns about the feet.
struct Pose {
  std::array<glm::vec3, kFigurePartCount> joints{};
  glm::vec3 rootOffset{0.0f};
  glm::vec3 rootRotation{0.0f};

  glm::vec3& operator[](FigurePartId id) { return joints[Index(id)]; }

  // Pitch about +X turns +Y towards +Z: positive leans an upright segment (torso, head) forward.
  void Lean(FigurePartId id, float degrees) { (*this)[id].x += degrees; }
  // A hanging limb swings forward with negative pitch; positive degrees swing it forward here.
  void Swing(FigurePartId id, float degrees) { (*this)[id].x -= degrees; }
  // Knees fold backward, elbows forward.
  void BendKnee(FigurePartId shin, float degrees) { Swing(shin, -degrees); }
  void BendElbow(FigurePartId forearm, float degrees) { Swing(forearm, degrees); }
  // Lifts an arm or leg sideways, away from the body; side is -1 for left, +1 for right.
  void Spread(FigurePartId id, float side, float degrees) { (*this)[id].z += side * degrees; }
};

Pose Mix(const Pose& a, const Pose& b, float t) {
  Pose out;
  for (size_t i = 0; i < kFigurePartCount; ++i)
    out.joints[i] = glm::mix(a.joints[i], b.joints[i], t);
  out.rootOffset = glm::mix(a.rootOffset, b.rootOffset, t);
  out.rootRotation = glm::mix(a.rootRotation, b.rootRotation, t);
  return out;
}

float Phase(const FigureMotion& motion) {
  return glm::two_pi<float>() * (motion.normalizedTime - std::floor(motion.normalizedTime));
}

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Both arms, both legs, with the same call.
struct Limbs {
  FigurePartId upper, lower;
  float side;
};
constexpr Limbs kArms[] = {{FigurePartId::UpperArmLeft, FigurePartId::ForearmLeft, -1.0f},
                           {FigurePartId::UpperArmRight, FigurePartId::ForearmRight, 1.0f}};
constexpr Limbs kLegs[] = {{FigurePartId::ThighLeft, FigurePartId::ShinLeft, -1.0f},
                           {FigurePartId::ThighRight, FigurePartId::ShinRight, 1.0f}};

// Arms held out in front, as a zombie walks; `sway` in radians staggers them.
void ZombieArms(Pose& pose, float sway, float amount) {
  for (const Limbs& arm : kArms) {
    pose.Swing(arm.upper, amount * (80.0f + 6.0f * std::sin(sway + arm.side)));
    pose.Spread(arm.upper, arm.side, amount * -6.0f);
    pose.BendElbow(arm.lower, amount * 8.0f);
  }
  pose.Lean(FigurePartId::Torso, amount * 14.0f);
  pose[FigurePartId::Head].z += amount * 12.0f;
}

Pose Idle(BodyStyle style, float phase) {
  Pose pose;
  const float breath = std::sin(phase);
  pose.Lean(FigurePartId::Torso, 2.0f + 1.5f * breath);
  if (style == BodyStyle::Zombie) {
    ZombieArms(pose, phase, 1.0f);
    for (const Limbs& leg : kLegs) pose.BendKnee(leg.lower, 10.0f);
    pose.rootRotation.z = 4.0f * breath;  // sways on its feet
    return pose;
  }
  for (const Limbs& arm : kArms) {
    pose.Spread(arm.upper, arm.side, 6.0f + breath);
    pose.BendElbow(arm.lower, 10.0f);
  }
  return pose;
}

Pose Run(BodyStyle style, int runStyle, float phase) {
  struct Gait {
    float stride, kneeBase, kneeLift, armSwing, elbow, lean, crouch, bob, lurch, limp;
  };
  static constexpr Gait kGaits[] = {
      {35.0f, 15.0f, 55.0f, 40.0f, 75.0f, 8.0f, 0.0f, 0.04f, 0.0f, 1.0f},      // upright
      {30.0f, 25.0f, 50.0f, 25.0f, 60.0f, 32.0f, 0.07f, 0.03f, 0.0f, 1.0f},    // hunched
      {40.0f, 15.0f, 45.0f, 30.0f, 50.0f, 15.0f, 0.02f, 0.05f, 12.0f, 0.55f},  // lurching, limping
  };
  const Gait& gait = kGaits[std::clamp(runStyle, 1, 3) - 1];
  Pose pose;
  const float s = std::sin(phase);
  for (const Limbs& leg : kLegs) {
    // The left leg leads on the first half of the cycle; a limping right leg takes shorter steps.
    const float swing = -leg.side * s;
    const float stride = leg.side > 0.0f ? gait.stride * gait.limp : gait.stride;
    pose.Swing(leg.upper, stride * swing);
    pose.BendKnee(leg.lower, gait.kneeBase + gait.kneeLift * (1.0f - swing) * 0.5f);
  }
  if (style == BodyStyle::Zombie) {
    ZombieArms(pose, phase, 1.0f);
  } else {
    for (const Limbs& arm : kArms) {
      pose.Swing(arm.upper, gait.armSwing * arm.side * s);  // opposite to the leg on its side
      pose.BendElbow(arm.lower, gait.elbow);
    }
  }
  pose.Lean(FigurePartId::Torso, gait.lean);
  pose.Lean(FigurePartId::Head, -0.7f * gait.lean);  // keeps looking ahead
  pose[FigurePartId::Torso].z += gait.lurch * s;
  pose[FigurePartId::Head].z -= 0.6f * gait.lurch * s;
  pose.rootRotation.z = 0.4f * gait.lurch * s;
  pose.rootOffset.y = gait.bob * std::abs(std::cos(phase)) - gait.crouch;
  return pose;
}

Pose Die(BodyStyle style, float normalizedTime) {
  Pose pose;
  const float progress = std::clamp(normalizedTime / 0.7f, 0.0f, 1.0f);
  const float fall = progress * progress;  // gathers speed like a real fall
  // Topples backwards about the feet and ends lying on its back; the lift keeps the body's
  // thickness above the ground.
  pose.rootRotation.x = -90.0f * fall;
  pose.rootOffset.y = 0.11f * fall;
  pose.Lean(FigurePartId::Torso, 8.0f * progress);
  for (const Limbs& arm : kArms) {
    pose.Spread(arm.upper, arm.side, 40.0f * progress);
    pose.BendElbow(arm.lower, 20.0f);
  }
  for (const Limbs& leg : kLegs) {
    pose.BendKnee(leg.lower, 30.0f * std::sin(glm::pi<float>() * progress));  // buckles mid-fall
  }
  if (style == BodyStyle::Zombie) ZombieArms(pose, 0.0f, 1.0f - progress);
  return pose;
}

Pose Eat(float phase) {
  Pose pose;
  // Crouched over its victim: the hip drop matches the bent legs, so the feet stay on the ground.
  pose.rootOffset.y = -0.31f;
  for (const Limbs& leg : kLegs) {
    pose.Swing(leg.upper, 60.0f);
    pose.BendKnee(leg.lower, 100.0f);
    pose.Spread(leg.upper, leg.side, 10.0f);
  }
  pose.Lean(FigurePartId::Torso, 55.0f);
  pose.Lean(FigurePartId::Head, -10.0f + 15.0f * std::sin(2.0f * phase));  // tearing at it
  for (const Limbs& arm : kArms) {
    pose.Swing(arm.upper, 70.0f + 10.0f * std::sin(phase + arm.side));
    pose.BendElbow(arm.lower, 40.0f);
  }
  return pose;
}

Pose Jump(float normalizedTime) {
  Pose crouch, tuck;
  for (const Limbs& leg : kLegs) {
    crouch.Swing(leg.upper, 30.0f);
    crouch.BendKnee(leg.lower, 50.0f);
    tuck.Swing(leg.upper, 70.0f);
    tuck.BendKnee(leg.lower, 90.0f);
  }
  crouch.rootOffset.y = -0.12f;
  crouch.Lean(FigurePartId::Torso, 20.0f);
  for (const Limbs& arm : kArms) {
    crouch.Swing(arm.upper, -30.0f);
    tuck.Swing(arm.upper, 150.0f);
    tuck.Spread(arm.upper, arm.side, 15.0f);
  }
  const float t = std::clamp(normalizedTime, 0.0f, 1.0f);
  return t < 0.2f ? Mix(Pose{}, crouch, Smooth(t / 0.2f))
                  : Mix(crouch, tuck, Smooth((t - 0.2f) / 0.15f));
}

Pose Fall(float phase) {
  Pose pose;
  pose.Lean(FigurePartId::Torso, -8.0f);
  for (const Limbs& arm : kArms) {
    pose.Swing(arm.upper, 150.0f + 20.0f * std::sin(2.0f * phase + arm.side));
    pose.Spread(arm.upper, arm.side, 30.0f);
  }
  for (const Limbs& leg : kLegs) {
    pose.Swing(leg.upper, 25.0f * leg.side * std::sin(phase));
    pose.BendKnee(leg.lower, 30.0f);
  }
  return pose;
}

Pose PoseFor(BodyStyle style, const FigureMotion& motion, float move) {
  const std::string_view state = motion.state;
  if (state == "Run") return Run(style, static_cast<int>(std::lround(move)), Phase(motion));
  if (state == "Die") return Die(style, motion.normalizedTime);
  if (state == "Eat") return Eat(Phase(motion));
  if (state == "Jump") return Jump(motion.normalizedTime);
  if (state == "Fall") return Fall(Phase(motion));
  return Idle(style, Phase(motion));
}

glm::mat4 Rotate(glm::vec3 degrees) {
  if (degrees == glm::vec3(0.0f)) return glm::mat4(1.0f);  // most joints of most poses
  return glm::mat4_cast(glm::quat(glm::radians(degrees)));
}

}  // namespace

std::string_view FigurePartName(FigurePartId part) { return kPartNames[Index(part)]; }

std::vector<FigurePart> PoseFigure(BodyStyle style, float height,
                                   const FigureAnimation& animation) {
  Pose pose = PoseFor(style, animation.current, animation.move);
  if (animation.previous && animation.weight < 1.0f) {
    pose = Mix(PoseFor(style, *animation.previous, animation.move), pose,
               std::max(animation.weight, 0.0f));
  }

  const float scale = std::max(height, 0.0f) / kReferenceHeight;
  const glm::mat4 root = glm::scale(glm::mat4(1.0f), glm::vec3(scale)) *
                         glm::translate(glm::mat4(1.0f), pose.rootOffset) *
                         Rotate(pose.rootRotation);
  std::array<glm::mat4, kFigurePartCount> joints;
  std::vector<FigurePart> parts;
  parts.reserve(kFigurePartCount);
  for (size_t i = 0; i < kBones.size(); ++i) {
    const Bone& bone = kBones[i];
    const glm::mat4& parent = bone.parent < 0 ? root : joints[static_cast<size_t>(bone.parent)];
    joints[i] = parent * glm::translate(glm::mat4(1.0f), bone.joint) * Rotate(pose.joints[i]);
    FigurePart part;
    part.id = bone.id;
    part.shape = bone.id == FigurePartId::Head && style == BodyStyle::Civilian ? MeshShape::Sphere
                                                                               : MeshShape::Box;
    part.local = glm::scale(glm::translate(joints[i], bone.centre), bone.size);
    part.shade = bone.shade;
    parts.push_back(part);
  }
  return parts;
}

}  // namespace engine
