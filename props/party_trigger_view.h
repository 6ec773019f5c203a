#pragma once
// A trigger volume on the course that starts a waiting party: the first runner that may start
// parties (a running civilian) to walk in calls the party's number, and the trigger switches its
// volume off for good. Zombies and waiting civilians pass without effect.

#include <memory>

#include "core/reactive_event.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace evac {

class PartyTriggerView : public engine::Component {
 public:
  struct ctx {
    int num = 0;
    std::shared_ptr<ReactiveEvent<int>> party;
  };

  void SetMain(ctx context);

  void OnTriggerBegin(engine::Ref<engine::Collider> other) override;

  int partyNum = 0;

 private:
  ctx _ctx;
};

}  // namespace evac
