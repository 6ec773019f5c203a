#pragma once
// A scene object that walks on the navigation mesh. While the component is enabled (and its
// object active) it stands in the crowd of the mesh under it: it heads for its destination,
// steers around other agents, and moves and turns its object. Disabled, it leaves the crowd,
// forgets its destination and does not move; enabled again, it starts from where its object is.
// An object moved by hand takes its agent along.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/nav/nav_agent_params.h"
#include "engine/scene/component.h"

namespace engine {

class NavAgent : public Component {
 public:
  float speed = 3.5f;           // [units/s] top speed; read every step
  float acceleration = 8.0f;    // [units/s²]
  float angularSpeed = 720.0f;  // [degrees/s] turning to face the direction of motion
  float radius = 0.3f;          // [units] kept from other agents
  float height = 1.8f;          // [units]
  NavAvoidance avoidance = NavAvoidance::Low;

  // Heads for the point of the mesh nearest to `point`. Ignored (false) while disabled.
  bool SetDestination(glm::vec3 point);
  // Drops the destination and stops where it stands.
  void ClearPath();

  // The destination as asked for; meaningful while HasDestination().
  glm::vec3 Destination() const { return destination_; }
  // A destination is set (until ClearPath, or the agent is disabled).
  bool HasDestination() const { return hasDestination_; }
  // [units/s] zero while not on a mesh.
  glm::vec3 Velocity() const;
  // A destination is set and reachable, fully or as near as the mesh allows (also on arrival).
  bool HasPath() const;
  // The path to the destination is still being planned.
  bool PathPending() const;
  // [units] along the path; the straight distance while pending; 0 without a path.
  float RemainingDistance() const;
  // Standing in a crowd (enabled, and a mesh was found under it).
  bool IsOnNavMesh() const { return handle_ >= 0; }

  NavAgentParams Params() const { return {radius, height, speed, acceleration, avoidance}; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class NavigationSystem;
  bool hasDestination_ = false;
  glm::vec3 destination_{0.0f};
  // Kept by NavigationSystem: which mesh's crowd, which agent in it, where we last put the object.
  uint64_t meshId_ = 0;
  int handle_ = -1;
  glm::vec3 written_{0.0f};
  bool reportedOffMesh_ = false;
};

}  // namespace engine
