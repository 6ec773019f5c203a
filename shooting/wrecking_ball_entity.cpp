/*
 * Places one wrecking-ball prop from its level record and gives its view the shared aim-target
 * list and the record's aim index; disposal runs the base class first, then destroys the prop.
 */
#include "shooting/wrecking_ball_entity.h"

#include <utility>

#include "app/prop_object.h"
#include "shooting/wrecking_ball_view.h"

namespace evac {

WreckingBallEntity::WreckingBallEntity(Ctx ctx) : _ctx(std::move(ctx)) {
  const LevelContainer::WreckingBallObject& record = *_ctx.wreckinBall;
  _view =
      PlaceProp<WreckingBallView>(_ctx.view, record.position, record.roatation, "wrecking ball");
  BuildOrDispose([&] {
    _view->SetMain(WreckingBallView::Ctx{.flyCamerasIamObject = _ctx.flyCamerasIamObject,
                                         ._aimIndex = record.aimIndex});
  });
}

void WreckingBallEntity::OnDispose() {
  BaseDisposable::OnDispose();
  DestroyProp(_view);
}

}  // namespace evac
