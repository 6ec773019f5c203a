/*
 * Builds a checked AnimatorController from a JSON document, and answers the name lookups and track
 * sampling done on it. Load reads parameters first, then states, the default state and last the
 * transitions, because transitions store indices found by name in the lists before them. Every
 * JSON object is read through a Fields, which carries its path in the document. The first mistake
 * throws an AnimatorControllerError and drops the half-built controller, so a caller gets either a
 * complete one or none.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/services/json_reader.h"

namespace engine {

namespace {

using nlohmann::json;

// Reads fields of one JSON object, naming the file and the field in every error.
class Fields {
 public:
  // Keeps a reference to the object and a view of the source name, so both must outlive the
  // Fields. An empty field stands for the document root.
  Fields(const json& object, std::string_view source, std::string field)
      : object_(object), source_(source), field_(std::move(field)) {
    if (!object_.is_object()) Fail("expected an object");
  }

  [[noreturn]] void Fail(std::string_view what) const { FailAt(field_, what); }
  [[noreturn]] void FailAt(std::string_view field, std::string_view what) const {
    const std::string_view name = field.empty() ? std::string_view("document") : field;
    throw AnimatorControllerError(std::string(source_) + ": " + std::string(name) + ": " +
                                  std::string(what));
  }
  // The root adds no prefix, so its keys read "states", while "length" inside "states[0]" reads
  // "states[0].length".
  std::string Path(std::string_view key) const {
    return field_.empty() ? std::string(key) : field_ + "." + std::string(key);
  }

  // Unknown keys are mistakes (a misspelt "lenght" would silently keep the default).
  void AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, value] : object_.items()) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end())
        FailAt(Path(key), "unknown field");
    }
  }

  // A key whose value is JSON null counts as present here, so the readers check it instead of
  // taking their fallback.
  const json* Find(std::string_view key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  const json& Require(std::string_view key) const {
    const json* value = Find(key);
    if (!value) FailAt(Path(key), "missing");
    return *value;
  }

  std::string String(std::string_view key) const {
    const json& value = Require(key);
    if (!value.is_string()) FailAt(Path(key), "expected a string");
    return value.get<std::string>();
  }
  // Only an absent key gives nullopt; a value of another type still fails in String.
  std::optional<std::string> OptionalString(std::string_view key) const {
    if (!Find(key)) return std::nullopt;
    return String(key);
  }
  float Number(std::string_view key, float fallback) const {
    const json* value = Find(key);
    if (!value) return fallback;
    const std::optional<float> number = FloatOf(*value);
    if (!number) FailAt(Path(key), "expected a number");
    return *number;
  }
  bool Bool(std::string_view key, bool fallback) const {
    const json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) FailAt(Path(key), "expected true or false");
    return value->get<bool>();
  }
  // An array field (empty when absent), visited with the path of each element.
  template <class F>
  void Each(std::string_view key, F&& visit) const {
    const json* value = Find(key);
    if (!value) return;
    if (!value->is_array()) FailAt(Path(key), "expected an array");
    for (size_t i = 0; i < value->size(); ++i) {
      // For the key "tracks" of the object at "states[2]", the first element gets the path
      // "states[2].tracks[0]", which nested Fields build on.
      visit((*value)[i], Path(key) + "[" + std::to_string(i) + "]");
    }
  }
  std::string_view Source() const { return source_; }

 private:
  const json& object_;
  std::string_view source_;
  std::string field_;
};

glm::vec3 ReadVector(const Fields& fields, std::string_view key) {
  const json& value = fields.Require(key);
  // The size is tested before the elements, and all three must convert, so the dereferences in the
  // return below cannot meet an empty optional.
  if (!value.is_array() || value.size() != 3 ||
      !std::all_of(value.begin(), value.end(),
                   [](const json& v) { return FloatOf(v).has_value(); })) {
    fields.FailAt(fields.Path(key), "expected an array of 3 numbers");
  }
  return {*FloatOf(value[0]), *FloatOf(value[1]), *FloatOf(value[2])};
}

AnimatorParameterType ParseParameterType(const Fields& fields) {
  const std::string type = fields.String("type");
  if (type == "float") return AnimatorParameterType::Float;
  if (type == "int") return AnimatorParameterType::Int;
  if (type == "bool") return AnimatorParameterType::Bool;
  if (type == "trigger") return AnimatorParameterType::Trigger;
  // FailAt never returns, so an unknown type needs no return value here. The same holds at the end
  // of ParseMode.
  fields.FailAt(fields.Path("type"),
                "expected \"float\", \"int\", \"bool\" or \"trigger\", not \"" + type + "\"");
}

TransformTrack ReadTrack(const Fields& fields) {
  fields.AllowOnly({"path", "property", "keys"});
  TransformTrack track;
  track.path = fields.OptionalString("path").value_or("");
  const std::string property = fields.String("property");
  if (property == "position") {
    track.property = TrackProperty::Position;
  } else if (property == "rotation") {
    track.property = TrackProperty::Rotation;
  } else if (property == "scale") {
    track.property = TrackProperty::Scale;
  } else {
    fields.FailAt(fields.Path("property"), "expected \"position\", \"rotation\" or \"scale\"");
  }
  fields.Each("keys", [&](const json& item, const std::string& path) {
    Fields key(item, fields.Source(), path);
    key.AllowOnly({"time", "value"});
    const float time = key.Number("time", 0.0f);
    // Sample scans the keys in order and relies on this. Equal times pass, which makes a jump in
    // value possible. A key without a time counts as 0, so it fails after a key at 0.5.
    if (!track.keys.empty() && time < track.keys.back().time) {
      key.FailAt(key.Path("time"), "keys must be in order of time");
    }
    track.keys.push_back({time, ReadVector(key, "value")});
  });
  if (track.keys.empty()) fields.FailAt(fields.Path("keys"), "a track needs at least one key");
  return track;
}

AnimatorState ReadState(const Fields& fields) {
  fields.AllowOnly({"name", "length", "loop", "terminal", "speed", "tracks"});
  AnimatorState state;
  state.name = fields.String("name");
  state.length = fields.Number("length", 1.0f);
  // The negated comparison refuses NaN along with zero and negative lengths.
  if (!(state.length > 0.0f)) fields.FailAt(fields.Path("length"), "must be above 0");
  state.loop = fields.Bool("loop", false);
  state.terminal = fields.Bool("terminal", false);
  state.speed = fields.Number("speed", 1.0f);
  fields.Each("tracks", [&](const json& item, const std::string& path) {
    state.tracks.push_back(ReadTrack(Fields(item, fields.Source(), path)));
  });
  return state;
}

// The parameter's type decides which modes are accepted, so the parameter has to be resolved
// before its condition's mode is read.
ConditionMode ParseMode(const Fields& fields, const AnimatorParameter& parameter) {
  using Type = AnimatorParameterType;
  const auto mode = fields.OptionalString("mode");
  if (!mode) {
    if (parameter.type == Type::Bool || parameter.type == Type::Trigger) return ConditionMode::True;
    fields.FailAt(fields.Path("mode"),
                  "missing (a number parameter needs \"greater\" or \"less\")");
  }
  // The type is part of each test, so a known word with the wrong type falls through to the error:
  // "equals" on a float and "false" on a trigger both end there.
  const bool number = parameter.type == Type::Float || parameter.type == Type::Int;
  if (number && *mode == "greater") return ConditionMode::Greater;
  if (number && *mode == "less") return ConditionMode::Less;
  if (parameter.type == Type::Int && *mode == "equals") return ConditionMode::Equals;
  if (parameter.type == Type::Int && *mode == "notEquals") return ConditionMode::NotEquals;
  if (parameter.type != Type::Float && parameter.type != Type::Int && *mode == "true")
    return ConditionMode::True;
  if (parameter.type == Type::Bool && *mode == "false") return ConditionMode::False;
  fields.FailAt(fields.Path("mode"),
                "\"" + *mode + "\" does not apply to parameter \"" + parameter.name + "\"");
}

AnimatorTransition ReadTransition(const Fields& fields, const AnimatorController& controller) {
  fields.AllowOnly({"from", "to", "duration", "exitTime", "conditions", "canTransitionToSelf"});
  AnimatorTransition transition;
  const std::string from = fields.String("from");
  // "Any" leaves from at kAnyState, which is -1, the same value FindState gives for an unknown
  // name. The check below therefore has to stop a misspelt state, or it would turn into a
  // transition from every state.
  if (from != "Any") {
    transition.from = controller.FindState(from);
    if (transition.from < 0) fields.FailAt(fields.Path("from"), "no state \"" + from + "\"");
  }
  const std::string to = fields.String("to");
  transition.to = controller.FindState(to);
  if (transition.to < 0) fields.FailAt(fields.Path("to"), "no state \"" + to + "\"");
  transition.duration = fields.Number("duration", 0.1f);
  if (transition.duration < 0.0f) fields.FailAt(fields.Path("duration"), "must not be negative");
  // Without the key exitTime stays empty, which is different from 0: the check at the end of this
  // function accepts an exit time of 0 but not a missing one when there are no conditions.
  if (fields.Find("exitTime")) transition.exitTime = fields.Number("exitTime", 1.0f);
  transition.canTransitionToSelf = fields.Bool("canTransitionToSelf", false);
  fields.Each("conditions", [&](const json& item, const std::string& path) {
    Fields condition(item, fields.Source(), path);
    condition.AllowOnly({"parameter", "mode", "value"});
    const std::string name = condition.String("parameter");
    AnimatorCondition result;
    result.parameter = controller.FindParameter(name);
    // Must come before the cast to size_t below, where -1 would become a huge index.
    if (result.parameter < 0) {
      condition.FailAt(condition.Path("parameter"), "no parameter \"" + name + "\"");
    }
    result.mode =
        ParseMode(condition, controller.parameters[static_cast<size_t>(result.parameter)]);
    // Comparing modes need a number to compare with. For True and False the value may be left out
    // and the threshold is 0, but one that is given must still be a number.
    const bool needsValue =
        result.mode != ConditionMode::True && result.mode != ConditionMode::False;
    if (needsValue && !condition.Find("value"))
      condition.FailAt(condition.Path("value"), "missing");
    result.threshold = condition.Number("value", 0.0f);
    transition.conditions.push_back(result);
  });
  // Without a condition or an exit time it would fire at once, every frame.
  if (transition.conditions.empty() && !transition.exitTime) {
    fields.Fail("needs a condition or an exit time");
  }
  return transition;
}

}  // namespace

// With keys (0, 0, 0) at 0 and (0, 2.5, 0) at 1, time 0.4 lies 0.4 of the way along and gives (0,
// 1, 0).
glm::vec3 TransformTrack::Sample(float time) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  // Finds the first key at or after the time and blends from the one before it. With two keys at
  // time 1, exactly 1 gives the first one's value, and any later time blends onward from the
  // second.
  for (size_t i = 1; i < keys.size(); ++i) {
    const TrackKey& a = keys[i - 1];
    const TrackKey& b = keys[i];
    if (time <= b.time) {
      const float span = b.time - a.time;
      return span > 0.0f ? glm::mix(a.value, b.value, (time - a.time) / span) : b.value;
    }
  }
  return keys.back().value;
}

// The first match wins. Load refuses duplicate names, so in a loaded controller the index is the
// only match; it is valid as long as the list keeps its order.
int AnimatorController::FindState(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == state) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameter) return static_cast<int>(i);
  }
  return -1;
}

// The controller can be changed only while it is being filled here; callers receive it as const,
// since many animators may share it.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const json& document,
                                                                   std::string_view source) {
  const Fields root(document, source, "");
  root.AllowOnly({"name", "parameters", "defaultState", "states", "transitions"});
  auto controller = std::make_shared<AnimatorController>();
  controller->name = root.String("name");

  root.Each("parameters", [&](const json& item, const std::string& path) {
    const Fields fields(item, source, path);
    fields.AllowOnly({"name", "type", "default"});
    AnimatorParameter parameter;
    parameter.name = fields.String("name");
    // Checked before the parameter is added, as it would otherwise find itself. States are handled
    // the same way below.
    if (controller->FindParameter(parameter.name) >= 0) {
      fields.FailAt(fields.Path("name"), "a second parameter \"" + parameter.name + "\"");
    }
    parameter.type = ParseParameterType(fields);
    // All defaults end up as floats: true is stored as 1 and false as 0. A trigger keeps the 0 it
    // was created with, so it starts unset.
    if (parameter.type == AnimatorParameterType::Bool) {
      parameter.defaultValue = fields.Bool("default", false) ? 1.0f : 0.0f;
    } else if (parameter.type == AnimatorParameterType::Trigger) {
      if (fields.Find("default")) fields.FailAt(fields.Path("default"), "a trigger has no default");
    } else {
      parameter.defaultValue = fields.Number("default", 0.0f);
    }
    controller->parameters.push_back(parameter);
  });

  root.Each("states", [&](const json& item, const std::string& path) {
    const Fields fields(item, source, path);
    AnimatorState state = ReadState(fields);
    if (controller->FindState(state.name) >= 0) {
      fields.FailAt(fields.Path("name"), "a second state \"" + state.name + "\"");
    }
    // ReadTransition takes "Any" in "from" as the wildcard, so a state of that name could never be
    // picked as a source.
    if (state.name == "Any")
      fields.FailAt(fields.Path("name"), "\"Any\" names every state in transitions");
    controller->states.push_back(std::move(state));
  });
  // Covers both a missing and an empty array. It also makes index 0 valid, which is the default
  // state when the document names none.
  if (controller->states.empty()) root.FailAt("states", "a controller needs at least one state");

  if (const auto initial = root.OptionalString("defaultState")) {
    controller->defaultState = controller->FindState(*initial);
    if (controller->defaultState < 0) root.FailAt("defaultState", "no state \"" + *initial + "\"");
  }

  // Both lists are final by now, so the indices stored in transitions stay right. A transition may
  // name any state, whatever its place in the file, and file order is kept because it decides
  // which transition is tried first.
  root.Each("transitions", [&](const json& item, const std::string& path) {
    controller->transitions.push_back(ReadTransition(Fields(item, source, path), *controller));
  });
  return controller;
}

}  // namespace engine
