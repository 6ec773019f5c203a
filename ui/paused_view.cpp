/*
 * Matches the panel to the engine's paused flag at creation and whenever the background-pause
 * watch fires, until destruction cancels the watch.
 */
#include "ui/paused_view.h"

#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"

namespace evac {

void PausedView::OnCreate() {
  engine::Ref<PausedView> self(this);
  pauseWatch_ = GetEngine().GetBackgroundPause().Subscribe([self] {
    if (self) self->ShowState();
  });
  ShowState();
}

void PausedView::OnDestroyed() {
  if (pauseWatch_) pauseWatch_->Cancel();
}

void PausedView::ShowState() { panel->SetActive(GetEngine().Paused()); }

}  // namespace evac
