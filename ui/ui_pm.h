#pragma once
// The floating-text presenter of the user interface. It holds what floating texts will need;
// it shows none yet.

#include <memory>

#include "core/base_disposable.h"
#include "core/reactive_trigger.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace evac {

class CanvasTextView;

class UIpm : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ReactiveTrigger> _destroy;
    engine::Ref<engine::Transform> disposableCanvas;
    engine::Ref<CanvasTextView> view;  // the floating-text template
  };

  explicit UIpm(ctx context) : _ctx(std::move(context)) {}

 private:
  ctx _ctx;
};

}  // namespace evac
