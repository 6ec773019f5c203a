/*
 * Binds the runner's content fields to RunnerView. Three go straight to members, while `dead`
 * needs a custom loader because it accepts either a name or an inline object.
 */
#include "runner/runner_components.h"

#include "engine/content/component_registry.h"
#include "engine/fx/particle_system.h"
#include "engine/loop/engine.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/render/renderer.h"
#include "runner/runner_view.h"

namespace evac {

namespace {

// "dead": "DeadZombie" shares a named material; an object is a material of the runner's own.
void LoadDeadMaterial(RunnerView& view, const nlohmann::json& value,
                      const engine::FieldContext& ctx) {
  // A std::invalid_argument from the lookup or the load is reported through the field context;
  // other exception types pass through unchanged.
  try {
    if (value.is_string()) {
      // The name is looked up in the current engine's MaterialLibrary, so that system must be
      // there when content loads.
      view.dead = engine::Engine::Current().GetSystem<engine::MaterialLibrary>().Get(
          value.get<std::string>());
    } else if (value.is_object()) {
      view.dead = engine::Material::Load(value, std::string(ctx.File()));
    } else {
      ctx.Fail("expected a material name or a material object");
    }
  } catch (const std::invalid_argument& e) {
    ctx.Fail(e.what());
  }
}

}  // namespace

void RegisterRunnerComponents(engine::ComponentRegistry& registry) {
  registry.Register<RunnerView>("RunnerView")
      .Field("skin", &RunnerView::skin)
      .Field("smr", &RunnerView::smr)
      .Field("saveFx", &RunnerView::saveFx)
      .Custom("dead", LoadDeadMaterial);
}

}  // namespace evac
