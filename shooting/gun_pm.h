#pragma once
// The gun's presenter: the gun has no logic of its own beyond its view.

#include "core/base_disposable.h"

namespace evac {

class GunPM : public BaseDisposable {
 public:
  struct Ctx {};

  explicit GunPM(Ctx ctx) : _ctx(ctx) {}

 private:
  [[maybe_unused]] Ctx _ctx;  // empty: the gun decides nothing
};

}  // namespace evac
