/*
 * Registers the Animator for content documents, which give its controller by name and its speed as
 * a plain property.
 */
#include "engine/anim/anim_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_library.h"
#include "engine/content/component_registry.h"
#include "engine/loop/engine.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator")
      .Custom("controller",
              [](Animator& animator, const nlohmann::json& value, const FieldContext& ctx) {
                if (!value.is_string()) ctx.Fail("expected the name of a controller");
                // A failed library lookup or an exception from SetController is reported through
                // the field's context, with the exception's own message as the reason.
                try {
                  animator.SetController(
                      animator.GetEngine().GetSystem<AnimatorControllerLibrary>().Get(
                          value.get<std::string>()));
                } catch (const std::exception& e) {
                  ctx.Fail(e.what());
                }
              })
      .Property("speed", &Animator::SetSpeed);
}

}  // namespace engine
