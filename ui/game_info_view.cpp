#include "ui/game_info_view.h"

#include "core/lifetime.h"
#include "engine/content/scene_manager.h"
#include "engine/loop/engine.h"
#include "shooting/aim_entity.h"

namespace evac {

void GameInfoView::SetMain(ctx context) {
  _ctx = std::move(context);
  sceneCount = GetEngine().GetSystem<engine::SceneManager>().SceneCountInBuild() - 1;
  engine::Ref<GameInfoView> self(this);
  AddTo(_ctx._levelIndex->Subscribe([self](int i) {
          if (self) self->LevelConunter(i);
        }),
        *this);
  CreateAim();
}

// The reticle lives as long as the HUD.
void GameInfoView::CreateAim() {
  _aim = AddTo(std::make_shared<AimEntity>(AimEntity::Ctx{
                   .view = aimView,
                   .drag = _ctx.drag,
                   .aimPosition = _ctx.aimPosition,
                   .canvas = canvas,
                   .gameState = _ctx.gameState,
               }),
               *this);
}

void GameInfoView::LevelConunter(int i) {
  if (levelnumText) levelnumText->SetValue("Level " + std::to_string(i + 1));
}

}  // namespace evac
