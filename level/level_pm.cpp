#include "level/level_pm.h"

namespace evac {

// Placeholder until the level's spawning and crowd tracking land.
LevelPm::LevelPm(ctx context) : _ctx(std::move(context)) {}

}  // namespace evac
