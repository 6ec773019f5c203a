#pragma once
// A runner as the crowd logic and the other runners see it. Implemented by a component, found on
// a scene object with FindComponent<ITouchble>().
//
// The implementing component inherits engine::Component::GetTransform() as well; it overrides
// the one below with its own transform so that both names give the same thing:
//
//   engine::Transform& GetTransform() const override { return engine::Component::GetTransform(); }

#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace evac {

class ITouchble {
 public:
  virtual ~ITouchble() = default;

  // A waiting civilian not rescued yet.
  virtual bool isWaiting() const = 0;
  virtual void isWaiting(bool value) = 0;

  // This runner was touched by `t`; infection and rescue are decided here.
  virtual void Touch(engine::Ref<ITouchble> t) = 0;

  // Kept up to date by the crowd tracking: orders the runners still to rescue.
  virtual float distanceFromStart() const = 0;
  virtual void distanceFromStart(float value) = 0;

  // Kept up to date by the crowd tracking: orders the survivors.
  virtual float distanceToFinish() const = 0;
  virtual void distanceToFinish(float value) = 0;

  // The runner's scene transform.
  virtual engine::Transform& GetTransform() const = 0;

  virtual bool zombie() const = 0;
  virtual void zombie(bool value) = 0;

  // Plays the runner's "Eat" animation.
  virtual void Eat() = 0;
};

}  // namespace evac
