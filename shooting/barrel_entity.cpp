/*
 * Places one barrel prop from its level record, then hands its view the shared aim-target list and
 * the record's aim index; disposal runs the base class first and destroys the prop last.
 */
#include "shooting/barrel_entity.h"

#include <utility>

#include "app/prop_object.h"
#include "shooting/barrel_view.h"

namespace evac {

BarrelEntity::BarrelEntity(Ctx ctx) : _ctx(std::move(ctx)) {
  const LevelContainer::BarrelObject& record = *_ctx.barrel;
  _view = PlaceProp<BarrelView>(_ctx.view, record.position, record.roatation, "barrel");
  BuildOrDispose([&] {
    _view->SetMain(BarrelView::Ctx{.flyCamerasIamObject = _ctx.flyCamerasIamObject,
                                   ._aimIndex = record.aimIndex});
  });
}

void BarrelEntity::OnDispose() {
  BaseDisposable::OnDispose();
  DestroyProp(_view);
}

}  // namespace evac
