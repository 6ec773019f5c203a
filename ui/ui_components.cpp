/*
 * Ties the user interface's component types to the names used in content documents, and their
 * scene-set members to field names. The names are plain strings: the compiler checks the member
 * pointers but not the text, so a class or member can be renamed in code as long as its string
 * here stays the same.
 */
#include "ui/ui_components.h"

#include "engine/content/component_registry.h"
#include "shooting/aim_view.h"
#include "ui/button_screen.h"
#include "ui/canvas_text_view.h"
#include "ui/drag_to_shoot.h"
#include "ui/finish_text_view.h"
#include "ui/game_info_view.h"
#include "ui/paused_view.h"
#include "ui/sound_switch_view.h"
#include "ui/start_count_view.h"

namespace evac {

void RegisterUiComponents(engine::ComponentRegistry& registry) {
  // GameInfoView tests levelnumText before use, but SetMain dereferences the four screens
  // unchecked, so they have to be set.
  registry.Register<GameInfoView>("GameInfoView")
      .RequiredField("levelnumText", &GameInfoView::levelnumText)
      .RequiredField("aimView", &GameInfoView::aimView)
      .RequiredField("canvas", &GameInfoView::canvas)
      .RequiredField("_dragToShootScreen", &GameInfoView::_dragToShootScreen)
      .RequiredField("_resultScreen", &GameInfoView::_resultScreen)
      .RequiredField("_failScreen", &GameInfoView::_failScreen)
      .RequiredField("_startCount", &GameInfoView::_startCount);
  registry.Register<DragToShoot>("DragToShoot");
  registry.Register<StartCountView>("StartCountView")
      .RequiredField("_text", &StartCountView::_text);
  registry.Register<ResultView>("ResultView").RequiredField("_button", &ResultView::_button);
  registry.Register<FailView>("FailView").RequiredField("_button", &FailView::_button);
  // Both references are used as soon as OnCreate runs, so they must be bound before it.
  registry.Register<SoundSwitchView>("SoundSwitchView")
      .RequiredField("button", &SoundSwitchView::button)
      .RequiredField("icon", &SoundSwitchView::icon);
  // OnCreate dereferences panel at once, through ShowState.
  registry.Register<PausedView>("PausedView").RequiredField("panel", &PausedView::panel);
  registry.Register<CanvasTextView>("CanvasTextView");
  registry.Register<FinishTextView>("FinishTextView")
      .RequiredField("screen", &FinishTextView::screen)
      .RequiredField("lvlComplite", &FinishTextView::lvlComplite)
      .RequiredField("distance", &FinishTextView::distance)
      .RequiredField("coins", &FinishTextView::coins)
      .RequiredField("bonus", &FinishTextView::bonus)
      .RequiredField("total", &FinishTextView::total)
      .RequiredField("confirmButton", &FinishTextView::confirmButton);
}

}  // namespace evac
