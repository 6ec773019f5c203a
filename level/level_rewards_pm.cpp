/*
 * Turns two inputs, the crowd's centre and the game state, into a running distance and one payment
 * at the end. The constructor zeroes the shown distance before subscribing, so nothing reported
 * through a subscription is wiped by the reset.
 */
#include "level/level_rewards_pm.h"

#include <algorithm>
#include <cmath>

#include "app/saturating_add.h"

namespace evac {

LevelRewardsPm::LevelRewardsPm(ctx context) : _ctx(std::move(context)) {
  if (_ctx.rewards.flyDistance) _ctx.rewards.flyDistance->SetValue(0.0f);
  AddUnsafe(_ctx.crowdCentre->Subscribe([this](const glm::vec3& centre) { Track(centre); }));
  AddUnsafe(_ctx.gameState->Subscribe([this](GameState state) { ReactGameState(state); }));
}

float LevelRewardsPm::Progress(glm::vec3 start, glm::vec3 finish, glm::vec3 point) {
  const glm::vec3 way = finish - start;
  const float length = glm::length(way);
  // Start and finish practically coincide, so there is no direction to normalise; the straight
  // distance is returned, without an upper bound.
  if (length < 1e-4f) return glm::length(point - start);
  // Sideways movement doesn't count: from (0,0,0) to (0,0,10), the point (3,0,4) gives 4 and
  // (0,0,12) gives 10.
  return std::clamp(glm::dot(point - start, way / length), 0.0f, length);
}

void LevelRewardsPm::Track(glm::vec3 centre) {
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z)) return;
  furthest = std::max(furthest, Progress(_ctx.startPlace, _ctx.finishPlace, centre));
  if (_ctx.rewards.flyDistance) _ctx.rewards.flyDistance->SetValue(furthest);
}

void LevelRewardsPm::ReactGameState(GameState state) {
  if (state == GameState::PLAY) played = true;
  if (played && (state == GameState::JUMPTOHELICOPTER || state == GameState::FINISH))
    PaySurvivors();
}

void LevelRewardsPm::PaySurvivors() {
  // Both ending states lead here; the first one pays and the second finds the flag set.
  if (paid) return;
  paid = true;
  int bonus = 0;
  for (const auto& man : *_ctx.survivors->Value()) {
    if (man && !man->isWaiting()) bonus = SaturatingAdd(bonus, _ctx.rewards.bonusPerSurvivor);
  }
  if (_ctx.rewards.bonusCoinsLvl) _ctx.rewards.bonusCoinsLvl->SetValue(bonus);
  _ctx.rewards.AddCoins(bonus);
}

}  // namespace evac
