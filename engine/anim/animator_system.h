#pragma once
// Advances every live Animator once a frame, in Phase::Animation, on scaled time.

#include <vector>

#include "engine/loop/engine.h"
#include "engine/scene/ref.h"

namespace engine {

class Animator;

class AnimatorSystem : public System {
 public:
  explicit AnimatorSystem(Engine& engine) : engine_(engine) {}
  void Step(Phase phase) override;

  // Kept by the animators as they are enabled and disabled.
  void Add(Animator& animator);
  void Remove(const Animator& animator);
  size_t LiveCount() const { return animators_.size(); }

 private:
  Engine& engine_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
