#pragma once
// A capsule mover: an upright capsule that moves only when told to, stopping at static and
// kinematic colliders and sliding along them. Nothing pulls it down; callers move it down
// themselves. Dynamic bodies and triggers do not block it. It is a collider too, so rays,
// overlaps, triggers and other bodies see it.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

// Which sides of the capsule touched something during the last Move.
enum CollisionFlags : uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

class CharacterController : public Collider {
 public:
  // A mover is never level geometry.
  void AppendShape(NavGeometryBuilder&, const glm::mat4&, NavArea) const override {}
  float Radius() const { return radius_; }
  float Height() const { return height_; }  // including both rounded ends
  // The gap kept between the capsule and what it stands on or walks along.
  float SkinWidth() const { return skinWidth_; }
  // Surfaces up to this steep (degrees from level) count as ground.
  float SlopeLimit() const { return slopeLimit_; }
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetSkinWidth(float skinWidth);
  void SetSlopeLimit(float degrees);

  // Moves the object by `delta` (world units) as far as it can, sliding along what it meets.
  // Does nothing while the controller is switched off.
  uint32_t Move(glm::vec3 delta);
  uint32_t Flags() const { return flags_; }
  // Whether the last Move ended touching ground below.
  bool IsGrounded() const { return (flags_ & kCollidedBelow) != 0; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float skinWidth_ = 0.08f;
  float slopeLimit_ = 45.0f;
  uint32_t flags_ = kCollidedNone;
};

}  // namespace engine
