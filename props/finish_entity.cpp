/*
 * Places the finish object, creates the presenter on the game state, then hands the view the
 * shared state. Placing comes before the guarded part, so a failure there has an object to clean
 * up.
 */
#include "props/finish_entity.h"

#include <utility>

#include "app/prop_object.h"
#include "props/finish_pm.h"
#include "props/finish_view.h"

namespace evac {

FinishEntity::FinishEntity(ctx context) : _ctx(std::move(context)) {
  _view = PlaceProp<FinishView>(_ctx.view, _ctx.finish->position, _ctx.finish->roatation, "finish");
  BuildOrDispose([&] {  // a finish that cannot be set up leaves no object behind
    _pm = AddUnsafe(std::make_shared<FinishPm>(FinishPm::ctx{.gameState = _ctx.gameState}));
    _view->SetMain({.gameState = _ctx.gameState,
                    .cam_target = _ctx.cam_target,
                    .zombies = _ctx.zombies,
                    .survivors = _ctx.survivors});
  });
}

void FinishEntity::OnDispose() {
  // The base class is disposed before the view's object is destroyed.
  BaseDisposable::OnDispose();
  DestroyProp(_view);
}

}  // namespace evac
