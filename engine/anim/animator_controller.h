#pragma once
// An animator controller: the parameters and the state graph that an Animator runs. One controller
// is shared by every Animator that uses it; per-object values live in the Animator.
//
// JSON format (every name is case-sensitive; unknown fields are errors):
//   {
//     "name": "Runner",
//     "parameters": [ {"name": "Move", "type": "float", "default": 0},      // float | int | bool
//                     {"name": "Die", "type": "trigger"} ],                  // | trigger
//     "defaultState": "Idle",                                    // optional; else the first state
//     "states": [ {"name": "Idle", "length": 2, "loop": true},   // length in seconds at speed 1
//                 {"name": "Die", "length": 1.2, "terminal": true},  // nothing leaves a terminal
//                 state
//                 {"name": "Open", "length": 1, "speed": 1,
//                  "tracks": [ {"path": "Door", "property": "position",  // position | rotation |
//                  scale
//                               "keys": [ {"time": 0, "value": [0, 0, 0]},
//                                         {"time": 1, "value": [0, 2.5, 0]} ]} ]} ],
//     "transitions": [
//       {"from": "Any", "to": "Die", "duration": 0.1, "conditions": [ {"parameter": "Die"} ]},
//       {"from": "Idle", "to": "Run", "duration": 0.15,
//        "conditions": [ {"parameter": "Move", "mode": "greater", "value": 0.1} ]},
//       {"from": "Jump", "to": "Fall", "exitTime": 1} ]
//   }
// Condition modes: "greater" and "less" (float, int), "equals" and "notEquals" (int), "true" and
// "false" (bool), "true" for a trigger (the default for bools and triggers). A transition fires
// when all its conditions hold and, with an exit time, once its source state's normalized time has
// reached it; "from": "Any" matches every state but terminal ones (and not the target itself,
// unless "canTransitionToSelf"). Transitions are tried in file order, one per frame; firing one
// consumes its triggers. Durations are seconds of cross-fade.
//
// Tracks move transforms of the animator's object tree while their state plays. Key values are
// offsets from the transform's rest pose (its local placement when the animator first moved it):
// added to the position, Euler degrees turned on top of the rotation, factors of the scale.

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A broken controller document; the message reads "source: field: what".
class AnimatorControllerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0.0f;  // ints and bools (0 or 1) as numbers too
};

enum class ConditionMode { Greater, Less, Equals, NotEquals, True, False };

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::True;
  float threshold = 0.0f;
};

enum class TrackProperty { Position, Rotation, Scale };

struct TrackKey {
  float time = 0.0f;  // seconds into the state
  glm::vec3 value{0.0f};
};

struct TransformTrack {
  std::string path;  // "" for the animator's own object, else a path of child names below it
  TrackProperty property = TrackProperty::Position;
  std::vector<TrackKey> keys;  // by time

  // Linear between keys; the first value before the first key, the last after the last.
  glm::vec3 Sample(float time) const;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds of one play-through at speed 1 [Limit: > 0]
  bool loop = false;
  bool terminal = false;
  float speed = 1.0f;  // multiplies the animator's speed
  std::vector<TransformTrack> tracks;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // a state index or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.1f;             // seconds of cross-fade
  std::optional<float> exitTime;     // normalized time of the source state to reach first
  bool canTransitionToSelf = false;  // for "Any" transitions
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindState(std::string_view state) const;          // -1 when there is none
  int FindParameter(std::string_view parameter) const;  // -1 when there is none

  // Reads and checks a controller document; `source` names it in error messages.
  static std::shared_ptr<const AnimatorController> Load(const nlohmann::json& document,
                                                        std::string_view source);
};

}  // namespace engine
