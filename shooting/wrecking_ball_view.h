#pragma once
// The root of a wrecking ball: a beam, a chain and the ball (see Ball) hanging from it. It only
// registers the prop as a fly-camera target.

#include <memory>

#include "engine/scene/component.h"
#include "shooting/aim_targets.h"

namespace evac {

class WreckingBallView : public engine::Component {
 public:
  struct Ctx {
    std::shared_ptr<AimObjectListCell> flyCamerasIamObject;
    int _aimIndex = 0;
  };

  void SetMain(Ctx ctx);

  Ctx _ctx;
  int AimIndex = 0;
};

}  // namespace evac
