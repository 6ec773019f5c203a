#pragma once
// The benchmark crowd on bare DetourCrowd, with the engine's agent settings and avoidance
// presets, used as the library's API suggests: civilians sent to the finish once, each zombie
// asking for a move to its victim every frame.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/nav_course.h"
#include "engine/nav/detour/nav_crowd.h"

namespace evac::bench {

class BareCrowd {
 public:
  BareCrowd(dtNavMesh* mesh, const std::vector<CrowdMember>& layout) : layout_(layout) {
    using engine::navimpl::CrowdTuning;
    if (!crowd_->init(static_cast<int>(layout.size()), 0.5f, mesh)) {
      throw std::runtime_error("the crowd did not initialise");
    }
    engine::navimpl::SetAvoidancePresets(*crowd_);
    const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
    const dtQueryFilter* filter = crowd_->getFilter(0);
    for (const CrowdMember& member : layout) {
      engine::NavAgentParams params;
      params.speed = member.civilian ? kCivilianSpeed : kZombieSpeed;
      const dtCrowdAgentParams p = engine::navimpl::MakeAgentParams(params);
      const int id = crowd_->addAgent(&member.start.x, &p);
      if (id < 0) throw std::runtime_error("an agent did not fit");
      ids_.push_back(id);
      if (member.civilian) {
        const glm::vec3 finish = FinishFor(member);
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&finish.x, CrowdTuning::kDestinationExtents, filter, &ref, nearest);
        crowd_->requestMoveTarget(id, ref, nearest);
      }
    }
  }

  // One frame: the zombies re-aim at their victims, then the crowd moves.
  void Update(float seconds) {
    for (size_t i = 0; i < layout_.size(); ++i) {
      if (layout_[i].civilian) continue;
      const dtCrowdAgent* victim = crowd_->getAgent(ids_[static_cast<size_t>(layout_[i].victim)]);
      crowd_->requestMoveTarget(ids_[i], victim->corridor.getFirstPoly(), victim->npos);
    }
    crowd_->update(seconds, nullptr);
  }

  size_t Count() const { return ids_.size(); }
  const dtCrowdAgent& Agent(size_t i) const { return *crowd_->getAgent(ids_[i]); }

 private:
  std::vector<CrowdMember> layout_;
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_{dtAllocCrowd(), dtFreeCrowd};
  std::vector<int> ids_;
};

}  // namespace evac::bench
