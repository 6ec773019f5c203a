#include "runner/runner_components.h"

#include "engine/content/component_registry.h"
#include "runner/runner_view.h"

namespace evac {

void RegisterRunnerComponents(engine::ComponentRegistry& registry) {
  registry.Register<RunnerView>("RunnerView");
}

}  // namespace evac
