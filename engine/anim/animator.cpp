/*
 * Plays a controller's states on a tree of transforms. SetController builds the parameter values
 * and the track bindings; after that each Advance moves the play times, may start one transition,
 * and writes the blended pose. The current and previous states exist side by side only during a
 * cross-fade. Parameter values are all floats, indexed like the controller's parameters, and
 * persist between frames until a setter or a starting transition changes them.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/content/value_loaders.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
const std::string kNoState;

// The track value that leaves the rest pose unchanged: scale multiplies the rest scale, so 1;
// position and rotation are offsets, so 0.
glm::vec3 Neutral(TrackProperty property) {
  return property == TrackProperty::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
}
}  // namespace

// Everything derived from the former controller is dropped first, because its indices mean nothing
// in the new one. The rest poses go too, and are taken again from whatever pose the targets have
// when the bindings are next resolved. A null controller, or one without states, leaves nothing
// playing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  bindings_.clear();
  stateBindings_.clear();
  previous_ = {};
  current_ = {};
  if (!controller_ || controller_->states.empty()) return;
  for (const AnimatorParameter& parameter : controller_->parameters) {
    // A trigger starts unset whatever default the controller gives it.
    values_.push_back(parameter.type == AnimatorParameterType::Trigger ? 0.0f
                                                                       : parameter.defaultValue);
  }
  // An out-of-range default is pulled to the nearest state: with three states, 7 becomes 2 and -1
  // becomes 0.
  current_.state =
      std::clamp(controller_->defaultState, 0, static_cast<int>(controller_->states.size()) - 1);
  // One binding per animated (path, property), shared by every state that animates it.
  for (const AnimatorState& state : controller_->states) {
    // Runs parallel to the state's tracks: entry i is the index of the binding that track i
    // drives. ApplyTracks relies on this order.
    std::vector<size_t>& indices = stateBindings_.emplace_back();
    for (const TransformTrack& track : state.tracks) {
      auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
        return b.path == track.path && b.property == track.property;
      });
      if (it == bindings_.end()) {
        Binding binding;
        binding.path = track.path;
        binding.property = track.property;
        bindings_.push_back(std::move(binding));
        // The push_back may have moved the storage, so the iterator is taken afresh before the
        // index is computed from it.
        it = bindings_.end() - 1;
      }
      indices.push_back(static_cast<size_t>(it - bindings_.begin()));
    }
  }
}

// ---- parameters ---------------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* kind) const {
  // Returns an index valid for both the controller's parameters and values_, or -1. A parameter of
  // another type counts as missing, so asking for a float as a bool fails. Each kind and name is
  // logged once per animator, since callers may ask every frame; changing the controller does not
  // clear that record.
  if (controller_) {
    const int index = controller_->FindParameter(name);
    if (index >= 0 && controller_->parameters[static_cast<size_t>(index)].type == type)
      return index;
  }
  const std::string key = std::string(kind) + " " + std::string(name);
  if (reported_.insert(key).second) {
    const std::string where = "the animator of " + Owner().Name();
    GetEngine().GetLog().Error(controller_
                                   ? where + ": controller " + controller_->name + " has no " + key
                                   : where + " has no controller (asked for " + key + ")");
  }
  return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Parameter(name, AnimatorParameterType::Float, "float"); i >= 0)
    values_[static_cast<size_t>(i)] = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Parameter(name, AnimatorParameterType::Int, "int"); i >= 0) {
    values_[static_cast<size_t>(i)] = static_cast<float>(value);
  }
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Parameter(name, AnimatorParameterType::Bool, "bool"); i >= 0) {
    values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
  }
}

// The trigger stays set across frames until a transition that has it among its conditions starts,
// or until ResetTrigger.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, "trigger"); i >= 0)
    values_[static_cast<size_t>(i)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, "trigger"); i >= 0)
    values_[static_cast<size_t>(i)] = 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Float, "float");
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Int, "int");
  return i >= 0 ? static_cast<int>(std::lround(values_[static_cast<size_t>(i)])) : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Bool, "bool");
  return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Trigger, "trigger");
  return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}

// The quiet counterpart of GetFloat: a missing parameter or one of another type gives nullopt and
// logs nothing.
std::optional<float> Animator::FindFloat(std::string_view name) const {
  if (!controller_) return std::nullopt;
  const int i = controller_->FindParameter(name);
  if (i < 0 ||
      controller_->parameters[static_cast<size_t>(i)].type != AnimatorParameterType::Float) {
    return std::nullopt;
  }
  return values_[static_cast<size_t>(i)];
}

// ---- states -------------------------------------------------------------------

const AnimatorState* Animator::StateOf(const Playing& playing) const {
  if (!controller_ || playing.state < 0 ||
      playing.state >= static_cast<int>(controller_->states.size())) {
    return nullptr;
  }
  return &controller_->states[static_cast<size_t>(playing.state)];
}

// For a looping state the whole part counts finished passes: 5 seconds into a 2-second state gives
// 2.5. A non-looping state stops at 1.
float Animator::Normalized(const Playing& playing) const {
  const AnimatorState* state = StateOf(playing);
  if (!state) return 0.0f;
  const float normalized = playing.time / state->length;
  return state->loop ? normalized : std::min(normalized, 1.0f);
}

const std::string& Animator::CurrentStateName() const {
  const AnimatorState* state = StateOf(current_);
  return state ? state->name : kNoState;
}

const std::string& Animator::PreviousStateName() const {
  const AnimatorState* state = StateOf(previous_);
  return state ? state->name : kNoState;
}

float Animator::TransitionWeight() const {
  if (!IsInTransition() || transitionDuration_ <= 0.0f) return 1.0f;
  return std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f);
}

// An unknown name is logged and leaves the playing state as it was. Otherwise any cross-fade is
// dropped, so the new state has full weight at once; the transforms follow at the next Advance.
void Animator::Play(std::string_view name, float normalizedTime) {
  const int index = controller_ ? controller_->FindState(name) : -1;
  if (index < 0) {
    GetEngine().GetLog().Error("the animator of " + Owner().Name() + " has no state \"" +
                               std::string(name) + "\"");
    return;
  }
  previous_ = {};
  current_.state = index;
  current_.time = 0.0f;
  AdvanceState(current_, normalizedTime * controller_->states[static_cast<size_t>(index)].length);
}

// The time of a looping state keeps growing here and is wrapped only when its tracks are sampled.
// A step backwards stops at 0.
void Animator::AdvanceState(Playing& playing, float step) const {
  const AnimatorState* state = StateOf(playing);
  if (!state) return;
  playing.time = std::max(0.0f, playing.time + step * state->speed);
  // A finished non-looping state holds its last frame.
  if (!state->loop) playing.time = std::min(playing.time, state->length);
}

// All conditions must hold, so a transition without any depends on its exit time alone, or is open
// at once if it has none either.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  for (const AnimatorCondition& condition : transition.conditions) {
    const float value = values_[static_cast<size_t>(condition.parameter)];
    bool holds = false;
    switch (condition.mode) {
      case ConditionMode::Greater:
        holds = value > condition.threshold;
        break;
      case ConditionMode::Less:
        holds = value < condition.threshold;
        break;
      case ConditionMode::Equals:
        // Whole numbers are stored as floats, so both sides are rounded before comparing: 2.4
        // equals 2.
        holds = std::lround(value) == std::lround(condition.threshold);
        break;
      case ConditionMode::NotEquals:
        holds = std::lround(value) != std::lround(condition.threshold);
        break;
      case ConditionMode::True:
        holds = value != 0.0f;
        break;
      case ConditionMode::False:
        holds = value == 0.0f;
        break;
    }
    if (!holds) return false;
  }
  if (transition.exitTime && NormalizedTime() < *transition.exitTime) return false;
  return true;
}

// The first open transition in the controller's order wins, and at most one starts per call. A
// terminal state ignores them all, including those from any state.
void Animator::EvaluateTransitions() {
  const AnimatorState* state = StateOf(current_);
  if (!state || state->terminal) return;
  for (const AnimatorTransition& transition : controller_->transitions) {
    if (transition.from == AnimatorTransition::kAnyState) {
      // Without this an any-state transition whose conditions stay true would restart its own
      // target on every frame.
      if (transition.to == current_.state && !transition.canTransitionToSelf) continue;
    } else if (transition.from != current_.state) {
      continue;
    }
    if (!ConditionsHold(transition)) continue;
    StartTransition(transition);
    return;
  }
}

void Animator::StartTransition(const AnimatorTransition& transition) {
  // Only the triggers this transition asked for are used up; others stay set for later
  // transitions.
  for (const AnimatorCondition& condition : transition.conditions) {
    if (controller_->parameters[static_cast<size_t>(condition.parameter)].type ==
        AnimatorParameterType::Trigger) {
      values_[static_cast<size_t>(condition.parameter)] = 0.0f;
    }
  }
  // A transition that interrupts a cross-fade fades from the state it was fading to.
  previous_ = transition.duration > 0.0f ? current_ : Playing{};
  // Must follow the copy into previous_, which needs the old state and its time. With a zero
  // duration previous_ is empty and the change is immediate.
  current_ = {transition.to, 0.0f};
  transitionElapsed_ = 0.0f;
  transitionDuration_ = transition.duration;
}

// Transitions are evaluated after the times have moved and before the tracks are applied. A fade
// that starts here therefore begins at weight 0, showing the old state's pose for this frame
// without a jump.
void Animator::Advance(float deltaTime) {
  if (!StateOf(current_)) return;
  const float step = deltaTime * speed_;
  AdvanceState(current_, step);
  if (IsInTransition()) {
    AdvanceState(previous_, step);
    // The fade runs on the animator's speed but not on either state's: at speed 2 a 0.5-second
    // fade takes 0.25 seconds.
    transitionElapsed_ += step;
    if (transitionElapsed_ >= transitionDuration_) previous_ = {};
  }
  EvaluateTransitions();
  ApplyTracks();
}

// ---- tracks -------------------------------------------------------------------

bool Animator::ResolveBinding(Binding& binding) {
  // A target that was not found is looked for again on every call, so a child added later is
  // picked up, while the error is logged only once. An empty path means the animator's own
  // transform.
  if (binding.target) return true;
  Transform* target = binding.path.empty() ? &GetTransform() : GetTransform().Find(binding.path);
  if (!target) {
    if (!binding.reportedMissing) {
      binding.reportedMissing = true;
      GetEngine().GetLog().Error("the animator of " + Owner().Name() + ": controller " +
                                 controller_->name + " animates \"" + binding.path +
                                 "\", which is not there");
    }
    return false;
  }
  // The pose it has now is the pose the tracks' offsets start from.
  binding.target = Ref<Transform>(target);
  // Kept apart from the live pose: offsets are added to these stored values each frame, so they do
  // not pile up.
  binding.restPosition = target->LocalPosition();
  binding.restRotation = target->LocalRotation();
  binding.restScale = target->LocalScale();
  return true;
}

void Animator::ApplyTracks() {
  if (bindings_.empty()) return;
  std::vector<glm::vec3> values;
  values.reserve(bindings_.size());
  // Every binding starts neutral, so one that no playing state animates goes back to its rest
  // pose.
  for (const Binding& binding : bindings_) values.push_back(Neutral(binding.property));

  const float weight = TransitionWeight();
  auto contribute = [&](const Playing& playing, float w) {
    const AnimatorState* state = StateOf(playing);
    if (!state || w <= 0.0f) return;
    // A non-looping time is already held within the length by AdvanceState, so only a looping one
    // is wrapped: 5 in a 2-second state samples at 1.
    const float time = state->loop ? std::fmod(playing.time, state->length) : playing.time;
    const auto& indices = stateBindings_[static_cast<size_t>(playing.state)];
    for (size_t i = 0; i < state->tracks.size(); ++i) {
      const size_t b = indices[i];
      // Adds the weighted distance from neutral, so a property animated by just one side of a fade
      // blends with the rest pose: scale 2 at weight 0.25 gives 1 + 0.25 * (2 - 1) = 1.25.
      values[b] += w * (state->tracks[i].Sample(time) - Neutral(bindings_[b].property));
    }
  };
  contribute(current_, weight);
  if (IsInTransition()) contribute(previous_, 1.0f - weight);

  for (size_t b = 0; b < bindings_.size(); ++b) {
    Binding& binding = bindings_[b];
    if (!ResolveBinding(binding)) continue;
    Transform& target = *binding.target;
    switch (binding.property) {
      case TrackProperty::Position:
        target.SetLocalPosition(binding.restPosition + values[b]);
        break;
      case TrackProperty::Rotation:
        // The rest rotation stands on the left, so the track turns the target about its own
        // resting axes. The angles were blended as plain numbers before this conversion.
        target.SetLocalRotation(binding.restRotation *
                                EulerDegrees(values[b]));  // as documents turn
        break;
      case TrackProperty::Scale:
        target.SetLocalScale(binding.restScale * values[b]);
        break;
    }
  }
}

// The animator is registered with the system only while enabled. Neither hook resets play times or
// parameters.
void Animator::OnEnabled() { GetEngine().GetSystem<AnimatorSystem>().Add(*this); }

void Animator::OnDisabled() { GetEngine().GetSystem<AnimatorSystem>().Remove(*this); }

}  // namespace engine
