/*
 * Builds the floating-text presenter with the content's text template, then passes the shared game
 * values on to the HUD.
 */
#include "ui/ui_entity.h"

#include "ui/game_info_view.h"

namespace evac {

UIEntity::UIEntity(ctx context) : _ctx(std::move(context)) {
  _pm = AddUnsafe(std::make_shared<UIpm>(UIpm::ctx{
      ._destroy = _ctx._destroy,
      .disposableCanvas = _ctx.disposableCanvas,
      .view = _ctx.contentLoader->GetCanvasText(),
      .showCanvasText = _ctx.showCanvasText,
  }));
  // The view is dereferenced untested, so the caller must supply a live one.
  _ctx.gameInfoView->SetMain({
      .gameState = _ctx.gameState,
      ._levelIndex = _ctx._levelIndex,
      .levelCounter = _ctx.levelCounter,
      .drag = _ctx.drag,
      .aimPosition = _ctx.aimPosition,
      .onClick = _ctx.onClick,
  });
}

}  // namespace evac
