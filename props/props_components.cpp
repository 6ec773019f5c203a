/*
 * Ties the names used in content documents to component types and the members they fill. The
 * strings are a contract with the content: renaming one here means changing the documents too.
 */
#include "props/props_components.h"

#include "engine/content/component_registry.h"
#include "engine/fx/particle_system.h"
#include "props/elevator_view.h"
#include "props/finish_view.h"
#include "props/finsh_camera_trigger.h"
#include "props/fly_camera_view.h"
#include "props/help_view.h"
#include "props/party_trigger_view.h"
#include "props/smile_particles_view.h"

namespace evac {

void RegisterPropsComponents(engine::ComponentRegistry& registry) {
  registry.RegisterEnum<ElevtorType>("ElevtorType",
                                     {{"red", ElevtorType::red}, {"blue", ElevtorType::blue}});

  // FinishView uses these seven references without a null test, hence RequiredField. The two
  // figure lists may be empty: KeepFirst then has nothing to destroy. `enter` and `anim` are not
  // bound because SetMain fills them.
  registry.Register<FinishView>("FinishView")
      .RequiredField("helicopter", &FinishView::helicopter)
      .RequiredField("zombs", &FinishView::zombs)
      .RequiredField("_camera", &FinishView::_camera)
      .RequiredField("civs", &FinishView::civs)
      .RequiredField("vcam", &FinishView::vcam)
      .RequiredField("cameraTrigger", &FinishView::cameraTrigger)
      .RequiredField("smileParticlesView", &FinishView::smileParticlesView)
      .Field("zombies", &FinishView::zombies)
      .Field("civilians", &FinishView::civilians);
  // No fields: FinishView hands over `enter` through SetMain.
  registry.Register<FinshCameraTrigger>("FinshCameraTrigger");
  // With no particle systems the celebration ends without a burst.
  registry.Register<SmileParticlesView>("SmileParticlesView")
      .Field("particles", &SmileParticlesView::particles);

  registry.Register<ElevatorView>("ElevatorView")
      .Field("elevatorType", &ElevatorView::type)  // "type" names the component itself
      .Field("fx", &ElevatorView::fx)
      .Field("vcam", &ElevatorView::vcam);
  // The party trigger and the fly camera get their numbers from the level record through SetMain,
  // so content binds no fields.
  registry.Register<PartyTriggerView>("PartyTriggerView");
  registry.Register<HelpView>("HelpView");
  registry.Register<FlyCameraView>("FlyCameraView");
}

}  // namespace evac
