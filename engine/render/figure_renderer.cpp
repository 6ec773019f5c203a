/*
 * Gathers the nearest animator's playback state into one FigureAnimation and hands it to
 * PoseFigure, which builds the parts.
 */
#include "engine/render/figure_renderer.h"

#include "engine/anim/animator.h"
#include "engine/scene/scene_object.h"

namespace engine {

std::vector<FigurePart> FigureRenderer::Pose() const {
  FigureAnimation animation;
  if (const Animator* animator = Owner().FindComponentInParent<Animator>().TryGet()) {
    animation.current = {animator->CurrentStateName(), animator->StateTime(),
                         animator->NormalizedTime()};
    // Outside a transition, `previous` stays empty and `weight` keeps its default of 1, giving the
    // current state full weight.
    if (animator->IsInTransition()) {
      animation.previous =
          FigureMotion{animator->PreviousStateName(), animator->PreviousStateTime(),
                       animator->PreviousNormalizedTime()};
      animation.weight = animator->TransitionWeight();
    }
    animation.move = animator->FindFloat("Move").value_or(0.0f);
  }
  return PoseFigure(style, height, animation);
}

}  // namespace engine
