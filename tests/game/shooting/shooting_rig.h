#pragma once
// The shooting on a crowd scenario: a main camera behind and above the course, the HUD canvas
// with the game's reticle template, the reticle's entity and the player's input, with the
// channels in the test's hands.
//
//   ShootingRig rig;
//   rig.Build({.runners = {...}, .barrels = {{.position = {0, 0, 20}}}});
//   rig.AimAt(rig.Runner(1)->GetTransform().Position() + glm::vec3(0, 1, 0));
//   rig.Hold();

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/content/content_system.h"
#include "engine/content/instantiate.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/game_input.h"
#include "shooting/aim_entity.h"
#include "shooting/aim_view.h"
#include "tests/support/crowd_scenario.h"

namespace evac::test {

class ShootingRig : public CrowdScenario {
 public:
  // The camera looks at `lookAt` from 14 up and 12 behind, as the follow camera does.
  explicit ShootingRig(GameState initial = GameState::START, glm::vec3 lookAt = {0.0f, 0.0f, 12.0f})
      : CrowdScenario(initial) {
    engine::SceneObject& cameraObject = engine.Create("Main Camera");
    const glm::vec3 eye = lookAt + glm::vec3(0.0f, 14.0f, -12.0f);
    cameraObject.GetTransform().SetPositionAndRotation(eye, engine::LookRotation(lookAt - eye));
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->fieldOfView = 55.0f;
    camera->isMain = true;

    engine::SceneObject& hud = engine.Create("HUD");
    canvas = engine::Ref<engine::Canvas>(&hud.AddComponent<engine::Canvas>());
    auto& content = engine->GetSystem<engine::ContentSystem>();
    auto reticle = engine::Instantiate(content.TemplateRoot("Reticle"), &hud.GetTransform());
    aim = reticle->FindComponent<AimView>();
    aimEntity = std::make_shared<AimEntity>(AimEntity::Ctx{.view = aim,
                                                           .drag = drag,
                                                           .aimPosition = aimPosition,
                                                           .canvas = canvas,
                                                           .gameState = gameState});
    input = std::make_shared<GameInput>(
        GameInput::ctx{._onClick = onClick, .drag = drag, .gameState = gameState});
  }

  ~ShootingRig() {
    input->Dispose();
    aimEntity->Dispose();
  }

  engine::Input& Pointer() { return engine->GetSystem<engine::Input>(); }
  // The finger goes down (it may be anywhere: the reticle moves only by the drag).
  void Hold(glm::vec2 at = {270.0f, 480.0f}) { Pointer().Down(0, at); }
  void Lift() { Pointer().Up(0); }

  // Puts the reticle, and where it is heading, over a world point.
  void AimAt(glm::vec3 world) {
    const glm::vec2 pixel = glm::vec2(camera->WorldToScreen(world));
    aim->targetAimPosition = pixel;
    aim->_rectTransform->SetPivotPoint(pixel);
  }

  bool HitFlashShown() const { return aim->hitImage->Enabled(); }

  std::shared_ptr<ObservableValue<glm::vec2>> drag =
      std::make_shared<ObservableValue<glm::vec2>>(glm::vec2(0.0f));
  std::shared_ptr<ReactiveTrigger> onClick = std::make_shared<ReactiveTrigger>();
  engine::Camera* camera = nullptr;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<AimView> aim;
  std::shared_ptr<AimEntity> aimEntity;
  std::shared_ptr<GameInput> input;
};

}  // namespace evac::test
