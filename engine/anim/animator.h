#pragma once
// Plays an AnimatorController on its object: named parameters (floats, ints, bools, triggers), the
// current state with its time, cross-fades between states, and the transform tracks of the
// states. The AnimatorSystem advances every live animator once a frame on scaled time times
// `Speed()`; speed 0 freezes it where it is (transitions still fire, but time stands still).
//
// State is kept while the object is inactive. Asking for a parameter the controller does not
// declare (or declares with another type) does nothing and writes one error line per name.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class Animator : public Component {
 public:
  // Starts over: parameters at their defaults, the default state at time 0.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  bool IsTriggerSet(std::string_view name) const;
  // The float's value when the controller has one of that name; never logs.
  std::optional<float> FindFloat(std::string_view name) const;

  // Jumps to a state at once, without a cross-fade. Unknown names log an error.
  void Play(std::string_view state, float normalizedTime = 0.0f);

  // ---- the current state ("" without a controller)
  const std::string& CurrentStateName() const;
  float StateTime() const { return current_.time; }  // seconds of state time
  // Play-throughs of the current state: grows past 1 in a looping state (the fraction is the
  // phase of the cycle); a non-looping state stops at 1.
  float NormalizedTime() const { return Normalized(current_); }
  bool IsInTransition() const { return previous_.state >= 0; }
  // During a cross-fade, the state it fades from, and how far it has come (1 = all current).
  const std::string& PreviousStateName() const;
  float PreviousStateTime() const { return previous_.time; }
  float PreviousNormalizedTime() const { return Normalized(previous_); }
  float TransitionWeight() const;

  // One step of `deltaTime` scaled seconds; the AnimatorSystem calls it.
  void Advance(float deltaTime);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Playing {
    int state = -1;
    float time = 0.0f;  // seconds of state time
  };
  // A transform moved by the tracks, with the pose it rests in.
  struct Binding {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    Ref<Transform> target;
    bool reportedMissing = false;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale{1.0f};
  };

  const AnimatorState* StateOf(const Playing& playing) const;
  float Normalized(const Playing& playing) const;
  void AdvanceState(Playing& playing, float step) const;
  bool ConditionsHold(const AnimatorTransition& transition) const;
  void EvaluateTransitions();
  void StartTransition(const AnimatorTransition& transition);
  void ApplyTracks();
  bool ResolveBinding(Binding& binding);
  // The index of a parameter of that type, or -1 after reporting the mistake once.
  int Parameter(std::string_view name, AnimatorParameterType type, const char* kind) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;  // per parameter; bools and triggers are 0 or 1
  float speed_ = 1.0f;
  Playing current_;
  Playing previous_;  // state >= 0 during a cross-fade
  float transitionElapsed_ = 0.0f;
  float transitionDuration_ = 0.0f;
  std::vector<Binding> bindings_;
  std::vector<std::vector<size_t>> stateBindings_;  // per state, per track: its binding
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
