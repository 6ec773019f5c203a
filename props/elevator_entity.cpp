#include "props/elevator_entity.h"

#include <utility>

#include "app/prop_object.h"
#include "props/elevator_view.h"

namespace evac {

ElevatorEntity::ElevatorEntity(ctx context) : _ctx(std::move(context)) {
  const LevelContainer::ElevatorObject& record = *_ctx.elevator;
  _view = PlaceProp<ElevatorView>(_ctx.view, record.position, record.roatation, "elevator");
  BuildOrDispose([&] {  // an elevator that cannot be set up leaves no object behind
    _view->SetMain({.PartyNum = record.party, .index = record.index, .party = _ctx.party});
  });
}

void ElevatorEntity::OnDispose() {
  BaseDisposable::OnDispose();
  DestroyProp(_view);
}

}  // namespace evac
