/*
 * Keeps the baked meshes, each with a crowd, and moves the registered agents on them. A bake
 * collects geometry, and Install reuses or bakes a mesh, replaces the one of the same name and
 * attaches waiting agents. An agent refers to its crowd by mesh id and handle, and a negative
 * handle means it stands in none, so whatever removes a mesh must reset both. Each navigation step
 * first brings the crowds up to date with the objects, then updates the crowds, then writes the
 * results back to the objects.
 */
#include "engine/nav/navigation_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/nav/detour/nav_crowd.h"
#include "engine/nav/detour/recast_bake.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// An object moved less than this since we placed it has not been moved by anyone else.
constexpr float kMovedByHand = 1e-4f;
// Below this speed an agent keeps facing the way it faces.
constexpr float kTurnMinSpeed = 0.1f;

std::string Describe(glm::vec3 p) {
  std::ostringstream s;
  s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return s.str();
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxRadians) {
  // The dot product of two unit quaternions is the cosine of half the angle between them. A
  // quaternion and its negative are the same rotation, hence abs; min keeps rounding from pushing
  // acos out of its domain.
  const float cosHalf = std::min(1.0f, std::abs(glm::dot(from, to)));
  const float angle = 2.0f * std::acos(cosHalf);
  // The second test prevents dividing zero by zero when no turn is allowed and none is needed.
  // Otherwise a 90° gap with 12° allowed goes 12/90 of the way.
  if (angle <= maxRadians || angle <= 1e-6f) return to;
  return glm::slerp(from, to, maxRadians / angle);
}

}  // namespace

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) {}

NavigationSystem::~NavigationSystem() {
  *alive_ = false;
  // Agents still registered (an engine shutting down) forget their crowd.
  for (NavAgent* agent : agents_) {
    if (agent) {
      agent->handle_ = -1;
      agent->meshId_ = 0;
    }
  }
}

// ---- meshes -----------------------------------------------------------------

NavBakeResult NavigationSystem::BakeScene(Scene& scene) {
  NavGeometryBuilder geometry;
  CollectGeometry(scene, geometry);
  const NavBakeResult result = Install(scene.Name(), geometry, &scene);
  if (result.ok) WatchScene(scene);
  return result;
}

NavBakeResult NavigationSystem::BakeGeometry(const std::string& name,
                                             const NavGeometryBuilder& geometry) {
  return Install(name, geometry, nullptr);
}

void NavigationSystem::CollectGeometry(Scene& scene, NavGeometryBuilder& geometry) {
  for (const auto& root : scene.Roots()) {
    if (root->IsDestroyed()) continue;
    for (const Ref<INavGeometry>& source : root->FindComponentsInChildren<INavGeometry>()) {
      INavGeometry* contributor = source.TryGet();
      auto* component = dynamic_cast<Component*>(contributor);
      // A contributor that is not a Component has no enabled state and is asked regardless.
      if (!contributor || (component && !component->Enabled())) continue;
      // Caught for each contributor, so that one with bad data does not stop the bake of the rest.
      try {
        contributor->AppendNavGeometry(geometry);
      } catch (const std::exception& e) {
        const std::string who = component ? component->Owner().Name() : std::string("?");
        engine_.GetLog().Error("navigation geometry of " + who + " in scene " + scene.Name() +
                               " left out: " + e.what());
      }
    }
  }
}

NavBakeResult NavigationSystem::Install(const std::string& name, const NavGeometryBuilder& geometry,
                                        const Scene* scene) {
  const uint64_t hash = navimpl::HashWithSettings(geometry.Hash(), settings_);
  auto current =
      std::find_if(meshes_.begin(), meshes_.end(), [&](const auto& m) { return m->name == name; });
  // Same name and same hash: the mesh stays installed and its agents keep their handles and paths.
  if (current != meshes_.end() && (*current)->hash == hash) {
    (*current)->scene = scene;
    return {true, true, (*current)->crowd->Mesh()->PolygonCount()};
  }

  std::shared_ptr<navimpl::BakedNavMesh> baked;
  bool reused = false;
  // Entries outlive the removal of their mesh, so a scene loaded again unchanged skips the bake.
  // There is one entry a name, holding its latest successful bake.
  if (auto cached = cache_.find(name); cached != cache_.end() && cached->second.hash == hash) {
    baked = cached->second.mesh;
    reused = true;
  } else {
    ++bakeCount_;
    navimpl::BakeOutcome outcome = navimpl::BakeNavMesh(geometry, settings_);
    if (!outcome.mesh) {
      engine_.GetLog().Error("navigation mesh " + name + " could not be baked: " + outcome.error);
      // After a failure the old mesh goes too, since it no longer matches the geometry; its agents
      // are left without a crowd.
      RemoveNavMesh(name);
      return {};
    }
    baked = outcome.mesh;
    cache_[name] = CacheEntry{hash, baked};
  }

  std::string error;
  std::unique_ptr<navimpl::NavCrowd> crowd = navimpl::NavCrowd::Create(baked, error);
  if (!crowd) {
    engine_.GetLog().Error("navigation mesh " + name + " cannot take agents: " + error);
    RemoveNavMesh(name);
    return {};
  }
  // Comes before the loop below, because it sets the handles of the old mesh's agents to -1, which
  // is what the loop looks for.
  RemoveNavMesh(name);
  auto mesh = std::make_unique<Mesh>();
  mesh->name = name;
  mesh->hash = hash;
  // A replacement gets a new id even under the same name, so an id held for the old mesh does not
  // match it.
  mesh->id = nextMeshId_++;
  mesh->scene = scene;
  mesh->crowd = std::move(crowd);
  meshes_.push_back(std::move(mesh));
  // Agents that were on the old mesh, or on none, stand on the new one from now.
  for (NavAgent* agent : agents_) {
    if (agent && agent->handle_ < 0) Attach(*agent);
  }
  return {true, reused, baked->PolygonCount()};
}

void NavigationSystem::RemoveNavMesh(const std::string& name) {
  auto it =
      std::find_if(meshes_.begin(), meshes_.end(), [&](const auto& m) { return m->name == name; });
  if (it != meshes_.end()) Remove(it);
}

void NavigationSystem::Remove(std::vector<std::unique_ptr<Mesh>>::iterator mesh) {
  const uint64_t id = (*mesh)->id;
  for (NavAgent* agent : agents_) {
    if (agent && agent->meshId_ == id) {
      // The crowd is destroyed with its mesh, so the agents need no removal from it, only their
      // references cleared. Their destinations stay, and Attach passes them to the next crowd.
      agent->handle_ = -1;
      agent->meshId_ = 0;
    }
  }
  meshes_.erase(mesh);
}

void NavigationSystem::WatchScene(Scene& scene) {
  // One anchor a scene is enough: a second bake of the same scene finds the first anchor and
  // returns.
  for (const Ref<SceneObject>& anchor : sceneAnchors_) {
    if (SceneObject* object = anchor.TryGet(); object && &object->GetScene() == &scene) return;
  }
  std::erase_if(sceneAnchors_, [](const Ref<SceneObject>& anchor) { return !anchor; });
  // The scene destroys its roots when it unloads; this one takes the scene's mesh with it.
  SceneObject& anchor = scene.CreateRoot("NavMesh");
  // Held weakly, so the listener does not keep the flag alive; once it cannot be locked, the
  // listener returns before it touches the system.
  std::weak_ptr<bool> alive = alive_;
  const Scene* watched = &scene;
  anchor.AddDestroyListener([this, alive, watched] {
    if (!alive.lock()) return;
    // Looked up when the scene goes, not captured, because a later bake may have replaced the
    // mesh. The scene pointer is only compared, never dereferenced.
    auto it = std::find_if(meshes_.begin(), meshes_.end(),
                           [&](const auto& m) { return m->scene == watched; });
    if (it != meshes_.end()) Remove(it);
  });
  sceneAnchors_.emplace_back(&anchor);
}

NavigationSystem::Mesh* NavigationSystem::FindMesh(uint64_t id) const {
  for (const auto& mesh : meshes_) {
    if (mesh->id == id) return mesh.get();
  }
  return nullptr;
}

std::optional<glm::vec3> NavigationSystem::SamplePosition(glm::vec3 point,
                                                          float maxDistance) const {
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  std::optional<glm::vec3> best;
  for (const auto& mesh : meshes_) {
    const auto found = mesh->crowd->SamplePosition(point, extents);
    // The extents span a box, but the limit is the straight distance: with maxDistance 1, a hit
    // offset by (0.8, 0.8, 0) is 1.13 away and is refused.
    if (!found || glm::distance(*found, point) > maxDistance) continue;
    if (!best || glm::distance(*found, point) < glm::distance(*best, point)) best = found;
  }
  return best;
}

std::vector<glm::vec3> NavigationSystem::FindPath(glm::vec3 from, glm::vec3 to) const {
  const navimpl::NavCrowd* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  // The start alone decides which mesh is used, and the path stays on it. With no mesh near the
  // start the result is empty.
  for (const auto& mesh : meshes_) {
    const auto found = mesh->crowd->SamplePosition(from, navimpl::CrowdTuning::kDestinationExtents);
    if (found && glm::distance(*found, from) < nearestDistance) {
      nearestDistance = glm::distance(*found, from);
      nearest = mesh->crowd.get();
    }
  }
  return nearest ? nearest->FindPath(from, to) : std::vector<glm::vec3>{};
}

size_t NavigationSystem::AgentCount() const {
  size_t count = 0;
  for (const auto& mesh : meshes_) count += static_cast<size_t>(mesh->crowd->AgentCount());
  return count;
}

// ---- agents -----------------------------------------------------------------

navimpl::NavCrowd* NavigationSystem::CrowdOf(const NavAgent& agent) const {
  // Null for an agent that stands in no crowd; the queries below turn that into their defaults.
  if (agent.handle_ < 0) return nullptr;
  Mesh* mesh = FindMesh(agent.meshId_);
  return mesh ? mesh->crowd.get() : nullptr;
}

void NavigationSystem::Register(NavAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
  // Enabling the agent again allows one new error line if it still finds no mesh.
  agent.reportedOffMesh_ = false;
  Attach(agent);
}

void NavigationSystem::Unregister(NavAgent& agent) {
  Detach(agent);
  // The slot is blanked, not erased, so positions in the list do not shift under a loop that is
  // running. Step removes the blanks; other loops over the list have to skip them.
  std::replace(agents_.begin(), agents_.end(), &agent, static_cast<NavAgent*>(nullptr));
}

// Puts the agent into the crowd of the mesh nearest to its object, and its object on that mesh.
bool NavigationSystem::Attach(NavAgent& agent) {
  Transform& transform = agent.GetTransform();
  const glm::vec3 position = transform.Position();
  Mesh* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& mesh : meshes_) {
    const auto found = mesh->crowd->SamplePosition(position, navimpl::CrowdTuning::kAttachExtents);
    if (found && glm::distance(*found, position) < bestDistance) {
      bestDistance = glm::distance(*found, position);
      best = mesh.get();
    }
  }
  const int handle = best ? best->crowd->AddAgent(position, agent.Params()) : -1;
  if (handle < 0) {
    // With no mesh at all the level's scene is still loading: the agent waits for it quietly.
    if (!agent.reportedOffMesh_ && !meshes_.empty()) {
      agent.reportedOffMesh_ = true;
      engine_.GetLog().Error(
          "NavAgent of " + agent.Owner().Name() +
          (best ? " could not join the crowd at " : " has no navigation mesh at ") +
          Describe(position));
    }
    return false;
  }
  agent.meshId_ = best->id;
  agent.handle_ = handle;
  transform.SetPosition(best->crowd->Position(handle));
  // Read back from the transform because FollowObject compares with what Position() returns, which
  // can differ by rounding from the value set.
  agent.written_ = transform.Position();
  // Delivers a destination that was set while the agent had no crowd, or that it had in its
  // previous one.
  if (agent.hasDestination_) best->crowd->SetDestination(handle, agent.destination_);
  return true;
}

void NavigationSystem::Detach(NavAgent& agent) {
  // Needs the handle and mesh id, so it must run before they are cleared.
  if (navimpl::NavCrowd* crowd = CrowdOf(agent)) crowd->RemoveAgent(agent.handle_);
  agent.handle_ = -1;
  agent.meshId_ = 0;
}

void NavigationSystem::SetDestination(NavAgent& agent) {
  if (navimpl::NavCrowd* crowd = CrowdOf(agent))
    crowd->SetDestination(agent.handle_, agent.destination_);
}

void NavigationSystem::ClearPath(NavAgent& agent) {
  if (navimpl::NavCrowd* crowd = CrowdOf(agent)) crowd->ClearPath(agent.handle_);
}

glm::vec3 NavigationSystem::Velocity(const NavAgent& agent) const {
  const navimpl::NavCrowd* crowd = CrowdOf(agent);
  return crowd ? crowd->Velocity(agent.handle_) : glm::vec3(0.0f);
}

bool NavigationSystem::HasPath(const NavAgent& agent) const {
  const navimpl::NavCrowd* crowd = CrowdOf(agent);
  return crowd && crowd->HasPath(agent.handle_);
}

bool NavigationSystem::PathPending(const NavAgent& agent) const {
  const navimpl::NavCrowd* crowd = CrowdOf(agent);
  // An agent still waiting for a mesh counts as pending if it has a destination, so callers do not
  // take it for one that has arrived.
  return crowd ? crowd->PathPending(agent.handle_) : agent.hasDestination_;
}

float NavigationSystem::RemainingDistance(const NavAgent& agent) const {
  const navimpl::NavCrowd* crowd = CrowdOf(agent);
  return crowd ? crowd->RemainingDistance(agent.handle_) : 0.0f;
}

// An object placed somewhere else since the last step takes its agent along.
void NavigationSystem::FollowObject(NavAgent& agent) {
  const glm::vec3 position = agent.GetTransform().Position();
  if (glm::distance(position, agent.written_) <= kMovedByHand) return;
  navimpl::NavCrowd* crowd = CrowdOf(agent);
  // The crowd accepted the new place. Recording it keeps the same move from being handled again.
  if (crowd && crowd->MoveAgent(agent.handle_, position)) {
    agent.written_ = position;
    return;
  }
  Detach(agent);
  agent.reportedOffMesh_ = false;
  Attach(agent);  // another mesh, or an error line
}

// The crowd's verdict back onto the object: its place, and a turn towards where it is going.
void NavigationSystem::MoveObject(NavAgent& agent, float dt) {
  // Used without a null check: the caller must make sure that the agent stands in a crowd.
  const navimpl::NavCrowd* crowd = CrowdOf(agent);
  Transform& transform = agent.GetTransform();
  transform.SetPosition(crowd->Position(agent.handle_));
  agent.written_ = transform.Position();
  if (dt <= 0.0f) return;
  const glm::vec3 velocity = crowd->Velocity(agent.handle_);
  // Height is dropped so that the object stays upright on slopes. The speed test below also keeps
  // normalize away from a zero vector.
  const glm::vec3 heading(velocity.x, 0.0f, velocity.z);
  if (glm::length(heading) < kTurnMinSpeed) return;
  const glm::quat facing = LookRotation(glm::normalize(heading));
  // At 720 degrees/s and a step of 1/60 s the object turns by at most 12°. A negative angularSpeed
  // counts as zero.
  transform.SetRotation(RotateTowards(transform.Rotation(), facing,
                                      glm::radians(std::max(0.0f, agent.angularSpeed)) * dt));
}

void NavigationSystem::Step(Phase phase) {
  if (phase != Phase::Navigation) return;
  // Has to come before the loops below, which dereference entries without a null check.
  std::erase(agents_, nullptr);
  const float dt = engine_.GetTime().deltaTime;
  // Index loop: attaching never registers agents, but stay safe against it.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavAgent& agent = *agents_[i];
    if (agent.handle_ < 0) {
      // Attach already passes on the current parameters and position, so nothing else is due for
      // this agent before the update.
      Attach(agent);
      continue;
    }
    FollowObject(agent);
    // Sent every step so that changed fields take effect. The crowd is looked up again because
    // FollowObject may have moved the agent to another one or left it with none.
    if (navimpl::NavCrowd* crowd = CrowdOf(agent)) crowd->SetParams(agent.handle_, agent.Params());
  }
  // Runs once all agents are in sync, so that they steer by each other's current places and
  // settings.
  for (const auto& mesh : meshes_) mesh->crowd->Update(dt);
  for (NavAgent* agent : agents_) {
    if (agent->handle_ < 0) continue;
    if (!CrowdOf(*agent)->IsPlaced(agent->handle_)) {  // pushed off the mesh: place it anew
      Detach(*agent);
      agent->reportedOffMesh_ = false;
      if (!Attach(*agent)) continue;
    }
    MoveObject(*agent, dt);
  }
}

}  // namespace engine
