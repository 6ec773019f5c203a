/*
 * Hides the marker when the entering collider's own object carries an IPartyStarter that may
 * trigger; other entries leave it in view.
 */
#include "props/help_view.h"

#include "app/party_starter.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "props/prop_trace.h"

namespace evac {

void HelpView::OnTriggerBegin(engine::Ref<engine::Collider> other) {
  const engine::Collider* entering = other.TryGet();
  if (!entering) return;
  const auto starter = entering->Owner().FindComponent<IPartyStarter>();
  if (!starter || !starter->canTrigger()) return;
  TraceProp(*this, "help_hidden", {{"by", entering->Owner().Name()}});
  // Deactivated, not destroyed: HelpEntity destroys the object at disposal.
  Owner().SetActive(false);
}

}  // namespace evac
