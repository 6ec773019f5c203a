/*
 * Loads the level descriptions once, checks them against the templates, and then answers requests
 * for a level or a template out of those two members. A level request wraps its index into the
 * list, asks the scene manager for the matching scene and returns the shared description. The
 * template getters only read PrefabsInfo through Prefabs(), so they hand out the templates
 * themselves and create no instances.
 */
#include "app/content_loader.h"

#include <stdexcept>
#include <string>

#include "app/level_descriptions.h"
#include "app/level_templates.h"
#include "core/info_log.h"
#include "engine/content/scene_manager.h"
#include "engine/loop/engine.h"

namespace evac {

ContentLoader::ContentLoader(ctx context)
    : _levels(LoadLevelDescriptions(engine::Engine::Current())),
      _prefabs(std::move(context.prefabs)) {
  // Prefabs() reads _prefabs, so the check has to wait until both members are initialised.
  CheckLevelTemplates(engine::Engine::Current(), _levels, Prefabs());
}

// Adding n lifts a negative remainder back into range: with 5 levels, -1 gives -1, then 4, while 7
// gives 2, then 7, then 2 again.
int ContentLoader::CalcLevel(int i) const {
  const int n = LevelCount();
  return ((i % n) + n) % n;  // a negative index never reaches the array
}

std::shared_ptr<const LevelContainer> ContentLoader::GetLevelContainer(int levelIndex) {
  int k = levelIndex;
  if (levelIndex < 0 || levelIndex >= LevelCount()) {
    k = CalcLevel(levelIndex);
    LogInfo(std::to_string(k));
  }
  // Scene numbers run one ahead of description indices: description 0 goes with scene 1.
  engine::Engine::Current().GetSystem<engine::SceneManager>().LoadSceneAdditive(k + 1);
  return _levels[static_cast<size_t>(k)];
}

engine::Ref<CameraView> ContentLoader::GetCamera() { return Prefabs().camera; }
engine::Ref<engine::SceneObject> ContentLoader::GetFinishObj() { return Prefabs().finishObj; }
engine::Ref<CanvasTextView> ContentLoader::GetCanvasText() { return Prefabs().canvasTextView; }
engine::Ref<engine::SceneObject> ContentLoader::GetRunner() { return Prefabs().objects.runnerView; }
engine::Ref<engine::SceneObject> ContentLoader::GetPartyTrigger() {
  return Prefabs().objects.partyTriggerView;
}
engine::Ref<engine::SceneObject> ContentLoader::GetBarrel() { return Prefabs().objects.barrelView; }
engine::Ref<engine::SceneObject> ContentLoader::GetGun() { return Prefabs().objects.gunView; }
engine::Ref<engine::SceneObject> ContentLoader::GetHelp() { return Prefabs().objects.helpView; }
engine::Ref<engine::SceneObject> ContentLoader::GetWreckingBall() {
  return Prefabs().objects.wreckingBall;
}
engine::Ref<engine::SceneObject> ContentLoader::GetFlyCamera() {
  return Prefabs().objects.flyCameraView;
}

engine::Ref<engine::SceneObject> ContentLoader::GetElevator(ElevtorType type, int index) {
  const auto& elevators = Prefabs().objects.elevators;
  const size_t at = type == ElevtorType::blue ? 0 : static_cast<size_t>(index);
  // The size check below would also stop a negative red index, but would report it as the huge
  // number it becomes as size_t. A blue request ignores its index, so a negative one passes.
  if (index < 0 && type == ElevtorType::red)
    throw std::out_of_range("elevator template index " + std::to_string(index));
  // Also stops a blue request on an empty list, since 0 >= 0.
  if (at >= elevators.size()) {
    throw std::out_of_range("elevator template index " + std::to_string(at) + " of " +
                            std::to_string(elevators.size()));
  }
  return elevators[at];
}

}  // namespace evac
