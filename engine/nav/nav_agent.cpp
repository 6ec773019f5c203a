/*
 * Passes an agent's requests and queries to the NavigationSystem, which holds its place in a
 * crowd; only the destination is stored here. Where the system cannot be found, queries give zero
 * or false.
 */
#include "engine/nav/nav_agent.h"

#include "engine/loop/engine.h"
#include "engine/nav/navigation_system.h"

namespace engine {

void NavAgent::OnEnabled() { GetEngine().GetSystem<NavigationSystem>().Register(*this); }

void NavAgent::OnDisabled() {
  // Attach hands a stored destination to the crowd, so without this reset an agent enabled again
  // would set off for its old goal.
  hasDestination_ = false;
  if (auto* system = GetEngine().FindSystem<NavigationSystem>()) system->Unregister(*this);
}

bool NavAgent::SetDestination(glm::vec3 point) {
  if (!IsActiveAndEnabled()) return false;
  // Stored before the call because the system reads it from the agent; off the mesh it waits here
  // until Attach succeeds.
  hasDestination_ = true;
  destination_ = point;
  if (auto* system = GetEngine().FindSystem<NavigationSystem>()) system->SetDestination(*this);
  return true;
}

void NavAgent::ClearPath() {
  hasDestination_ = false;
  if (auto* system = GetEngine().FindSystem<NavigationSystem>()) system->ClearPath(*this);
}

glm::vec3 NavAgent::Velocity() const {
  auto* system = GetEngine().FindSystem<NavigationSystem>();
  return system ? system->Velocity(*this) : glm::vec3(0.0f);
}

bool NavAgent::HasPath() const {
  auto* system = GetEngine().FindSystem<NavigationSystem>();
  return system ? system->HasPath(*this) : false;
}

bool NavAgent::PathPending() const {
  auto* system = GetEngine().FindSystem<NavigationSystem>();
  return system ? system->PathPending(*this) : false;
}

float NavAgent::RemainingDistance() const {
  auto* system = GetEngine().FindSystem<NavigationSystem>();
  return system ? system->RemainingDistance(*this) : 0.0f;
}

}  // namespace engine
