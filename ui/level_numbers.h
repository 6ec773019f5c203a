#pragma once
// Where a level index falls in the cycling level set, as the analytics report it: the 1-based
// position in the set and the 1-based pass through it. With 10 level scenes, index 0 is level 1
// of loop 1, index 10 level 1 of loop 2, index 25 level 6 of loop 3. A build with no level
// scene counts every index as its own level of the first loop. Neither number wraps past the
// largest 32-bit count.

#include "app/saturating_add.h"

namespace evac {

inline int LevelNumberInSet(int levelIndex, int sceneCount) {
  return SaturatingAdd(sceneCount <= 0 ? levelIndex : levelIndex % sceneCount, 1);
}

inline int LoopThroughSet(int levelIndex, int sceneCount) {
  return SaturatingAdd(sceneCount <= 0 ? 0 : levelIndex / sceneCount, 1);
}

}  // namespace evac
