#pragma once
// The follow camera's presenter: nothing to decide, it only takes its place in the tree.

#include "core/base_disposable.h"

namespace evac {

class CameraPm : public BaseDisposable {
 public:
  struct ctx {};

  explicit CameraPm(ctx context) : _ctx(context) {}

 private:
  ctx _ctx;
};

}  // namespace evac
