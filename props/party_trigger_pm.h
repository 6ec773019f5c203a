#pragma once
// The party trigger's presenter: the trigger has no logic beyond its view.

#include "core/base_disposable.h"

namespace evac {

class PartyTriggerPm : public BaseDisposable {
 public:
  struct ctx {};

  explicit PartyTriggerPm(ctx context) : _ctx(context) {}

 private:
  [[maybe_unused]] ctx _ctx;  // empty: the trigger decides nothing here
};

}  // namespace evac
