#pragma once
// The follow camera's presenter: nothing to decide, it only takes its place in the tree.

#include "core/base_disposable.h"

namespace evac {

class CameraPm : public BaseDisposable {
 public:
  struct ctx {};

  explicit CameraPm(ctx context) : _ctx(context) {}

 private:
  [[maybe_unused]] ctx _ctx;  // empty: the presenter decides nothing
};

}  // namespace evac
