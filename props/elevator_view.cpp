#include "props/elevator_view.h"

#include <stdexcept>

#include "core/lifetime.h"
#include "engine/anim/animator.h"
#include "engine/scene/scene_object.h"
#include "props/prop_trace.h"

namespace evac {

void ElevatorView::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  partyNum = _ctx.PartyNum;
  index = _ctx.index;
  anim = Owner().FindComponent<engine::Animator>();
  if (!anim) {
    throw std::runtime_error("the elevator \"" + Owner().Name() + "\" has no Animator to open");
  }

  engine::Ref<ElevatorView> self(this);
  AddTo(_ctx.party->SubscribeWithSkip([self](int i) {
    if (self) self->StartParty(i);
  }),
        *this);
}

void ElevatorView::StartParty(int i) { Opening(engine::Ref<ElevatorView>(this), i); }

engine::Routine ElevatorView::Opening(engine::Ref<ElevatorView> self, int i) {
  if (i != self->partyNum) co_return;
  if (!self->vcam) {
    // An elevator that went away during the wait fails its next step, which the log reports.
    if (i != 0) co_await engine::Delay(kOpenDelayMs);
    self->Open();
    co_return;
  }
  try {
    self->vcam->Owner().SetActive(true);
    co_await engine::Delay(kOpenDelayMs);
    self->Open();
    co_await engine::Delay(kOpenDelayMs);
    self->vcam->Owner().SetActive(false);
  } catch (const engine::DestroyedObjectError&) {
    // The level went away during the shot: there is nothing left to show.
  }
}

void ElevatorView::Open() {
  anim->SetTrigger("Open");
  if (fx) fx->Owner().SetActive(true);
  TraceProp(*this, "elevator_open", {{"party", partyNum}, {"camera", static_cast<bool>(vcam)}});
}

}  // namespace evac
