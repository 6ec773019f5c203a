#include "autoplay/target_choice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autoplay/keep_out.h"
#include "autoplay/reticle_steering.h"
#include "shooting/ball.h"
#include "shooting/barrel_view.h"

namespace evac {

namespace {

// A barrel is worth its blast when this many zombies will be well inside it.
constexpr float kBarrelReach = BarrelView::EXPLOSION_RADIUS - 1.5f;
constexpr int kBarrelBunch = 4;
// A falling ball crushes what is under it, and a little around.
constexpr float kBallReach = 2.4f;
constexpr int kBallBunch = 2;
// The time a shot takes to land once the reticle is on its way, on top of the travel.
constexpr float kShotDelaySeconds = 0.15f;

// Nearness to the civilian at the back counts most: each place further forward counts this
// much more distance.
constexpr float kRankWeight = 0.3f;
// Of two similar threats, the one nearer the reticle: world units a reticle pixel.
constexpr float kTravelWeight = 0.01f;
// A new threat takes over from the current pick only when it is clearly worse.
constexpr float kSwitchRatio = 0.6f;
// Sitting on a target this long without it going down means something is in the way.
constexpr double kNoEffectMs = 350.0;
constexpr double kShunMs = 1000.0;

float Flat(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A body stands this many times as tall on the screen as it is wide, about its chest.
constexpr float kBodyTallness = 2.2f;

// Whether a shield stands between the camera and the zombie's chest.
bool Hidden(const Sight& sight, const SeenTarget& zombie) {
  return std::any_of(
      sight.Shields().begin(), sight.Shields().end(), [&zombie](const SeenTarget& shield) {
        if (!shield.inFront || shield.depth >= zombie.depth) return false;
        const glm::vec2 off = glm::abs(shield.screen - zombie.screen);
        return off.x < shield.screenRadius && off.y < shield.screenRadius * kBodyTallness;
      });
}

// How many zombies will stand within `reach` of `point` after `seconds`.
int Bunch(const Sight& sight, glm::vec3 point, float reach, float seconds) {
  int count = 0;
  for (const SeenTarget& zombie : sight.Zombies()) {
    if (Flat(zombie.world + zombie.velocity * seconds, point) <= reach) ++count;
  }
  return count;
}

float TravelSeconds(const Sight& sight, const SeenTarget& target) {
  const float pixels = glm::distance(sight.Reticle().position, target.screen);
  return pixels / ReticleSteering::TopSpeed(sight.Canvas()) + kShotDelaySeconds;
}

// Seconds a released ball takes to come down to the middle of the zombies' bodies.
float FallSeconds(const Sight& sight, const SeenTarget& ball) {
  float below = ball.world.y - ball.radius;
  for (const SeenTarget& zombie : sight.Zombies()) below = std::min(below, zombie.world.y);
  const float drop = std::max(ball.world.y - ball.radius - below, 0.0f);
  const float push = -Ball::kReleasePush.y;
  const float gravity = std::max(sight.Gravity(), 0.1f);
  return (-push + std::sqrt(push * push + 2.0f * gravity * drop)) / gravity;
}

int Worth(const Sight& sight, const SeenProp& prop) {
  const float travel = TravelSeconds(sight, prop);
  if (prop.kind == PropKind::barrel) return Bunch(sight, prop.world, kBarrelReach, travel);
  return Bunch(sight, prop.world, kBallReach, travel + FallSeconds(sight, prop));
}

int Needed(const SeenProp& prop) {
  return prop.kind == PropKind::barrel ? kBarrelBunch : kBallBunch;
}

}  // namespace

std::optional<SeenTarget> TargetChoice::Choose(const Sight& sight, double nowMs) {
  std::erase_if(shunned_, [nowMs](const Shunned& s) { return !s.object || s.untilMs <= nowMs; });
  std::optional<SeenTarget> target = ChooseProp(sight);
  if (!target) target = ChooseZombie(sight);
  if (!target) {
    current_ = {};
    return std::nullopt;
  }
  if (!(target->object == current_)) {
    current_ = target->object;
    onTargetSinceMs_ = -1.0;
  }
  WatchForNoEffect(sight, *target, nowMs);
  return target;
}

std::optional<SeenTarget> TargetChoice::ChooseProp(const Sight& sight) const {
  const SeenProp* best = nullptr;
  int bestWorth = 0;
  for (const SeenProp& prop : sight.Props()) {
    if (!prop.onScreen || IsShunned(prop.object)) continue;
    const int worth = Worth(sight, prop);
    // Once picked, a prop stays picked a little below its bar, so that the aim does not waver.
    const int needed = Needed(prop) - (prop.object == current_ ? 1 : 0);
    if (worth >= needed && worth > bestWorth) {
      best = &prop;
      bestWorth = worth;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

std::optional<SeenTarget> TargetChoice::ChooseZombie(const Sight& sight) const {
  const auto& survivors = sight.Survivors();
  auto threat = [&](const SeenTarget& zombie) {
    float nearest = survivors.empty() ? 0.0f : std::numeric_limits<float>::max();
    for (size_t rank = 0; rank < survivors.size(); ++rank) {
      const float weight = 1.0f + kRankWeight * static_cast<float>(rank);
      nearest = std::min(nearest, Flat(zombie.world, survivors[rank]) * weight);
    }
    return nearest + kTravelWeight * glm::distance(zombie.screen, sight.Reticle().position);
  };

  // A zombie in front of a prop's face cannot be shot without the prop.
  const std::vector<ScreenCapsule> spare = PropsToSpare(sight, {});
  const SeenTarget* best = nullptr;
  const SeenTarget* current = nullptr;
  float bestThreat = std::numeric_limits<float>::max();
  float currentThreat = 0.0f;
  for (const SeenTarget& zombie : sight.Zombies()) {
    if (!zombie.onScreen || IsShunned(zombie.object) || AnyHolds(spare, zombie.screen) ||
        Hidden(sight, zombie)) {
      continue;
    }
    const float t = threat(zombie);
    if (t < bestThreat) {
      best = &zombie;
      bestThreat = t;
    }
    if (zombie.object == current_) {
      current = &zombie;
      currentThreat = t;
    }
  }
  if (current && bestThreat >= currentThreat * kSwitchRatio) return *current;
  if (!best) return std::nullopt;
  return *best;
}

bool TargetChoice::IsShunned(const engine::Ref<engine::SceneObject>& object) const {
  return std::any_of(shunned_.begin(), shunned_.end(),
                     [&object](const Shunned& s) { return s.object == object; });
}

void TargetChoice::WatchForNoEffect(const Sight& sight, const SeenTarget& target, double nowMs) {
  const float off = glm::distance(sight.Reticle().position, target.screen);
  if (off > std::max(target.screenRadius, 1.0f)) {
    onTargetSinceMs_ = -1.0;
    return;
  }
  if (onTargetSinceMs_ < 0.0) onTargetSinceMs_ = nowMs;
  if (nowMs - onTargetSinceMs_ < kNoEffectMs) return;
  shunned_.push_back({target.object, nowMs + kShunMs});
  current_ = {};
  onTargetSinceMs_ = -1.0;
}

}  // namespace evac
