/*
 * A help marker needs no set-up beyond its placement, so the constructor makes no SetMain call;
 * disposal runs the base class first.
 */
#include "props/help_entity.h"

#include <utility>

#include "app/prop_object.h"
#include "props/help_view.h"

namespace evac {

HelpEntity::HelpEntity(ctx context) : _ctx(std::move(context)) {
  _view = PlaceProp<HelpView>(_ctx.view, _ctx.help->position, _ctx.help->roatation, "help point");
}

void HelpEntity::OnDispose() {
  BaseDisposable::OnDispose();
  DestroyProp(_view);
}

}  // namespace evac
