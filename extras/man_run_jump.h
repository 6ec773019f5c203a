#pragma once
// A figure that runs towards a point and, where the ground ends under it, leaps along a
// ballistic arc to a landing point, where it vanishes. It works on its own in any scene.

#include <glm/glm.hpp>

#include "engine/async/routine.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
class Animator;
}

namespace evac {

// The arc from `start` to `end` under a gravity of 150 units/s²: it rises to an apex height
// that clears both ends and arrives after `flightTime` seconds.
struct ProjectileLeap {
  static constexpr float kGravity = 150.0f;

  float gravity = kGravity;
  glm::vec3 velocity{0.0f};  // at the start, units per second
  float flightTime = 0.0f;   // seconds
  float apexHeight = 0.0f;   // absolute height of the top of the arc

  static ProjectileLeap Plan(glm::vec3 start, glm::vec3 end);
  // The move of the frame that starts `elapsed` seconds into the flight and lasts `dt`.
  glm::vec3 Step(float elapsed, float dt) const;
};

class ManRunJump : public engine::Component {
 public:
  static constexpr float kRunSpeed = 5.0f;  // units per second

  engine::Ref<engine::Animator> anim;        // its own, looked up at start
  engine::Ref<engine::Transform> _rayPlace;  // set in the scene: the ground probe's origin
  engine::RaycastHit hitFront;               // the probe's last hit
  bool jump = false;
  engine::Ref<engine::Transform> jumpplace;  // set in the scene: the landing point
  engine::Ref<engine::Transform> runPlace;   // set in the scene: where it runs on the ground
  engine::Ref<engine::SceneObject> flyob;    // the carrier of the leap

  void OnStart() override;
  void OnFrame() override;

 private:
  static engine::Routine SimulateProjectileCR(engine::Ref<ManRunJump> self, glm::vec3 startPosition,
                                              glm::vec3 endPosition);
};

}  // namespace evac
