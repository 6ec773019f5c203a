#pragma once
// The "Paused" overlay: a dim panel over the whole screen with the word, up exactly while the
// game stands paused because its window went to the background during play.

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/background_pause.h"

namespace evac {

class PausedView : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> panel;  // set in the scene

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void ShowState();

  std::shared_ptr<engine::BackgroundPause::Subscription> pauseWatch_;
};

}  // namespace evac
