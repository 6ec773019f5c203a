#pragma once
// An elevator that opens for one party: when the party's number is called it plays "Open" and
// switches its effect on. One with a camera of its own shows the opening: the camera takes the
// view at once, the doors open a second later, and a second after that the view goes back.

#include <memory>

#include "app/game_enums.h"
#include "core/reactive_event.h"
#include "engine/async/routine.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {
class Animator;
}

namespace evac {

class ElevatorView : public engine::Component {
 public:
  // A party other than 0 opens a camera-less elevator this long after its call; with a camera,
  // the doors open this long into the shot, and the shot lasts twice as long.
  static constexpr int kOpenDelayMs = 1000;

  struct Ctx {
    int PartyNum = 0;
    int index = 0;
    std::shared_ptr<ReactiveEvent<int>> party;
  };

  // Set-up by the elevator's entity, once. Hears only the party calls made after it.
  void SetMain(Ctx ctx);
  // The opening for party `i`, if it is this elevator's; returns at once.
  void StartParty(int i);

  Ctx _ctx;
  ElevtorType type = ElevtorType::red;  // from the template
  int partyNum = 0;
  int index = 0;
  engine::Ref<engine::Animator> anim;       // the object's own
  engine::Ref<engine::Transform> fx;        // from the template; may be empty
  engine::Ref<engine::VirtualCamera> vcam;  // from the template; may be empty

 private:
  void Open();
  static engine::Routine Opening(engine::Ref<ElevatorView> self, int i);
};

}  // namespace evac
