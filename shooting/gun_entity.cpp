/*
 * Creates the gun prop at the origin with no rotation, then its presenter, and connects the view
 * to the aim position and game state; disposal runs the base class before destroying the prop.
 */
#include "shooting/gun_entity.h"

#include <utility>

#include "app/prop_object.h"
#include "shooting/gun_pm.h"
#include "shooting/gun_view.h"

namespace evac {

GunEntity::GunEntity(Ctx ctx) : _ctx(std::move(ctx)) {
  _view = PlaceProp<GunView>(_ctx.view, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), "gun");
  BuildOrDispose([this] {
    _pm = AddUnsafe(std::make_shared<GunPM>(GunPM::Ctx{}));
    _view->SetMain(GunView::Ctx{.aimPosition = _ctx.aimPosition, .gameState = _ctx.gameState});
  });
}

void GunEntity::OnDispose() {
  BaseDisposable::OnDispose();
  DestroyProp(_view);
}

}  // namespace evac
