#pragma once
// The approach volume a little before the finish line: the first runner that may finish (a
// civilian) to enter it fires the finish's `enter`, which switches to the approach camera.

#include <memory>

#include "core/reactive_trigger.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace evac {

class FinshCameraTrigger : public engine::Component {
 public:
  struct Ctx {
    std::shared_ptr<ReactiveTrigger> enter;
  };

  void SetMain(Ctx ctx) { _ctx = std::move(ctx); }

  void OnTriggerBegin(engine::Ref<engine::Collider> other) override;

  Ctx _ctx;
  bool reached = false;
};

}  // namespace evac
