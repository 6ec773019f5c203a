#include "ui/ui_entity.h"

#include "ui/game_info_view.h"

namespace evac {

UIEntity::UIEntity(ctx context) : _ctx(std::move(context)) {
  _pm = AddUnsafe(std::make_shared<UIpm>(UIpm::ctx{_ctx._destroy, {}, _ctx.contentLoader->GetCanvasText()}));
  _ctx.gameInfoView->SetMain(
      {_ctx.gameState, _ctx._levelIndex, _ctx.levelCounter, _ctx.drag, _ctx.aimPosition, _ctx.onClick});
}

}  // namespace evac
