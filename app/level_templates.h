#pragma once
// Start-up check that every object a level description lists can be made: each kind the level
// uses has its template in PrefabsInfo, and each red elevator's index lies within
// PrefabsInfo.elevators (a blue one needs its first entry).

#include <memory>
#include <vector>

#include "app/level_container.h"

namespace engine {
class Engine;
}

namespace evac {

class PrefabsInfo;

// `levels` as LoadLevelDescriptions returned them. Throws engine::ContentError naming the level
// file and the field of the first record without a template.
void CheckLevelTemplates(engine::Engine& engine,
                         const std::vector<std::shared_ptr<const LevelContainer>>& levels,
                         const PrefabsInfo& prefabs);

}  // namespace evac
