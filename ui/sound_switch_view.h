#pragma once
// The sound switch on the start screen. A press turns the game's sound off or on (the audio
// service stores the choice, read again at the next start); the icon shows a sounding
// loudspeaker while sound is on and a struck-through one while it is off. It needs nothing of the
// game but the engine's audio service, so it wires itself up when it is created.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace evac {

class SoundSwitchView : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> icon;

  void OnCreate() override;

  void Toggle();

 private:
  void ShowState();
};

}  // namespace evac
