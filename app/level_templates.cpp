/*
 * Compares what each level lists with what PrefabsInfo holds and throws at the first gap. Where
 * one template serves a whole list, NeedTemplate only asks whether the list has entries and names
 * the first one. Elevators choose among several templates, so CheckElevators looks at each record.
 * Apart from the finish, the tests read the root objects in PrefabsInfo::objects, since those are
 * what gets instantiated.
 */
#include "app/level_templates.h"

#include <string>

#include "app/prefabs_info.h"
#include "engine/content/content_error.h"
#include "engine/content/content_system.h"
#include "engine/loop/engine.h"

namespace evac {

namespace {

// A list of the description whose records need the template `prefabsField`.
template <class Record>
void NeedTemplate(const std::string& file, const char* list,
                  const LevelContainer::List<Record>& records,
                  const engine::Ref<engine::SceneObject>& templ, const char* prefabsField) {
  if (records.empty() || templ) return;
  throw engine::ContentError(
      file, std::string(list) + "[0]",
      std::string("PrefabsInfo has no ") + prefabsField + " template to make it from");
}

void CheckElevators(const std::string& file, const LevelContainer& level,
                    const PrefabsInfo& prefabs) {
  const size_t count = prefabs.objects.elevators.size();
  for (size_t i = 0; i < level.elevators.size(); ++i) {
    const LevelContainer::ElevatorObject& elevator = *level.elevators[i];
    const std::string field = "elevators[" + std::to_string(i) + "]";
    // A blue elevator's index is not looked at, since it uses entry 0 whatever the index says. A
    // red one's must lie in the list: with two templates, 0 and 1 pass and 2 throws.
    if (elevator.type == ElevtorType::blue) {
      if (count == 0) {
        throw engine::ContentError(
            file, field + ".type",
            "a blue elevator is made from PrefabsInfo.elevators[0], and the list is empty");
      }
    } else if (elevator.index < 0 || static_cast<size_t>(elevator.index) >= count) {
      throw engine::ContentError(file, field + ".index",
                                 "no red elevator template " + std::to_string(elevator.index) +
                                     ": PrefabsInfo.elevators holds " + std::to_string(count));
    }
  }
}

}  // namespace

void CheckLevelTemplates(engine::Engine& engine,
                         const std::vector<std::shared_ptr<const LevelContainer>>& levels,
                         const PrefabsInfo& prefabs) {
  // A LevelContainer does not carry its own name, so the names are listed again and paired by
  // position. `levels` must therefore still be in the order it was loaded in, or a message would
  // name the wrong file.
  const std::vector<std::string> names =
      engine.GetSystem<engine::ContentSystem>().ListDocuments("Levels");
  const PrefabsInfo::Objects& o = prefabs.objects;
  for (size_t k = 0; k < levels.size() && k < names.size(); ++k) {
    const LevelContainer& level = *levels[k];
    const std::string file = "Levels/" + names[k] + ".json";
    if (level.finish && !prefabs.finishObj) {
      throw engine::ContentError(file, "finish",
                                 "PrefabsInfo has no finishObj template to make it from");
    }
    NeedTemplate(file, "runners", level.runners, o.runnerView, "runnerView");
    NeedTemplate(file, "partyTriggers", level.partyTriggers, o.partyTriggerView,
                 "partyTriggerView");
    CheckElevators(file, level, prefabs);
    NeedTemplate(file, "barrels", level.barrels, o.barrelView, "barrelView");
    NeedTemplate(file, "wreckinBalls", level.wreckinBalls, o.wreckingBall, "wreckingBall");
    NeedTemplate(file, "helps", level.helps, o.helpView, "helpView");
    NeedTemplate(file, "cameras", level.cameras, o.flyCameraView, "flyCameraView");
  }
}

}  // namespace evac
