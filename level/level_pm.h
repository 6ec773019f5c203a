#pragma once
// The presenter of one running level: owns the level's shared crowd state, spawns every object of
// the level description, and keeps the crowd's order, centre and lose condition current.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "app/icontent.h"
#include "app/level.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace evac {

class LevelPm : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<IContent> content;
    std::shared_ptr<ObservableValue<GameState>> gameState;
    std::shared_ptr<const evac::Level> Level;
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    std::shared_ptr<ObservableValue<glm::vec3>> look_point;
    std::shared_ptr<ObservableValue<engine::Ref<engine::Transform>>> cam_target;
  };

  explicit LevelPm(ctx context);

 private:
  ctx _ctx;
};

}  // namespace evac
