#pragma once
// One help point of a level: places the marker at its record. Disposing it destroys the marker.

#include <memory>

#include "app/level_container.h"
#include "core/base_disposable.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace evac {

class HelpView;

class HelpEntity : public BaseDisposable {
 public:
  struct ctx {
    engine::Ref<engine::SceneObject> view;  // the help point template
    std::shared_ptr<const LevelContainer::HelpObject> help;
  };

  explicit HelpEntity(ctx context);

 protected:
  void OnDispose() override;

 private:
  engine::Ref<HelpView> _view;
  ctx _ctx;
};

}  // namespace evac
