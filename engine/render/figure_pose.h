#pragma once
// The low-poly figure of a runner: a small skeleton of boxes (and a head), posed from what its
// animator plays. The pose is a list of parts, each a primitive shape and the matrix that places
// the unit primitive in the figure's object space (feet at the origin, facing +Z).
//
// States understood: "Idle", "Run" (style from the float "Move": 1 upright, 2 hunched,
// 3 lurching), "Die" (falls on its back), "Eat" (crouches and bends over), "Jump" (crouches, then
// tucks with the arms up) and "Fall" (flails). Any other state poses as "Idle".

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

enum class BodyStyle {
  Civilian,
  Zombie,  // arms held forward, hunched, head tilted, a blockier head
};

enum class FigurePartId {
  Hips,
  Torso,
  Head,
  UpperArmLeft,
  ForearmLeft,
  UpperArmRight,
  ForearmRight,
  ThighLeft,
  ShinLeft,
  ThighRight,
  ShinRight,
};
constexpr size_t kFigurePartCount = 11;

std::string_view FigurePartName(FigurePartId part);

struct FigurePart {
  FigurePartId id = FigurePartId::Hips;
  MeshShape shape = MeshShape::Box;
  glm::mat4 local{1.0f};  // unit primitive -> figure object space
  float shade = 1.0f;     // brightness of the figure's material on this part
};

// One state of the animator and how far it has played.
struct FigureMotion {
  std::string_view state;
  float time = 0.0f;            // seconds in the state
  float normalizedTime = 0.0f;  // play-throughs; the fraction is the phase of a cycle
};

struct FigureAnimation {
  FigureMotion current{"Idle"};
  std::optional<FigureMotion> previous;  // during a cross-fade
  float weight = 1.0f;                   // of `current` against `previous`
  float move = 0.0f;                     // the running style
};

// The parts in FigurePartId order, for a figure standing `height` units tall.
std::vector<FigurePart> PoseFigure(BodyStyle style, float height, const FigureAnimation& animation);

}  // namespace engine
