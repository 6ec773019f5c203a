/*
 * The constructor does everything in one SetMain call, which throws if the reticle has no
 * RectTransform.
 */
#include "shooting/aim_entity.h"

#include <utility>

#include "shooting/aim_view.h"

namespace evac {

AimEntity::AimEntity(Ctx ctx) : _ctx(std::move(ctx)), _view(_ctx.view) {
  _view->SetMain(AimView::Ctx{
      .drag = _ctx.drag,
      .aimPosition = _ctx.aimPosition,
      .gameState = _ctx.gameState,
      .canvas = _ctx.canvas,
  });
}

}  // namespace evac
