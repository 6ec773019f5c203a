#pragma once
// A zombie that runs straight ahead and, once the ground has ended under it, falls while still
// moving forward, for as long as it exists. It works on its own in any scene; its moves go
// through its capsule mover, so they stop at colliders or slide along them.

#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace evac {

class ZombieRunForward : public engine::Component {
 public:
  static constexpr float kRunSpeed = 5.0f;      // units per second, forward
  static constexpr float kFallingSpeed = 4.0f;  // forward while falling
  static constexpr float kFallSpeed = 10.0f;    // down while falling

  engine::Ref<engine::CharacterController> controller;  // its own, looked up at start
  engine::Ref<engine::Animator> anim;                   // its own, looked up at start
  engine::Ref<engine::Transform> _rayPlace;  // set in the scene: the ground probe's origin
  engine::RaycastHit hitFront;               // the probe's last hit
  bool fall = false;

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace evac
