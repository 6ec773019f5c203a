#include "ui/sound_switch_view.h"

#include "app/game_sounds.h"
#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace evac {

void SoundSwitchView::OnCreate() {
  engine::Ref<SoundSwitchView> self(this);
  button->AddPressHandler([self] {
    if (self) self->Toggle();
  });
  ShowState();
}

void SoundSwitchView::Toggle() {
  engine::Audio& audio = GetEngine().GetSystem<engine::Audio>();
  audio.SetEnabled(!audio.Enabled());
  // After the switch: turning sound on is heard, turning it off is not.
  PlaySound(sounds::kButton);
  ShowState();
}

void SoundSwitchView::ShowState() {
  const bool on = GetEngine().GetSystem<engine::Audio>().Enabled();
  icon->SetShape(on ? engine::ImageShape::Speaker : engine::ImageShape::SpeakerOff);
}

}  // namespace evac
