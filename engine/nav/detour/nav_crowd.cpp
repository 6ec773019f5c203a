/*
 * Keeps agents walking on a baked mesh by writing path plans straight into Detour's corridors and
 * leaving steering and collisions to dtCrowd. Callers hold handles into slots_; a used slot names
 * its agent by crowd index, which can change when the crowd grows or the agent is placed anew. A
 * new destination either drags the end of the present corridor or puts the handle in queue_.
 * Update serves plans, sets the close-range flags and steps the crowd, in that order. The failed,
 * unreachable and truncated flags record how the last plan ended and decide when another is worth
 * making.
 */
#include "engine/nav/detour/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine::navimpl {

namespace {

// Largest agent radius the crowd's proximity grid is sized for; larger agents still work.
constexpr float kMaxAgentRadius = 0.5f;
// A hand-made move shorter than this slides along the mesh and keeps the agent's path.
constexpr float kSlideLimit = 0.5f;
// How close counts as "there" when comparing points on the mesh.
constexpr float kOnPointTolerance = 0.05f;
// A corridor this short after a plan that filled it gets planned again.
constexpr int kReplanBelowPolygons = 16;
// Least time between a plan and the next one for a truncated corridor. Update adds to the slot's
// count and Plan zeroes it.
constexpr float kReplanInterval = 0.5f;  // [scaled s]
// Corners looked at when measuring the distance left.
constexpr int kMeasureCorners = 32;

// Height is left out because a point on the mesh takes the mesh's height, not the caller's.
float Distance2D(const float* a, glm::vec3 b) { return std::hypot(a[0] - b.x, a[2] - b.z); }
glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

// MakeAgentParams and ApplyCloseRange both start from these flags, so a change here reaches new
// agents and the per-step rule alike.
unsigned char SteeringFlags(NavAvoidance avoidance) {
  unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_SEPARATION;
  if (avoidance != NavAvoidance::None) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  return flags;
}

}  // namespace

dtCrowdAgentParams MakeAgentParams(const NavAgentParams& params) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.0f, params.radius);
  p.height = std::max(0.01f, params.height);
  p.maxAcceleration = std::max(0.0f, params.acceleration);
  p.maxSpeed = std::max(0.0f, params.speed);
  // A zero radius would leave an agent with empty query ranges, so 0.05 is the least used: 0.4 and
  // 1.5 units. A radius of 0.5 gives 4 and 15.
  const float reach = std::max(p.radius, 0.05f);
  p.collisionQueryRange = reach * CrowdTuning::kCollisionRangeRadii;
  p.pathOptimizationRange = reach * CrowdTuning::kPathOptimizationRadii;
  p.separationWeight = CrowdTuning::kSeparationWeight;
  p.updateFlags = SteeringFlags(params.avoidance);
  // The enum's value less one is the preset index, so value 1 picks the first entry of
  // SetAvoidancePresets. For None the 0 has no effect, as the avoidance flag is off.
  p.obstacleAvoidanceType =
      params.avoidance == NavAvoidance::None ? 0 : static_cast<unsigned char>(params.avoidance) - 1;
  p.queryFilterType = 0;
  p.userData = nullptr;
  return p;
}

// Presets live in the dtCrowd, not with the agents, so a new crowd needs this call before it
// steps; Create and Grow both make it.
void SetAvoidancePresets(dtCrowd& crowd) {
  // Low, Medium, Good, High: more directions, rings and refinement steps sampled each time.
  const unsigned char divs[] = {5, 5, 7, 7};
  const unsigned char rings[] = {2, 2, 2, 3};
  const unsigned char depth[] = {1, 2, 2, 3};
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = divs[i];
    p.adaptiveRings = rings[i];
    p.adaptiveDepth = depth[i];
    crowd.setObstacleAvoidanceParams(i, &p);
  }
}

std::unique_ptr<NavCrowd> NavCrowd::Create(std::shared_ptr<BakedNavMesh> mesh, std::string& error) {
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  // Detour's free functions accept null, so a failed allocation and a failed init share one
  // clean-up, here and for the crowd below.
  if (!query || dtStatusFailed(query->init(mesh->Mesh(), CrowdTuning::kPlanNodes))) {
    dtFreeNavMeshQuery(query);
    error = "could not set up a navigation query";
    return nullptr;
  }
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(CrowdTuning::kInitialCapacity, kMaxAgentRadius, mesh->Mesh())) {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    error = "could not set up the crowd";
    return nullptr;
  }
  SetAvoidancePresets(*crowd);
  // From here the NavCrowd owns the crowd and the query, and its share of the mesh keeps alive
  // what both of them point into.
  return std::unique_ptr<NavCrowd>(new NavCrowd(std::move(mesh), crowd, query));
}

NavCrowd::NavCrowd(std::shared_ptr<BakedNavMesh> mesh, dtCrowd* crowd, dtNavMeshQuery* query)
    : mesh_(std::move(mesh)), crowd_(crowd), query_(query), pathBuffer_(CrowdTuning::kMaxPath) {}

// The body runs before the members are destroyed, so the crowd and the query go while the mesh
// they refer to still exists.
NavCrowd::~NavCrowd() {
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
}

// The slot must be in use: an unused one has index -1, which names no agent. The reference does
// not outlive Grow, which frees the crowd it points into.
dtCrowdAgent& NavCrowd::Agent(const Slot& slot) const {
  return *crowd_->getEditableAgent(slot.index);
}

// Detour reports success even when the box holds no polygon, so the reference is tested as well.
// On false, `nearest` must not be read.
bool NavCrowd::NearestPoly(glm::vec3 point, const float halfExtents[3], dtPolyRef* ref,
                           float* nearest) const {
  *ref = 0;
  const dtStatus status = query_->findNearestPoly(&point.x, halfExtents, &filter_, ref, nearest);
  return dtStatusSucceed(status) && *ref != 0;
}

std::optional<glm::vec3> NavCrowd::SamplePosition(glm::vec3 point,
                                                  const float halfExtents[3]) const {
  dtPolyRef ref = 0;
  float nearest[3];
  if (!NearestPoly(point, halfExtents, &ref, nearest)) return std::nullopt;
  return ToVec(nearest);
}

std::vector<glm::vec3> NavCrowd::FindPath(glm::vec3 from, glm::vec3 to) const {
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (!NearestPoly(from, CrowdTuning::kDestinationExtents, &startRef, start) ||
      !NearestPoly(to, CrowdTuning::kDestinationExtents, &endRef, end)) {
    return {};
  }
  // When the goal cannot be reached, Detour gives the way to the polygon closest to it. The result
  // is then not empty, but its last point is not the goal, so a caller who cares must compare
  // them.
  std::vector<dtPolyRef> path(CrowdTuning::kMaxPath);
  int count = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter_, path.data(), &count,
                                      CrowdTuning::kMaxPath)) ||
      count == 0) {
    return {};
  }
  std::vector<float> corners(CrowdTuning::kMaxPath * 3);
  int cornerCount = 0;
  if (dtStatusFailed(query_->findStraightPath(start, end, path.data(), count, corners.data(),
                                              nullptr, nullptr, &cornerCount,
                                              CrowdTuning::kMaxPath))) {
    return {};
  }
  std::vector<glm::vec3> points;
  for (int i = 0; i < cornerCount; ++i) points.push_back(ToVec(&corners[i * 3]));
  return points;
}

// ---- agents -------------------------------------------------------------------

int NavCrowd::AddAgent(glm::vec3 position, const NavAgentParams& params) {
  dtPolyRef ref = 0;
  float nearest[3];
  if (!NearestPoly(position, CrowdTuning::kAttachExtents, &ref, nearest)) return -1;
  const dtCrowdAgentParams p = MakeAgentParams(params);
  int index = crowd_->addAgent(nearest, &p);
  // A full crowd refuses the agent. Growing renumbers the others, but their handles stay as they
  // are; on failure no slot has been touched yet.
  if (index < 0 && Grow()) index = crowd_->addAgent(nearest, &p);
  if (index < 0) return -1;

  int handle;
  if (!freeSlots_.empty()) {
    handle = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    handle = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  // Taken only after emplace_back, which may move the slots. The reset clears whatever the
  // handle's last owner left behind.
  Slot& slot = slots_[handle];
  slot = Slot{};
  slot.used = true;
  slot.index = index;
  slot.params = params;
  ++agentCount_;
  return handle;
}

// A fresh crowd of twice the size; every agent keeps its place, speed and corridor.
bool NavCrowd::Grow() {
  // Builds the larger crowd completely before dropping the old one, so a failed init leaves
  // everything as it was. Capacity goes from 256 to 512, then 1024.
  const int capacity = capacity_ * 2;
  dtCrowd* fresh = dtAllocCrowd();
  if (!fresh || !fresh->init(capacity, kMaxAgentRadius, mesh_->Mesh())) {
    dtFreeCrowd(fresh);
    return false;
  }
  SetAvoidancePresets(*fresh);
  std::vector<int> replan;
  for (size_t h = 0; h < slots_.size(); ++h) {
    Slot& slot = slots_[h];
    if (!slot.used) continue;
    // Still read from the old crowd: the slot's index is replaced at the end of its own turn, and
    // crowd_ after the loop.
    const dtCrowdAgent& old = Agent(slot);
    const int index = fresh->addAgent(old.npos, &old.params);
    dtCrowdAgent& moved = *fresh->getEditableAgent(index);
    // A corridor must begin at the polygon the agent stands on. If the new crowd put the agent on
    // another one, the old corridor does not fit and the agent is planned again, as is one with a
    // destination but no plan yet.
    if (old.targetState == DT_CROWDAGENT_TARGET_VALID &&
        moved.corridor.getFirstPoly() == old.corridor.getFirstPoly()) {
      moved.corridor.setCorridor(old.corridor.getTarget(), old.corridor.getPath(),
                                 old.corridor.getPathCount());
      moved.targetState = DT_CROWDAGENT_TARGET_VALID;
      moved.targetRef = old.targetRef;
      dtVcopy(moved.targetPos, old.targetPos);
      moved.partial = old.partial;
    } else if (slot.hasDestination && !slot.failed) {
      replan.push_back(static_cast<int>(h));
    }
    dtVcopy(moved.vel, old.vel);
    dtVcopy(moved.dvel, old.dvel);
    dtVcopy(moved.nvel, old.nvel);
    moved.desiredSpeed = old.desiredSpeed;
    slot.index = index;
  }
  dtFreeCrowd(crowd_);
  crowd_ = fresh;
  capacity_ = capacity;
  // Enqueue ignores handles already waiting, so an agent that was queued before the growth keeps
  // its place.
  for (int h : replan) Enqueue(h);
  return true;
}

// The waiting entry is taken out here, not merely skipped, because the handle may be given out
// again and its next owner would inherit an earlier turn. A handle whose slot is free is ignored.
void NavCrowd::RemoveAgent(int handle) {
  Slot& slot = slots_[handle];
  if (!slot.used) return;
  crowd_->removeAgent(slot.index);
  std::erase(queue_, handle);
  slot = Slot{};
  freeSlots_.push_back(handle);
  --agentCount_;
}

void NavCrowd::SetParams(int handle, const NavAgentParams& params) {
  Slot& slot = slots_[handle];
  if (slot.params == params) return;
  slot.params = params;
  // This restores the full steering flags even for an agent close to its target; ApplyCloseRange
  // takes them off again in the next Update.
  const dtCrowdAgentParams p = MakeAgentParams(params);
  crowd_->updateAgentParameters(slot.index, &p);
}

// The slide keeps the corridor, and with it the plan, but counts only if it ends within
// kOnPointTolerance of the point. A wall between stops it short, and the agent is then placed
// anew.
bool NavCrowd::MoveAgent(int handle, glm::vec3 position) {
  Slot& slot = slots_[handle];
  dtCrowdAgent& agent = Agent(slot);
  if (agent.state == DT_CROWDAGENT_STATE_WALKING &&
      glm::distance(ToVec(agent.npos), position) <= kSlideLimit &&
      agent.corridor.movePosition(&position.x, query_, &filter_) &&
      Distance2D(agent.corridor.getPos(), position) <= kOnPointTolerance) {
    dtVcopy(agent.npos, agent.corridor.getPos());
    return true;
  }
  dtPolyRef ref = 0;
  float nearest[3];
  if (!NearestPoly(position, CrowdTuning::kAttachExtents, &ref, nearest)) return false;
  // Placing anew discards the corridor, so the outcome of the last plan no longer applies and an
  // agent with a destination needs a new one from its new place.
  crowd_->removeAgent(slot.index);
  const dtCrowdAgentParams p = MakeAgentParams(slot.params);
  slot.index = crowd_->addAgent(nearest, &p);  // takes the slot it just left, at the latest
  if (slot.hasDestination) {
    slot.failed = slot.unreachable = slot.truncated = false;
    Enqueue(handle);
  }
  return true;
}

// ---- destinations ---------------------------------------------------------------

void NavCrowd::SetDestination(int handle, glm::vec3 destination) {
  Slot& slot = slots_[handle];
  const bool unchanged = slot.hasDestination && slot.destination == destination;
  slot.hasDestination = true;
  slot.destination = destination;
  // A waiting plan reads slot.destination only when served, so storing the new point is enough.
  // Setting the same destination again does not retry a failed plan.
  if (unchanged || slot.queued) return;
  // After a plan that could not get all the way, a destination that barely moved has nothing
  // new to offer; the truncated ones are planned again as they near the end of their corridor.
  if (slot.failed || slot.unreachable || slot.truncated) {
    // Measured from the destination last planned for, not the last one set, so small moves add up:
    // three steps of 0.4 in one direction make 1.2 and bring a new plan.
    if (glm::distance(destination, slot.plannedDestination) >= CrowdTuning::kCheapRetarget) {
      Enqueue(handle);
    }
    return;
  }
  const dtCrowdAgent& agent = Agent(slot);
  // Measured from the corridor's present end, which follows each drag, so a target moving 0.2 a
  // frame can be followed without a plan. When the drag falls short, the agent walks on along the
  // dragged corridor until its plan is served.
  if (agent.targetState == DT_CROWDAGENT_TARGET_VALID &&
      glm::distance(ToVec(agent.targetPos), destination) <= CrowdTuning::kCheapRetarget &&
      DragTarget(slot, destination)) {
    return;
  }
  Enqueue(handle);
}

// Moves the end of the corridor along the mesh to the new destination; false if it does not get
// there (a wall between), which needs a real plan.
bool NavCrowd::DragTarget(Slot& slot, glm::vec3 destination) {
  dtCrowdAgent& agent = Agent(slot);
  if (!agent.corridor.moveTargetPosition(&destination.x, query_, &filter_)) return false;
  // The crowd re-plans when its record of the target and the corridor's end disagree.
  const float* target = agent.corridor.getTarget();
  agent.targetRef = agent.corridor.getLastPoly();
  dtVcopy(agent.targetPos, target);
  if (Distance2D(target, destination) <= kOnPointTolerance) return true;
  // Short of the point: good enough if the point lies off the mesh and this is its nearest place.
  dtPolyRef ref = 0;
  float nearest[3];
  return NearestPoly(destination, CrowdTuning::kDestinationExtents, &ref, nearest) &&
         Distance2D(target, ToVec(nearest)) <= kOnPointTolerance;
}

// If a destination is set again before the old entry's turn, that entry serves it and the later
// duplicate is skipped, as ServePlans clears `queued` first.
void NavCrowd::ClearPath(int handle) {
  Slot& slot = slots_[handle];
  slot.hasDestination = false;
  slot.queued = false;  // a waiting entry is skipped when its turn comes
  slot.failed = slot.unreachable = slot.truncated = false;
  crowd_->resetMoveTarget(slot.index);
  // The crowd would let the agent slide to a halt; it stops where it stands.
  dtCrowdAgent& agent = Agent(slot);
  dtVset(agent.vel, 0, 0, 0);
  dtVset(agent.nvel, 0, 0, 0);
  dtVset(agent.dvel, 0, 0, 0);
  agent.desiredSpeed = 0.0f;
}

void NavCrowd::Enqueue(int handle) {
  Slot& slot = slots_[handle];
  if (slot.queued) return;
  slot.queued = true;
  queue_.push_back(handle);
}

void NavCrowd::ServePlans() {
  int served = 0;
  // Only real plans count towards the limit, not skipped entries. With 100 agents waiting, three
  // steps serve 48, 48 and 4.
  while (served < CrowdTuning::kPlansPerStep && !queue_.empty()) {
    const int handle = queue_.front();
    queue_.pop_front();
    Slot& slot = slots_[handle];
    if (!slot.used || !slot.queued) continue;
    slot.queued = false;
    if (!slot.hasDestination) continue;
    Plan(slot);
    ++served;
  }
}

// The destination stays set while HasPath turns false. Recording the point that failed keeps
// SetDestination from queueing the same hopeless search every frame.
void NavCrowd::Fail(Slot& slot) {
  crowd_->resetMoveTarget(slot.index);
  slot.failed = true;
  slot.unreachable = slot.truncated = false;
  slot.plannedDestination = slot.destination;
}

// A full plan from where the agent stands: a straight walk if nothing is in the way, else A*.
void NavCrowd::Plan(Slot& slot) {
  dtCrowdAgent& agent = Agent(slot);
  dtPolyRef endRef = 0;
  float end[3];
  const dtPolyRef startRef = agent.corridor.getFirstPoly();
  // A zero first polygon means that the crowd has lost the agent's place. The small box is tried
  // first; the wide one takes in destinations up to 25 units off the mesh along each axis.
  if (!startRef ||
      (!NearestPoly(slot.destination, CrowdTuning::kDestinationExtents, &endRef, end) &&
       !NearestPoly(slot.destination, CrowdTuning::kFarDestinationExtents, &endRef, end))) {
    Fail(slot);
    return;
  }
  dtPolyRef* path = pathBuffer_.data();
  int count = 0;
  dtRaycastHit hit{};
  hit.path = path;
  hit.maxPath = CrowdTuning::kMaxPath;
  // FLT_MAX means that the ray met no wall. It ignores height, though, so it can pass beneath a
  // destination on a bridge; only a ray that ends on the destination's own polygon is taken as the
  // path.
  dtStatus status = query_->raycast(startRef, agent.npos, end, &filter_, 0, &hit);
  if (dtStatusSucceed(status) && hit.t == FLT_MAX && hit.pathCount > 0 &&
      path[hit.pathCount - 1] == endRef) {
    count = hit.pathCount;
  } else {
    status = query_->findPath(startRef, endRef, agent.npos, end, &filter_, path, &count,
                              CrowdTuning::kMaxPath);
    if (dtStatusFailed(status) || count == 0) {
      Fail(slot);
      return;
    }
  }
  const bool shortOfEnd = path[count - 1] != endRef;
  float target[3];
  dtVcopy(target, end);
  // The corridor's target must lie on its last polygon, so a path that stops short aims for the
  // point of that polygon closest to the destination.
  if (shortOfEnd &&
      dtStatusFailed(query_->closestPointOnPoly(path[count - 1], end, target, nullptr))) {
    Fail(slot);
    return;
  }
  agent.corridor.setCorridor(target, path, count);
  agent.boundary.reset();
  agent.partial = shortOfEnd;
  agent.targetState = DT_CROWDAGENT_TARGET_VALID;
  // The corridor's own last polygon, not endRef: a plan that ends short would otherwise look out
  // of step to the crowd, which would start a search of its own.
  agent.targetRef = path[count - 1];
  dtVcopy(agent.targetPos, target);
  agent.targetPathqRef = DT_PATHQ_INVALID;
  agent.targetReplan = false;
  agent.targetReplanTime = 0.0f;

  // Both cases end short, but only a full buffer means that there is more path to find. Update
  // plans truncated ones again on the way; unreachable ones wait for the destination to move.
  const bool truncated = shortOfEnd && dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  slot.failed = false;
  slot.truncated = truncated;
  slot.unreachable = shortOfEnd && !truncated;
  slot.plannedDestination = slot.destination;
  slot.sincePlan = 0.0f;
}

// Near the end of its path an agent stops steering around others: a chaser would otherwise be
// held off the very agent it is running at, and a runner off a spot where someone stands.
// Collisions still keep bodies apart.
void NavCrowd::ApplyCloseRange() {
  const float closeSqr = CrowdTuning::kCloseRange * CrowdTuning::kCloseRange;
  for (const Slot& slot : slots_) {
    if (!slot.used) continue;
    dtCrowdAgent& agent = Agent(slot);
    // Worked out from the slot's parameters each time, not from the agent's present flags, so that
    // avoidance returns once the target is farther off. The distance is a straight line to the
    // corridor's end, not the length of the path.
    unsigned char flags = SteeringFlags(slot.params.avoidance);
    if (agent.targetState == DT_CROWDAGENT_TARGET_VALID &&
        dtVdist2DSqr(agent.npos, agent.targetPos) < closeSqr) {
      flags &= static_cast<unsigned char>(~(DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE));
    }
    if (agent.params.updateFlags != flags) {
      dtCrowdAgentParams p = agent.params;
      p.updateFlags = flags;
      crowd_->updateAgentParameters(slot.index, &p);
    }
  }
}

// Plans come before the step so that agents planned now also move now, and the close-range rule
// between them sees the new targets. With dt 0 plans are still served but nobody moves.
void NavCrowd::Update(float dt) {
  for (size_t h = 0; h < slots_.size(); ++h) {
    Slot& slot = slots_[h];
    if (!slot.used || !slot.truncated || slot.queued || !slot.hasDestination) continue;
    slot.sincePlan += dt;
    if (slot.sincePlan >= kReplanInterval &&
        Agent(slot).corridor.getPathCount() < kReplanBelowPolygons) {
      Enqueue(static_cast<int>(h));
    }
  }
  ServePlans();
  ApplyCloseRange();
  if (dt > 0.0f) crowd_->update(dt, nullptr);
}

// ---- state ------------------------------------------------------------------------

glm::vec3 NavCrowd::Position(int handle) const { return ToVec(Agent(slots_[handle]).npos); }

glm::vec3 NavCrowd::Velocity(int handle) const { return ToVec(Agent(slots_[handle]).vel); }

// True as well while the first plan is still waiting, and for a plan that ends short of the
// destination.
bool NavCrowd::HasPath(int handle) const {
  const Slot& slot = slots_[handle];
  return slot.hasDestination && !slot.failed;
}

bool NavCrowd::PathPending(int handle) const {
  const Slot& slot = slots_[handle];
  return slot.hasDestination && slot.queued;
}

bool NavCrowd::IsPlaced(int handle) const {
  return Agent(slots_[handle]).state != DT_CROWDAGENT_STATE_INVALID;
}

// Zero also stands for no path, so a caller testing for arrival must ask HasPath too. While a new
// plan waits, the length is that of the old corridor.
float NavCrowd::RemainingDistance(int handle) const {
  const Slot& slot = slots_[handle];
  if (!HasPath(handle)) return 0.0f;
  dtCrowdAgent& agent = Agent(slot);
  if (agent.targetState != DT_CROWDAGENT_TARGET_VALID) {
    return glm::distance(ToVec(agent.npos), slot.destination);  // not planned yet
  }
  float corners[kMeasureCorners * 3];
  unsigned char flags[kMeasureCorners];
  dtPolyRef polys[kMeasureCorners];
  const int count =
      agent.corridor.findCorners(corners, flags, polys, kMeasureCorners, query_, &filter_);
  float distance = 0.0f;
  glm::vec3 from = ToVec(agent.npos);
  for (int i = 0; i < count; ++i) {
    distance += glm::distance(from, ToVec(&corners[i * 3]));
    from = ToVec(&corners[i * 3]);
  }
  // With more than kMeasureCorners corners the rest is taken as a straight line, which can only be
  // too short. With none, the agent is all but at its target and the straight line is the whole
  // distance.
  if (count == 0 || !(flags[count - 1] & DT_STRAIGHTPATH_END)) {
    distance += glm::distance(from, ToVec(agent.targetPos));
  }
  return distance;
}

}  // namespace engine::navimpl
