#pragma once
// What the built-in player aims at. A barrel or a hanging wrecking ball when enough zombies are
// about to be within its reach; otherwise the zombie that most threatens the crowd: the one
// nearest to a civilian, nearness to the civilian at the back counting most, since that is the
// one the horde runs down. It keeps to its pick until the pick is gone or a clearly worse threat
// turns up, and leaves a target alone for a while when the reticle sat on it for some time to no
// effect (something stood in the way).

#include <optional>
#include <vector>

#include "autoplay/sight.h"

namespace evac {

class TargetChoice {
 public:
  // The target, or nothing when no target is in sight. `nowMs` is real time.
  std::optional<SeenTarget> Choose(const Sight& sight, double nowMs);

 private:
  struct Shunned {
    engine::Ref<engine::SceneObject> object;
    double untilMs = 0.0;
  };

  std::optional<SeenTarget> ChooseProp(const Sight& sight) const;
  std::optional<SeenTarget> ChooseZombie(const Sight& sight) const;
  bool IsShunned(const engine::Ref<engine::SceneObject>& object) const;
  void WatchForNoEffect(const Sight& sight, const SeenTarget& target, double nowMs);

  engine::Ref<engine::SceneObject> current_;
  double onTargetSinceMs_ = -1.0;
  std::vector<Shunned> shunned_;
};

}  // namespace evac
