#pragma once
// One DetourCrowd on one baked mesh: the agents walking on it, their path plans and their steps.
// Private to the nav module (and the benchmarks that compare against bare DetourCrowd).
//
// Path plans are ours rather than the crowd's request queue, which serves eight agents a frame
// and restarts an agent's search whenever its target moves: with hundreds of chasers re-setting
// their destination every frame, most would never get a path. Here a destination that moved a
// little drags the end of the agent's corridor along (cheap and local); a new or distant one is
// queued and planned in order of request, a fixed number a step, so nobody starves.

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/detour/recast_bake.h"
#include "engine/nav/nav_agent_params.h"

namespace engine::navimpl {

// Tuning shared with the benchmarks, so that bare DetourCrowd runs with the same settings.
struct CrowdTuning {
  static constexpr int kInitialCapacity = 256;   // doubles when full
  static constexpr int kMaxPath = 256;           // polygons in a corridor
  static constexpr int kPlanNodes = 4096;        // A* node pool for plans
  static constexpr int kPlansPerStep = 48;       // full plans served a step
  static constexpr float kCheapRetarget = 1.0f;  // [units] destination moves dragged along
  static constexpr float kCloseRange = 2.5f;     // [units] no steering avoidance this near the end
  static constexpr float kSeparationWeight = 1.5f;
  // Collision query range, in radii: how far an agent looks for others to steer around. Wider
  // costs more in a packed crowd (every neighbour in range is looked at) for little gain.
  static constexpr float kCollisionRangeRadii = 8.0f;
  static constexpr float kPathOptimizationRadii = 30.0f;
  static constexpr float kAttachExtents[3] = {1.5f, 2.0f, 1.5f};       // placing an agent
  static constexpr float kDestinationExtents[3] = {4.0f, 4.0f, 4.0f};  // placing a destination
  static constexpr float kFarDestinationExtents[3] = {25.0f, 25.0f, 25.0f};  // failing that
};

// Steering flags and avoidance preset of an agent, before the close-range rule.
dtCrowdAgentParams MakeAgentParams(const NavAgentParams& params);
// Sets the crowd's avoidance presets (the crowd's defaults cost more than its own "high").
void SetAvoidancePresets(dtCrowd& crowd);

class NavCrowd {
 public:
  // Null, with `error` set, when Detour cannot set the crowd up.
  static std::unique_ptr<NavCrowd> Create(std::shared_ptr<BakedNavMesh> mesh, std::string& error);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  const std::shared_ptr<BakedNavMesh>& Mesh() const { return mesh_; }

  // Nearest point of the mesh within the given half extents of `point`.
  std::optional<glm::vec3> SamplePosition(glm::vec3 point, const float halfExtents[3]) const;
  // Corner points of the shortest path, empty when either end is off the mesh.
  std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to) const;

  // ---- agents; a handle holds until RemoveAgent
  // -1 when there is no mesh near `position`.
  int AddAgent(glm::vec3 position, const NavAgentParams& params);
  void RemoveAgent(int handle);
  void SetParams(int handle, const NavAgentParams& params);
  // Moved from outside: slides a short way along the mesh, or is placed anew (false: off the mesh).
  bool MoveAgent(int handle, glm::vec3 position);
  void SetDestination(int handle, glm::vec3 destination);
  void ClearPath(int handle);
  int AgentCount() const { return agentCount_; }

  glm::vec3 Position(int handle) const;
  glm::vec3 Velocity(int handle) const;
  bool HasPath(int handle) const;
  bool PathPending(int handle) const;
  // False once the crowd lost the agent's place on the mesh.
  bool IsPlaced(int handle) const;
  float RemainingDistance(int handle) const;

  // Serves queued plans, then steps the crowd by `dt` scaled seconds (none when 0).
  void Update(float dt);

 private:
  struct Slot {
    bool used = false;
    int index = -1;  // in the dtCrowd
    NavAgentParams params;
    bool hasDestination = false;
    glm::vec3 destination{0.0f};
    bool queued = false;
    bool failed = false;       // the destination is off the mesh or has no path
    bool unreachable = false;  // the plan ends short of the destination
    bool truncated = false;    // the plan filled the corridor: plan again near its end
    glm::vec3 plannedDestination{0.0f};
    float sincePlan = 0.0f;
  };

  NavCrowd(std::shared_ptr<BakedNavMesh> mesh, dtCrowd* crowd, dtNavMeshQuery* query);
  dtCrowdAgent& Agent(const Slot& slot) const;
  bool Grow();
  void Enqueue(int handle);
  void ServePlans();
  void Plan(Slot& slot);
  void Fail(Slot& slot);
  bool DragTarget(Slot& slot, glm::vec3 destination);
  void ApplyCloseRange();
  bool NearestPoly(glm::vec3 point, const float halfExtents[3], dtPolyRef* ref,
                   float* nearest) const;

  std::shared_ptr<BakedNavMesh> mesh_;
  dtCrowd* crowd_;
  dtNavMeshQuery* query_;  // plans and queries; the crowd keeps its own
  dtQueryFilter filter_;
  int capacity_ = CrowdTuning::kInitialCapacity;
  std::vector<Slot> slots_;
  std::vector<int> freeSlots_;
  std::deque<int> queue_;
  std::vector<dtPolyRef> pathBuffer_;
  int agentCount_ = 0;
};

}  // namespace engine::navimpl
