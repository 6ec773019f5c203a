#pragma once
// Navigation for an engine: the baked meshes of the loaded scenes, the crowds that walk on them,
// and the NavAgents in those crowds, stepped in Phase::Navigation on scaled time.
//
// A scene's mesh is baked from the INavGeometry components of its active objects when asked
// (the content loader asks when a level scene loads) and lives as long as the scene. Baked data
// is kept per scene name and geometry, so loading the same level again does not bake again.

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"
#include "engine/scene/ref.h"

namespace engine {

class NavAgent;
class Scene;
class SceneObject;
namespace navimpl {
class BakedNavMesh;
class NavCrowd;
}  // namespace navimpl

struct NavBakeResult {
  bool ok = false;
  bool reused = false;  // an earlier bake of the same geometry, no new bake
  int polygonCount = 0;
};

class NavigationSystem : public System {
 public:
  explicit NavigationSystem(Engine& engine);
  ~NavigationSystem() override;

  void Step(Phase phase) override;

  // Bakes the mesh of a loaded scene (or takes it from the cache). Failures are logged.
  NavBakeResult BakeScene(Scene& scene);
  // Bakes explicit triangles as the mesh called `name`, replacing one of that name.
  NavBakeResult BakeGeometry(const std::string& name, const NavGeometryBuilder& geometry);
  void RemoveNavMesh(const std::string& name);

  const NavBakeSettings& BakeSettings() const { return settings_; }
  void SetBakeSettings(const NavBakeSettings& settings) { settings_ = settings; }

  // Nearest point of any mesh no farther than `maxDistance` from `point`.
  std::optional<glm::vec3> SamplePosition(glm::vec3 point, float maxDistance) const;
  // Corner points of the shortest walk; empty when there is none.
  std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to) const;

  size_t NavMeshCount() const { return meshes_.size(); }
  size_t BakeCount() const { return bakeCount_; }  // bakes that ran, cache hits excluded
  size_t AgentCount() const;

  // ---- used by NavAgent
  void Register(NavAgent& agent);
  void Unregister(NavAgent& agent);
  void SetDestination(NavAgent& agent);
  void ClearPath(NavAgent& agent);
  glm::vec3 Velocity(const NavAgent& agent) const;
  bool HasPath(const NavAgent& agent) const;
  bool PathPending(const NavAgent& agent) const;
  float RemainingDistance(const NavAgent& agent) const;

 private:
  struct Mesh {
    std::string name;
    uint64_t hash = 0;
    uint64_t id = 0;
    const Scene* scene = nullptr;  // the scene it belongs to, if any
    std::unique_ptr<navimpl::NavCrowd> crowd;
  };
  struct CacheEntry {
    uint64_t hash = 0;
    std::shared_ptr<navimpl::BakedNavMesh> mesh;
  };

  NavBakeResult Install(const std::string& name, const NavGeometryBuilder& geometry,
                        const Scene* scene);
  void Remove(std::vector<std::unique_ptr<Mesh>>::iterator mesh);
  void CollectGeometry(Scene& scene, NavGeometryBuilder& geometry);
  void WatchScene(Scene& scene);  // drops the scene's mesh when the scene unloads
  Mesh* FindMesh(uint64_t id) const;
  navimpl::NavCrowd* CrowdOf(const NavAgent& agent) const;
  bool Attach(NavAgent& agent);
  void Detach(NavAgent& agent);
  void FollowObject(NavAgent& agent);
  void MoveObject(NavAgent& agent, float dt);

  Engine& engine_;
  NavBakeSettings settings_;
  std::vector<std::unique_ptr<Mesh>> meshes_;
  std::map<std::string, CacheEntry> cache_;
  std::vector<NavAgent*> agents_;  // registered while enabled; null once gone, compacted each step
  std::vector<Ref<SceneObject>> sceneAnchors_;  // one object per watched scene
  uint64_t nextMeshId_ = 1;
  size_t bakeCount_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for destroy listeners
};

}  // namespace engine
