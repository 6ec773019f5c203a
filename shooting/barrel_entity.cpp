#include "shooting/barrel_entity.h"

#include <utility>

#include "shooting/barrel_view.h"
#include "shooting/prop_object.h"

namespace evac {

BarrelEntity::BarrelEntity(Ctx ctx) : _ctx(std::move(ctx)) {
  const LevelContainer::BarrelObject& record = *_ctx.barrel;
  _view = InstantiateView<BarrelView>(_ctx.view, record.position, record.roatation, "BarrelView");
  BuildOrDispose([&] {
    _view->SetMain(BarrelView::Ctx{.flyCamerasIamObject = _ctx.flyCamerasIamObject, ._aimIndex = record.aimIndex});
  });
}

void BarrelEntity::OnDispose() {
  BaseDisposable::OnDispose();
  DestroyViewObject(_view);
}

}  // namespace evac
