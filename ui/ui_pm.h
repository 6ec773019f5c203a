#pragma once
// The floating-text presenter: turns each request into a text on the floating-text canvas, near
// the request's point of the scene, and clears the canvas when a level is torn down.

#include <memory>

#include "app/cnavas_text_object.h"
#include "core/base_disposable.h"
#include "core/reactive_event.h"
#include "core/reactive_trigger.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace evac {

class CanvasTextView;

class UIpm : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<IReadOnlyReactiveTrigger> _destroy;
    engine::Ref<engine::Transform> disposableCanvas;  // parent of every floating text
    engine::Ref<CanvasTextView> view;                 // the floating-text template
    std::shared_ptr<IReadOnlyReactiveEvent<CnavasTextObject>> showCanvasText;  // the requests
  };

  // Subscribes to the requests and the teardown, where the record has them.
  explicit UIpm(ctx context);

  // One floating text for `obj`, on the canvas at a random point near obj.position, as the main
  // camera sees it. Nothing when there is no main camera, when the point lies behind it, or when
  // the canvas or the template is missing.
  void CreateCanvasText(const CnavasTextObject& obj);
  // Destroys every floating text.
  void ClearCanvas();

 private:
  ctx _ctx;
  engine::Ref<CanvasTextView> view;
};

}  // namespace evac
