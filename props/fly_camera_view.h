#pragma once
// A camera shot placed by the level designer to show one shootable prop after play begins: from
// `delay` ms after the state becomes PLAY, for two seconds, the fly camera's object is active and
// its virtual camera, looking at the prop registered under the same aim index, takes the view.

#include <memory>
#include <vector>

#include "app/aim_object.h"
#include "app/game_enums.h"
#include "core/observable_value.h"
#include "engine/async/routine.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace evac {

class FlyCameraView : public engine::Component {
 public:
  static constexpr int kShotMs = 2000;

  using AimObjectList = std::vector<AimObject>;

  struct ctx {
    int _aimIndex = 0;
    int _delay = 0;  // milliseconds
    std::shared_ptr<ObservableValue<GameState>> gameState;
    std::shared_ptr<ObservableValue<std::shared_ptr<AimObjectList>>> flyCamerasIamObject;
  };

  // Set-up by the fly camera's entity, once: the look-at target is chosen from the current aim
  // targets at once, and every change to PLAY starts a shot.
  void SetMain(ctx context);
  // Looks at the last entry of `aims` with this camera's aim index; none keeps the template's.
  void Aim(const std::shared_ptr<AimObjectList>& aims);
  void ReactGameState(GameState state);
  // The shot; returns at once. Without a look-at target there is nothing to show.
  void TurnOn();

  ctx _ctx;
  int delay = 0;
  int aimIndex = 0;
  engine::Ref<engine::VirtualCamera> vCam;  // the object's own

 private:
  static engine::Routine Shot(engine::Ref<FlyCameraView> self);
};

}  // namespace evac
