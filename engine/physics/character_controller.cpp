/*
 * Checks the capsule mover's parameters and hands its movement to the Bullet world. Radius and
 * height go through ShapeChanged so that a live shape is rebuilt, while skin width and slope limit
 * are only stored. Move keeps the returned contact flags, which Flags and IsGrounded read until
 * the next Move.
 */
#include "engine/physics/character_controller.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/loop/engine.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// NaN compares false against both bounds, so the range test alone would let it through. Throwing
// before the caller assigns leaves the old value in place.
float Checked(float value, float low, float high, const char* what) {
  if (!std::isfinite(value) || value < low || value > high) {
    throw std::invalid_argument(std::string("a character controller's ") + what + " must be in " +
                                std::to_string(low) + "-" + std::to_string(high));
  }
  return value;
}

constexpr float kHuge = 1e6f;

}  // namespace

void CharacterController::SetRadius(float radius) {
  radius_ = Checked(radius, 0.001f, kHuge, "radius");
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = Checked(height, 0.0f, kHuge, "height");
  ShapeChanged();
}

void CharacterController::SetSkinWidth(float skinWidth) {
  skinWidth_ = Checked(skinWidth, 0.0f, kHuge, "skin width");
}

void CharacterController::SetSlopeLimit(float degrees) {
  slopeLimit_ = Checked(degrees, 0.0f, 90.0f, "slope limit");
}

uint32_t CharacterController::Move(glm::vec3 delta) {
  // Clearing the flags stops IsGrounded from reporting ground from an earlier Move.
  if (!InWorld()) return flags_ = kCollidedNone;
  flags_ = GetEngine().GetSystem<PhysicsWorld>().Internal().MoveCharacter(*this, delta);
  return flags_;
}

}  // namespace engine
