/*
 * Loads the level descriptions in the order ListDocuments gives their names, so a place in the
 * returned vector is the level's index. All of them are parsed before the scenes are counted, so a
 * broken description is reported ahead of a mismatch with the build.
 */
#include "app/level_descriptions.h"

#include "engine/content/content_error.h"
#include "engine/content/content_system.h"
#include "engine/content/scene_manager.h"
#include "engine/loop/engine.h"

namespace evac {

std::vector<std::string> LevelDescriptionNames(engine::Engine& engine) {
  std::vector<std::string> names =
      engine.GetSystem<engine::ContentSystem>().ListDocuments("Levels");
  if (names.empty()) {
    throw engine::ContentError("Levels", "", "there is no level description (Levels/<Name>.json)");
  }
  return names;
}

std::vector<std::shared_ptr<const LevelContainer>> LoadLevelDescriptions(engine::Engine& engine) {
  auto& content = engine.GetSystem<engine::ContentSystem>();
  const std::vector<std::string> names = LevelDescriptionNames(engine);
  std::vector<std::shared_ptr<const LevelContainer>> levels;
  for (const std::string& name : names) {
    const std::string file = "Levels/" + name + ".json";
    levels.push_back(std::make_shared<const LevelContainer>(
        ParseLevelContainer(content.DataDocument("Levels", name), file)));
  }
  // One build scene is Main and the rest count as level scenes: 6 scenes give 5, which fits
  // exactly five descriptions.
  const int levelScenes = engine.GetSystem<engine::SceneManager>().SceneCountInBuild() - 1;
  if (levelScenes != static_cast<int>(levels.size())) {
    throw engine::ContentError("build.json", "scenes",
                               "lists " + std::to_string(levelScenes) +
                                   " level scenes after Main for " + std::to_string(levels.size()) +
                                   " level descriptions");
  }
  return levels;
}

}  // namespace evac
