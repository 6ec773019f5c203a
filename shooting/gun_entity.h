#pragma once
// The level's gun: made from the gun template at the origin (its view places it at once), owned
// and destroyed with the level.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace evac {

class GunPM;
class GunView;

class GunEntity : public BaseDisposable {
 public:
  struct Ctx {
    engine::Ref<engine::SceneObject> view;  // the gun template
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
  };

  explicit GunEntity(Ctx ctx);

 protected:
  void OnDispose() override;

 private:
  Ctx _ctx;
  engine::Ref<GunView> _view;
  std::shared_ptr<GunPM> _pm;
};

}  // namespace evac
