/*
 * Stores its context and adds this object's transform to the shared aim-target list.
 */
#include "shooting/wrecking_ball_view.h"

namespace evac {

void WreckingBallView::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  AimIndex = _ctx._aimIndex;
  AddAimTarget(*_ctx.flyCamerasIamObject, GetTransform(), AimIndex);
}

}  // namespace evac
