/*
 * Builds a level's working copy from a constant description: each vector is copied, which shares
 * its records by pointer, so one description can serve many starts.
 */
#include "app/level.h"

namespace evac {

Level::Level(const LevelContainer& container)
    : runners(container.runners),
      finish(container.finish),
      partyTriggers(container.partyTriggers),
      speedUp(container.enemySpeedUp),
      elevators(container.elevators),
      startCamPos(container.cameraStartPos),
      helps(container.helps),
      barrels(container.barrels),
      wreckinBalls(container.wreckinBalls),
      cameras(container.cameras),
      cameraOffset(container.cameraOffset) {}

}  // namespace evac
