/*
 * Passes its ctx on to a LevelPm and owns the result, so the level lives and is disposed together
 * with this object.
 */
#pragma once
// Wraps the level presenter of one prepared level.

#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "app/icontent.h"
#include "app/level.h"
#include "app/level_rewards.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "level/level_pm.h"

namespace evac {

class LevelEntity : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<IContent> content;
    // The type is written with its namespace because the member has the same name and would hide
    // it.
    std::shared_ptr<const evac::Level> Level;
    std::shared_ptr<ObservableValue<GameState>> gameState;
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    std::shared_ptr<ObservableValue<glm::vec3>> look_point;
    std::shared_ptr<ObservableValue<engine::Ref<engine::Transform>>> cam_target;
    LevelRewards rewards{};
  };

  explicit LevelEntity(ctx context)
      : _ctx(std::move(context)),
        _pm(AddUnsafe(std::make_shared<LevelPm>(LevelPm::ctx{
            .content = _ctx.content,
            .gameState = _ctx.gameState,
            .Level = _ctx.Level,
            .aimPosition = _ctx.aimPosition,
            .look_point = _ctx.look_point,
            .cam_target = _ctx.cam_target,
            .rewards = _ctx.rewards,
        }))) {}

 private:
  // Must stay declared before _pm: members are initialised in this order, and the presenter's ctx
  // is filled from _ctx.
  ctx _ctx;
  // Built in the constructor, so an exception while building the level comes out of there.
  std::shared_ptr<LevelPm> _pm;
};

}  // namespace evac
