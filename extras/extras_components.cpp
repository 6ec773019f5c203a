/*
 * Registers the motion components with the scene references they cannot do without. The container
 * field does more than store a value: reading it looks up the named level description, parses it
 * and attaches the result to the component, so a wrong name is reported while the content is being
 * read.
 */
#include "extras/extras_components.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/level_descriptions.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_system.h"
#include "engine/loop/engine.h"
#include "extras/man_run_jump.h"
#include "extras/use_config.h"
#include "extras/zombie_run_forward.h"

namespace evac {

namespace {

// "container": "Level2" names the description Levels/Level2.json.
void LoadContainer(UseConfig& config, const nlohmann::json& value,
                   const engine::FieldContext& ctx) {
  // The type test comes first because get<std::string>() throws on a non-string.
  if (!value.is_string() || !engine::IsValidDocumentName(value.get<std::string>())) {
    ctx.Fail("expected the name of a level description in Levels/");
  }
  const std::string name = value.get<std::string>();
  engine::Engine& engine = engine::Engine::Current();
  auto& content = engine.GetSystem<engine::ContentSystem>();
  const std::vector<std::string> levels = LevelDescriptionNames(engine);
  // Checked against the known levels before the document is requested, so a misspelled name fails
  // with a message that gives the expected path.
  if (std::find(levels.begin(), levels.end(), name) == levels.end()) {
    ctx.Fail("there is no level description Levels/" + name + ".json");
  }
  const std::string file = "Levels/" + name + ".json";
  // Each component parses its own container, even when two name the same level.
  config.container = std::make_shared<const LevelContainer>(
      ParseLevelContainer(content.DataDocument("Levels", name), file));
}

}  // namespace

void RegisterExtrasComponents(engine::ComponentRegistry& registry) {
  registry.Register<ManRunJump>("ManRunJump")
      .RequiredField("_rayPlace", &ManRunJump::_rayPlace)
      .RequiredField("jumpplace", &ManRunJump::jumpplace)
      .RequiredField("runPlace", &ManRunJump::runPlace);
  registry.Register<ZombieRunForward>("ZombieRunForward")
      .RequiredField("_rayPlace", &ZombieRunForward::_rayPlace);
  registry.Register<UseConfig>("UseConfig").Custom("container", LoadContainer);
}

}  // namespace evac
