#pragma once
// The finish at the end of the course, with its helicopter. The first civilian in the approach
// volume switches to the approach camera, and 1.2 s later the game slows to 0.35. The first
// civilian over the line starts the jump: JUMPTOHELICOPTER, the crowd leaps, and 200 ms later the
// helicopter scene shows one figure per zombie and per survivor, its rotor is heard, the jump
// camera takes the view and the game runs at normal speed again; the helicopter flies away at
// 2200 ms and the state becomes FINISH at 3200 ms. All waits are in real time.
//
// Slow motion never outlives the finish: a finish set up or destroyed puts the game back at
// normal speed.

#include <memory>
#include <vector>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/async/routine.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "runner/crowd_lists.h"

namespace engine {
class Animator;
}

namespace evac {

class FinshCameraTrigger;
class SmileParticlesView;

class FinishView : public engine::Component {
 public:
  static constexpr float kSlowMotion = 0.35f;
  static constexpr int kSlowDownMs = 1200;  // from the approach camera to slow motion
  static constexpr int kSceneMs = 200;      // from the jump to the helicopter scene
  static constexpr int kFlyAwayMs = 2000;   // from the scene to "FlyAway"
  static constexpr int kFinishMs = 1000;    // from "FlyAway" to FINISH

  struct Ctx {
    std::shared_ptr<ObservableValue<GameState>> gameState;
    std::shared_ptr<ObservableValue<engine::Ref<engine::Transform>>> cam_target;
    std::shared_ptr<SceneObjectListCell> zombies;
    std::shared_ptr<TouchbleListCell> survivors;
  };

  // Set-up by the finish's entity, once.
  void SetMain(Ctx ctx);
  // The approach and the jump; each returns at once and goes on on the main loop.
  void EnterCamTrigger();
  void Jump();
  // Keeps as many zombie and civilian figures as there are zombies and survivors now.
  void Calc();

  // The finish line.
  void OnTriggerBegin(engine::Ref<engine::Collider> other) override;
  void OnDestroyed() override;

  Ctx _ctx;
  bool reached = false;
  // ---- from the template
  engine::Ref<engine::SceneObject> helicopter;  // carries `anim`
  engine::Ref<engine::SceneObject> zombs;       // parent of the zombie figures
  engine::Ref<engine::SceneObject> _camera;     // the jump camera
  engine::Ref<engine::SceneObject> civs;        // parent of the civilian figures
  engine::Ref<engine::VirtualCamera> vcam;      // the approach camera; looks at cam_target
  std::shared_ptr<ReactiveTrigger> enter;       // fired by the approach volume
  engine::Ref<FinshCameraTrigger> cameraTrigger;
  engine::Ref<engine::Animator> anim;
  engine::Ref<SmileParticlesView> smileParticlesView;
  std::vector<engine::Ref<engine::SceneObject>> zombies;    // figures, in order
  std::vector<engine::Ref<engine::SceneObject>> civilians;  // figures, in order

 private:
  bool InPlay() const;
  void SetTimeScale(float scale) const;
  // The civilians on the move leap towards the helicopter before the scene takes over.
  void LeapOfTheCrowd() const;
  static engine::Routine Approach(engine::Ref<FinishView> self);
  static engine::Routine JumpSequence(engine::Ref<FinishView> self);
};

}  // namespace evac
