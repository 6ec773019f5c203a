#include "ui/ui_components.h"

#include "engine/content/component_registry.h"
#include "shooting/aim_view.h"
#include "ui/game_info_view.h"

namespace evac {

void RegisterUiComponents(engine::ComponentRegistry& registry) {
  registry.Register<GameInfoView>("GameInfoView")
      .RequiredField("levelnumText", &GameInfoView::levelnumText)
      .RequiredField("aimView", &GameInfoView::aimView)
      .RequiredField("canvas", &GameInfoView::canvas);
}

}  // namespace evac
