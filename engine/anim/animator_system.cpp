/*
 * Keeps a list of references to enabled animators and advances the active ones in the animation
 * phase, dropping references to destroyed ones.
 */
#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
  // Adding an animator twice leaves one entry, so it cannot advance twice in a frame.
  Remove(animator);
  animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(const Animator& animator) {
  std::erase_if(animators_,
                [&](const Ref<Animator>& a) { return a.Unchecked() == &animator || !a; });
}

void AnimatorSystem::Step(Phase phase) {
  if (phase != Phase::Animation) return;
  const float deltaTime = engine_.GetTime().deltaTime;
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  // An Advance may add or remove animators, so the loop runs over a copy.
  const std::vector<Ref<Animator>> animators = animators_;
  for (const Ref<Animator>& ref : animators) {
    Animator* animator = ref.TryGet();
    if (!animator || !animator->IsActiveAndEnabled()) continue;
    engine_.Guarded(*animator, "Advance", [&] { animator->Advance(deltaTime); });
  }
}

}  // namespace engine
