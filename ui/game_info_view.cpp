#include "ui/game_info_view.h"

#include "core/lifetime.h"
#include "engine/content/scene_manager.h"
#include "engine/loop/engine.h"

namespace evac {

void GameInfoView::SetMain(ctx context) {
  _ctx = std::move(context);
  sceneCount = GetEngine().GetSystem<engine::SceneManager>().SceneCountInBuild() - 1;
  engine::Ref<GameInfoView> self(this);
  AddTo(_ctx._levelIndex->Subscribe([self](int i) {
          if (self) self->LevelConunter(i);
        }),
        *this);
}

void GameInfoView::LevelConunter(int i) {
  if (levelnumText) levelnumText->SetValue("Level " + std::to_string(i + 1));
}

}  // namespace evac
