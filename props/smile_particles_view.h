#pragma once
// The celebration at the helicopter: two seconds after the jump to the helicopter begins, seven
// bursts of one of its particle systems, each nudged a little from the last place, 200 to 400 ms
// apart.

#include <memory>
#include <vector>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "engine/async/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class ParticleSystem;
}

namespace evac {

class SmileParticlesView : public engine::Component {
 public:
  static constexpr int kStartMs = 2000;
  static constexpr int kBursts = 7;

  struct Ctx {
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
  };

  // Every change of the state to JUMPTOHELICOPTER starts the celebration.
  void SetMain(Ctx ctx);
  // Returns at once; the bursts follow on the main loop.
  void CreateParticles();

  Ctx _ctx;
  std::vector<engine::Ref<engine::ParticleSystem>> particles;  // from the template

 private:
  static engine::Routine Bursts(engine::Ref<SmileParticlesView> self);
};

}  // namespace evac
