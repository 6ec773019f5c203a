/*
 * Turns away whatever may not finish: a collider that is gone, an object without a Finisher, or a
 * Finisher that refuses.
 */
#include "props/finisher_entry.h"

#include "app/finisher.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace evac {

bool IsFinisher(const engine::Ref<engine::Collider>& entering) {
  const engine::Collider* collider = entering.TryGet();
  if (!collider) return false;
  const auto finisher = collider->Owner().FindComponent<Finisher>();
  return finisher && finisher->canFinish();
}

}  // namespace evac
