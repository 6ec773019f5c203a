#pragma once
// A benchmark course and crowd, shared by the navigation benchmarks and the combined frame ones.
//
// The course is a 14 x 250 street along +Z (x in [-7, 7], z in [0, 250], ground at y = 0) with
// side walls, three cross walls that leave gaps to weave through, parked cars and crates, and a
// ramp up to a raised finish. The crowd starts at the near end: a quarter civilians in front
// running to the far end, the rest zombies behind, each chasing one civilian and re-setting its
// destination to that civilian's position every frame.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace evac::bench {

constexpr float kCourseWidth = 14.0f;
constexpr float kCourseLength = 250.0f;
constexpr float kFinishHeight = 1.2f;
constexpr float kCivilianSpeed = 3.5f;
constexpr float kZombieSpeed = 3.5f * 1.3f;

// One piece of the course, as a box: walkable or obstacle, turned about +Y.
struct CourseBox {
  glm::vec3 center;
  glm::vec3 size;
  float yawDegrees;
  engine::NavArea area;
};

inline std::vector<CourseBox> CourseBoxes() {
  using engine::NavArea;
  const float midZ = kCourseLength * 0.5f;
  return {
      {{0, -0.1f, midZ}, {kCourseWidth, 0.2f, kCourseLength}, 0, NavArea::Walkable},  // street
      {{-7.25f, 1.5f, midZ}, {0.5f, 3, kCourseLength}, 0, NavArea::Obstacle},         // side walls
      {{7.25f, 1.5f, midZ}, {0.5f, 3, kCourseLength}, 0, NavArea::Obstacle},
      {{-2.5f, 1.5f, 90}, {9, 3, 0.5f}, 0, NavArea::Obstacle},   // cross walls: gap right,
      {{2.5f, 1.5f, 140}, {9, 3, 0.5f}, 0, NavArea::Obstacle},   // gap left,
      {{0, 1.5f, 190}, {6, 3, 0.5f}, 0, NavArea::Obstacle},      // gaps both sides
      {{-4, 0.75f, 80}, {2, 1.5f, 4.5f}, 0, NavArea::Obstacle},  // parked cars
      {{3.5f, 0.75f, 110}, {2, 1.5f, 4.5f}, 20, NavArea::Obstacle},
      {{-3, 0.75f, 160}, {2, 1.5f, 4.5f}, -10, NavArea::Obstacle},
      {{4, 0.75f, 205}, {2, 1.5f, 4.5f}, -15, NavArea::Obstacle},
      {{1, 0.6f, 100}, {1, 1.2f, 1}, 0, NavArea::Obstacle},  // crates
      {{-5.5f, 0.6f, 125}, {1, 1.2f, 1}, 30, NavArea::Obstacle},
      {{5.5f, 0.6f, 170}, {1, 1.2f, 1}, 0, NavArea::Obstacle},
      {{0, kFinishHeight - 0.1f, 241}, {kCourseWidth, 0.2f, 18}, 0, NavArea::Walkable},  // finish
  };
}

// The ramp from the street up to the finish, as a mesh: z 225 at y 0 to z 232 at the top.
inline void RampMesh(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices) {
  const float h = kCourseWidth * 0.5f;
  vertices = {{-h, 0, 225}, {h, 0, 225}, {h, kFinishHeight, 232}, {-h, kFinishHeight, 232}};
  indices = {0, 2, 1, 0, 3, 2};
}

inline glm::mat4 BoxTransform(const CourseBox& box) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), box.center), glm::radians(box.yawDegrees),
                     glm::vec3(0, 1, 0));
}

// The course as bare triangles (for bakes and bare Detour).
inline engine::NavGeometryBuilder CourseGeometry() {
  engine::NavGeometryBuilder geometry;
  for (const CourseBox& box : CourseBoxes()) {
    geometry.AddBox(BoxTransform(box), glm::vec3(0.0f), box.size, box.area);
  }
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  RampMesh(vertices, indices);
  geometry.AddMesh(vertices, indices, glm::mat4(1.0f), engine::NavArea::Walkable);
  return geometry;
}

// The course as scene objects with NavMeshSource components, ready for BakeScene.
inline void BuildCourseObjects(engine::Scene& scene) {
  int n = 0;
  for (const CourseBox& box : CourseBoxes()) {
    engine::SceneObject& object = scene.CreateRoot("Course" + std::to_string(n++));
    object.GetTransform().SetPosition(box.center);
    object.GetTransform().SetRotation(
        glm::angleAxis(glm::radians(box.yawDegrees), glm::vec3(0, 1, 0)));
    auto& source = object.AddComponent<engine::NavMeshSource>();
    source.size = box.size;
    source.area = box.area;
  }
  auto& ramp = scene.CreateRoot("Ramp").AddComponent<engine::NavMeshSource>();
  ramp.shape = engine::NavMeshSource::Shape::Mesh;
  RampMesh(ramp.vertices, ramp.indices);
}

struct CrowdMember {
  glm::vec3 start;
  bool civilian;
  int victim;  // for zombies: index into the crowd of the civilian it chases
};

// `count` runners in rows 0.9 apart across the street: civilians in front, zombies behind.
inline std::vector<CrowdMember> CrowdLayout(int count) {
  const int civilians = std::max(1, count / 4);
  const int perRow = 15;
  std::vector<CrowdMember> crowd;
  const float zombiesFront =
      3.0f + 0.9f * static_cast<float>((count - civilians + perRow - 1) / perRow);
  for (int i = 0; i < count; ++i) {
    const bool civilian = i < civilians;
    const int k = civilian ? i : i - civilians;
    const float x = -6.3f + 0.9f * static_cast<float>(k % perRow);
    const float row = 0.9f * static_cast<float>(k / perRow);
    const float z = civilian ? zombiesFront + 4.0f + row : zombiesFront - row;
    crowd.push_back({{x, 0, z}, civilian, civilian ? -1 : k % civilians});
  }
  return crowd;
}

inline glm::vec3 FinishFor(const CrowdMember& member) {
  return {member.start.x, kFinishHeight, kCourseLength - 2.0f};
}

// Re-sets its agent's destination to its victim's position every frame.
class CourseChaser : public engine::Component {
 public:
  CourseChaser(engine::NavAgent& agent, engine::Transform& victim)
      : agent_(&agent), victim_(&victim) {}
  void OnFrame() override {
    if (agent_ && victim_) agent_->SetDestination(victim_->Position());
  }

 private:
  engine::Ref<engine::NavAgent> agent_;
  engine::Ref<engine::Transform> victim_;
};

// Spawns the crowd as objects with NavAgents in the engine's active scene.
inline std::vector<engine::NavAgent*> SpawnCrowd(engine::Engine& engine,
                                                 const std::vector<CrowdMember>& crowd) {
  std::vector<engine::NavAgent*> agents;
  for (size_t i = 0; i < crowd.size(); ++i) {
    const CrowdMember& member = crowd[i];
    engine::SceneObject& object =
        engine::CreateObject(engine, (member.civilian ? "Civilian" : "Zombie") + std::to_string(i));
    object.GetTransform().SetPosition(member.start);
    auto& agent = object.AddComponent<engine::NavAgent>();
    agent.speed = member.civilian ? kCivilianSpeed : kZombieSpeed;
    if (member.civilian) {
      agent.SetDestination(FinishFor(member));
    } else {
      object.AddComponent<CourseChaser>(agent,
                                        agents[static_cast<size_t>(member.victim)]->GetTransform());
    }
    agents.push_back(&agent);
  }
  return agents;
}

}  // namespace evac::bench
