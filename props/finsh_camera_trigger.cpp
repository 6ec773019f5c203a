/*
 * Turns the first accepted entry into an `enter` notification; entries before SetMain are ignored
 * and leave `reached` unset.
 */
#include "props/finsh_camera_trigger.h"

#include "props/finisher_entry.h"

namespace evac {

void FinshCameraTrigger::OnTriggerBegin(engine::Ref<engine::Collider> other) {
  if (reached || !_ctx.enter || !IsFinisher(other)) return;
  _ctx.enter->Notify();
  reached = true;
}

}  // namespace evac
