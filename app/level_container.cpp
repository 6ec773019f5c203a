/*
 * Turns the JSON of one level into a LevelContainer, or throws a ContentError at the first fault.
 * A Reader carries the file name and the path of the value in hand, and each step down makes a
 * Reader with a longer path, so a message can name the exact field. ReadList does what the lists
 * share (presence, size limit, unknown fields, placement) and leaves a record's own fields to a
 * lambda. ParseLevelContainer checks the top-level names first and looks for a civilian last,
 * because that test needs the finished runner list.
 */
#include "app/level_container.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/content_error.h"
#include "engine/content/content_limits.h"
#include "engine/content/value_loaders.h"
#include "engine/services/json_reader.h"

namespace evac {

namespace {

using nlohmann::json;

// Where in a description a value sits, for messages: "runners[3].type".
class Reader {
 public:
  Reader(const std::string& file, std::string field) : file_(file), field_(std::move(field)) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw engine::ContentError(file_, field_, what);
  }
  // An empty path stands for the document itself, so a top-level member gets no leading dot.
  Reader Member(const std::string& name) const {
    return Reader(file_, field_.empty() ? name : field_ + "." + name);
  }
  Reader Element(size_t index) const {
    return Reader(file_, field_ + "[" + std::to_string(index) + "]");
  }

  // Members beyond `known` are typing mistakes, not data to skip silently.
  void RequireObject(const json& value, const std::set<std::string>& known) const {
    if (!value.is_object()) Fail("expected an object, got " + engine::DescribeJson(value));
    for (const auto& [key, member] : value.items()) {
      // The member's own path goes into the message: an unknown "typ" in the fourth runner is
      // reported as "runners[3].typ".
      if (!known.contains(key)) Member(key).Fail("unknown field");
    }
  }

  // A place or an offset in the world: each coordinate within the world bound.
  glm::vec3 Vec3(const json& value) const {
    if (!value.is_array() || value.size() != 3) Fail("expected [x, y, z]");
    glm::vec3 out{};
    for (int i = 0; i < 3; ++i) {
      out[i] = Float(value[static_cast<size_t>(i)], i);
      // The bound is tested on the float that will be stored, and the message names the single
      // coordinate, such as "finish.position[1]".
      if (!engine::content_limits::WithinWorld(out[i])) {
        Element(static_cast<size_t>(i)).Fail(engine::content_limits::BeyondWorldReason(out[i]));
      }
    }
    return out;
  }
  // [x, y, z, w] as a quaternion, or [x, y, z] as Euler angles in degrees.
  glm::quat Rotation(const json& value) const {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
      Fail("expected a quaternion [x, y, z, w] or Euler angles [x, y, z] in degrees");
    }
    float v[4] = {0, 0, 0, 1};
    // The size check above keeps this loop inside v. With three entries v[3] is never used.
    for (size_t i = 0; i < value.size(); ++i) v[i] = Float(value[i], static_cast<int>(i));
    if (value.size() == 3) return engine::EulerDegrees({v[0], v[1], v[2]});
    // The constructor takes w first, while the JSON puts it last: [0, 0, 0, 1] becomes quat(1, 0,
    // 0, 0), the identity.
    const glm::quat q(v[3], v[0], v[1], v[2]);
    // glm::normalize turns a zero quaternion into the identity, so without this test a zero entry
    // would pass silently as "no rotation". Other lengths are scaled: [0, 0, 0, 2] also ends up as
    // the identity.
    if (glm::length(q) < 1e-6f) Fail("a rotation quaternion must not be zero");
    return glm::normalize(q);
  }
  float Number(const json& value) const {
    if (!value.is_number()) Fail("expected a number, got " + engine::DescribeJson(value));
    return InFloatRange(value);
  }
  int32_t Int(const json& value) const {
    // The JSON parser stores whole numbers without a minus sign as unsigned. They are compared as
    // uint64_t because reading them as int64_t could wrap: 18446744073709551615 would come out as
    // -1 and pass the range test below.
    if (value.is_number_unsigned()) {
      if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        Fail("the number is out of range");
      }
      return static_cast<int32_t>(value.get<uint64_t>());
    }
    // A number written with a fraction or an exponent is stored as floating point, so 3.0 is
    // refused just like 3.5.
    if (!value.is_number_integer())
      Fail("expected a whole number, got " + engine::DescribeJson(value));
    const int64_t n = value.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
      Fail("the number is out of range");
    }
    return static_cast<int32_t>(n);
  }
  int32_t NonNegativeInt(const json& value) const {
    const int32_t n = Int(value);
    if (n < 0) Fail("must not be negative");
    return n;
  }
  template <class E>
  E Enum(const json& value, const char* names) const {
    // A value that is not a string and a string that names no enumerator both end in the Fail
    // below. Fail never returns, which is why no return follows it; `names` serves only its
    // message.
    if (value.is_string()) {
      if (auto parsed = FromString<E>(value.get<std::string>())) return *parsed;
    }
    Fail(std::string("expected ") + names + ", got " + engine::DescribeJson(value));
  }

 private:
  // `index` only extends the path for messages; the caller has already picked the element.
  float Float(const json& value, int index) const {
    if (!value.is_number()) Element(static_cast<size_t>(index)).Fail("expected a number");
    return Element(static_cast<size_t>(index)).InFloatRange(value);
  }
  // Expects a value already known to be a number, which both Number and Float check first.
  float InFloatRange(const json& number) const {
    const std::optional<float> value = engine::FloatOf(number);
    if (!value) Fail("the number " + number.dump() + " is out of range");
    return *value;
  }

  // A reference, so the file name must outlive this Reader and those derived from it.
  // ParseLevelContainer's parameter does, as no Reader leaves that call.
  const std::string& file_;
  std::string field_;
};

// Every record starts with its placement.
template <class T>
void ReadPlacement(const json& value, const Reader& at, T& record) {
  // An absent member keeps the record's default, the origin here and the identity rotation below.
  // An explicit null counts as present and is refused by Vec3.
  if (value.contains("position")) record.position = at.Member("position").Vec3(value["position"]);
  if (value.contains("roatation"))
    record.roatation = at.Member("roatation").Rotation(value["roatation"]);
}

// `fields` names the members a record has beyond its placement, and `readFields` fills them from
// the item, given a Reader that already points at it.
template <class T, class ReadFields>
LevelContainer::List<T> ReadList(const json& document, const Reader& root, const std::string& name,
                                 bool optional, const std::set<std::string>& fields,
                                 ReadFields readFields, size_t maxItems = kMaxLevelProps) {
  LevelContainer::List<T> list;
  const Reader at = root.Member(name);
  if (!document.contains(name)) {
    if (optional) return list;
    at.Fail("the list is missing (write [] for none)");
  }
  const json& items = document[name];
  if (!items.is_array()) at.Fail("expected a list, got " + engine::DescribeJson(items));
  // Tested before any record is built, so an oversized list costs no allocations here. The limit
  // itself is allowed: 5000 runners pass, 5001 fail.
  if (items.size() > maxItems) {
    at.Fail("holds " + std::to_string(items.size()) + " entries; a level has at most " +
            std::to_string(maxItems));
  }
  std::set<std::string> known = fields;
  known.insert({"position", "roatation"});
  for (size_t i = 0; i < items.size(); ++i) {
    const Reader item = at.Element(i);
    // Must come before the reads below, which look members up by name and so need an object.
    item.RequireObject(items[i], known);
    T record;
    ReadPlacement(items[i], item, record);
    readFields(items[i], item, record);
    // The record becomes constant here, so placement and own fields must be filled in before this
    // point.
    list.push_back(std::make_shared<const T>(std::move(record)));
  }
  return list;
}

// Leaves the target at its default when the member is absent. `at` is the Reader of `object`; the
// callback gets the member's Reader, so its messages name the member.
template <class F>
void IfPresent(const json& object, const Reader& at, const char* name, F read) {
  if (object.contains(name)) read(object[name], at.Member(name));
}

}  // namespace

// `file` is used only in messages. With several faults in one document, the order of the reads
// below decides which one is reported.
LevelContainer ParseLevelContainer(const nlohmann::json& document, const std::string& file) {
  const Reader root(file, "");
  // A field read below must also be listed here, or a description that uses it is refused as
  // having an unknown field.
  root.RequireObject(
      document, {"cameraOffset", "enemySpeedUp", "runners", "finish", "partyTriggers", "elevators",
                 "barrels", "wreckinBalls", "cameraStartPos", "helps", "cameras"});
  LevelContainer level;
  IfPresent(document, root, "cameraOffset",
            [&](const json& v, const Reader& at) { level.cameraOffset = at.Vec3(v); });
  IfPresent(document, root, "enemySpeedUp",
            [&](const json& v, const Reader& at) { level.enemySpeedUp = at.Number(v); });
  IfPresent(document, root, "cameraStartPos",
            [&](const json& v, const Reader& at) { level.cameraStartPos = at.Vec3(v); });

  using LC = LevelContainer;
  level.runners = ReadList<LC::RunnerObject>(
      document, root, "runners", false, {"type", "state", "party"},
      [](const json& v, const Reader& at, LC::RunnerObject& r) {
        IfPresent(v, at, "type", [&](const json& x, const Reader& f) {
          r.type = f.Enum<RunnerType>(x, "man or zombie");
        });
        IfPresent(v, at, "state", [&](const json& x, const Reader& f) {
          r.state = f.Enum<StartState>(x, "rinning or waiting");
        });
        // Negative party numbers are accepted, unlike an elevator's index or a camera's delay.
        IfPresent(v, at, "party", [&](const json& x, const Reader& f) { r.party = f.Int(x); });
      },
      kMaxLevelRunners);

  const Reader finishAt = root.Member("finish");
  if (!document.contains("finish")) finishAt.Fail("a level needs a finish");
  // The finish is a single object rather than a list, so it repeats the steps of ReadList by hand,
  // with the placement as its only members.
  finishAt.RequireObject(document["finish"], {"position", "roatation"});
  LC::FinishObject finish;
  ReadPlacement(document["finish"], finishAt, finish);
  level.finish = std::make_shared<const LC::FinishObject>(finish);

  level.partyTriggers = ReadList<LC::PartyTriggerObject>(
      document, root, "partyTriggers", false, {"partyNum"},
      [](const json& v, const Reader& at, LC::PartyTriggerObject& r) {
        IfPresent(v, at, "partyNum",
                  [&](const json& x, const Reader& f) { r.partyNum = f.Int(x); });
      });
  level.elevators = ReadList<LC::ElevatorObject>(
      document, root, "elevators", false, {"type", "party", "index"},
      [](const json& v, const Reader& at, LC::ElevatorObject& r) {
        IfPresent(v, at, "type", [&](const json& x, const Reader& f) {
          r.type = f.Enum<ElevtorType>(x, "red or blue");
        });
        IfPresent(v, at, "party", [&](const json& x, const Reader& f) { r.party = f.Int(x); });
        IfPresent(v, at, "index",
                  [&](const json& x, const Reader& f) { r.index = f.NonNegativeInt(x); });
      });
  // Barrels and wrecking balls may be left out and are then empty. The other lists must be
  // present, even if only as [].
  level.barrels = ReadList<LC::BarrelObject>(
      document, root, "barrels", true, {"aimIndex"},
      [](const json& v, const Reader& at, LC::BarrelObject& r) {
        IfPresent(v, at, "aimIndex",
                  [&](const json& x, const Reader& f) { r.aimIndex = f.Int(x); });
      });
  level.wreckinBalls = ReadList<LC::WreckingBallObject>(
      document, root, "wreckinBalls", true, {"aimIndex"},
      [](const json& v, const Reader& at, LC::WreckingBallObject& r) {
        IfPresent(v, at, "aimIndex",
                  [&](const json& x, const Reader& f) { r.aimIndex = f.Int(x); });
      });
  level.helps = ReadList<LC::HelpObject>(document, root, "helps", false, {},
                                         [](const json&, const Reader&, LC::HelpObject&) {});
  // Names match by case: a camera takes "AimIndex", while barrels and wrecking balls take
  // "aimIndex", and the wrong spelling is refused as an unknown field.
  level.cameras = ReadList<LC::FlyCameraObject>(
      document, root, "cameras", false, {"AimIndex", "delay"},
      [](const json& v, const Reader& at, LC::FlyCameraObject& r) {
        IfPresent(v, at, "AimIndex",
                  [&](const json& x, const Reader& f) { r.AimIndex = f.Int(x); });
        IfPresent(v, at, "delay",
                  [&](const json& x, const Reader& f) { r.delay = f.NonNegativeInt(x); });
      });

  // With nobody to save, the level would be lost the moment it is built, and again, for ever.
  const bool hasCivilian =
      std::any_of(level.runners.begin(), level.runners.end(),
                  [](const auto& runner) { return runner->type == RunnerType::man; });
  // A runner without a "type" counts, because RunnerObject defaults to man: [{}] is enough, while
  // [] or a list of zombies fails here.
  if (!hasCivilian)
    root.Member("runners").Fail("a level needs at least one civilian (\"type\": \"man\")");
  return level;
}

}  // namespace evac
