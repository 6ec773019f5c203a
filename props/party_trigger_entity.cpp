/*
 * Assembles a party trigger: places the view, hands the presenter to the base class through
 * AddUnsafe, then gives the view its party number and event.
 */
#include "props/party_trigger_entity.h"

#include <utility>

#include "app/prop_object.h"
#include "props/party_trigger_pm.h"
#include "props/party_trigger_view.h"

namespace evac {

PartyTriggerEntity::PartyTriggerEntity(ctx context) : _ctx(std::move(context)) {
  const LevelContainer::PartyTriggerObject& record = *_ctx.trigger;
  _view =
      PlaceProp<PartyTriggerView>(_ctx.view, record.position, record.roatation, "party trigger");
  _pm = AddUnsafe(std::make_shared<PartyTriggerPm>(PartyTriggerPm::ctx{}));
  // Until this call the view has no party event and ignores whatever enters.
  _view->SetMain({.num = record.partyNum, .party = _ctx.party});
}

void PartyTriggerEntity::OnDispose() {
  BaseDisposable::OnDispose();
  DestroyProp(_view);
}

}  // namespace evac
