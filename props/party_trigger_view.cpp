#include "props/party_trigger_view.h"

#include "app/party_starter.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "props/prop_trace.h"

namespace evac {

void PartyTriggerView::SetMain(ctx context) {
  _ctx = std::move(context);
  partyNum = _ctx.num;
}

void PartyTriggerView::OnTriggerBegin(engine::Ref<engine::Collider> other) {
  if (!_ctx.party) return;  // a trigger no level has set up
  const engine::Collider* entering = other.TryGet();
  if (!entering) return;
  const auto starter = entering->Owner().FindComponent<IPartyStarter>();
  if (!starter || !starter->canTrigger()) return;

  TraceProp(*this, "party_start", {{"party", partyNum}, {"by", entering->Owner().Name()}});
  _ctx.party->Notify(partyNum);
  // Fired once: a later entry, even in this same step, finds the volume gone.
  for (const auto& collider : Owner().FindComponents<engine::Collider>()) {
    if (collider->IsTrigger()) collider->SetEnabled(false);
  }
}

}  // namespace evac
