/*
 * Checks how JSON values become C++ fields, and what is said when they can't. The fixture needs no
 * engine: it registers an enum and two records with a registry of its own, and Read parses a text
 * and loads it into a fresh Sample. Good documents are compared field by field, bad ones by their
 * complete error message. The last tests cover mistakes in the registration itself, which raise
 * std::logic_error instead of the ContentError used for faulty documents.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/json_file.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/support/param_name.h"

namespace evac::test {
namespace {

// The numbers matter: a document may give an enum by number as well as by name.
enum class Colour { red = 0, blue = 1 };

struct Point {
  glm::vec3 position{0.0f};
  int party = 0;
};

// One field of every value type a document can hold.
struct Sample {
  bool flag = false;
  int count = 0;
  // Narrower than int, so the range check has to follow the field's own type: 255 fits, -1 is
  // refused.
  uint8_t small = 0;
  float ratio = 0.0f;
  std::string text;
  glm::vec2 size{0.0f};
  glm::vec4 colour{0.0f};
  glm::quat turn{1, 0, 0, 0};
  Colour kind = Colour::red;
  std::vector<int> numbers;
  // std::vector<bool> packs its elements and hands out proxies instead of bool&, so an element
  // can't be loaded in place as in other vectors.
  std::vector<bool> switches;
  std::vector<Point> points;
  nlohmann::json extra;
  // Registered but left out of the documents, so it shows that loading doesn't reset absent
  // fields.
  int untouched = 42;
};

class FieldLoaderTest : public ::testing::Test {
 protected:
  FieldLoaderTest() {
    registry_.RegisterEnum<Colour>("Colour", {{"red", Colour::red}, {"blue", Colour::blue}});
    registry_.RegisterRecord<Point>("Point")
        .Field("position", &Point::position)
        .RequiredField("party", &Point::party);
    registry_.RegisterRecord<Sample>("Sample")
        .Field("flag", &Sample::flag)
        .Field("count", &Sample::count)
        .Field("small", &Sample::small)
        .Field("ratio", &Sample::ratio)
        .Field("text", &Sample::text)
        .Field("size", &Sample::size)
        .Field("colour", &Sample::colour)
        .Field("turn", &Sample::turn)
        .Field("kind", &Sample::kind)
        .Field("numbers", &Sample::numbers)
        .Field("switches", &Sample::switches)
        .Field("points", &Sample::points)
        .Field("extra", &Sample::extra)
        .Field("untouched", &Sample::untouched);
  }
  Sample Read(const std::string& text) {
    // The document name given here starts each expected message, and the path of the field follows
    // it.
    const engine::FieldContext ctx(registry_, "Levels/L1.json", "", nullptr);
    return registry_.ReadRecord<Sample>(engine::ParseJson(text, "Levels/L1.json"), ctx);
  }

  engine::ComponentRegistry registry_;
};

TEST_F(FieldLoaderTest, ReadsEveryValueType) {
  const Sample s = Read(R"({
    "flag": true, "count": -7, "small": 255, "ratio": 3, "text": "hi",
    "size": [1.5, 2], "colour": [0.1, 0.2, 0.3, 0.4], "turn": [0, 0.7071068, 0, 0.7071068],
    "kind": "blue", "numbers": [1, 2, 3], "switches": [true, false],
    "points": [{"position": [1, 2, 3], "party": 2}, {"party": 0}],
    "extra": {"any": ["thing"]}
  })");
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.count, -7);
  EXPECT_EQ(s.small, 255);
  EXPECT_FLOAT_EQ(s.ratio, 3.0f) << "an integer is a number";
  EXPECT_EQ(s.text, "hi");
  EXPECT_EQ(s.size, glm::vec2(1.5f, 2.0f));
  EXPECT_EQ(s.colour, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  // y and w are sin 45° and cos 45°, and a quaternion holds half the angle, so the turn is 90° and
  // takes +Z to +X. The distance is compared with a tolerance because the input is rounded.
  EXPECT_NEAR(glm::length(s.turn * glm::vec3(0, 0, 1) - glm::vec3(1, 0, 0)), 0.0f, 1e-5f)
      << "[x, y, z, w]: a quarter turn about Y";
  EXPECT_EQ(s.kind, Colour::blue);
  EXPECT_THAT(s.numbers, testing::ElementsAre(1, 2, 3));
  EXPECT_THAT(s.switches, testing::ElementsAre(true, false));
  ASSERT_EQ(s.points.size(), 2u);
  EXPECT_EQ(s.points[0].position, glm::vec3(1, 2, 3));
  EXPECT_EQ(s.points[0].party, 2);
  EXPECT_EQ(s.points[1].position, glm::vec3(0)) << "a field left out keeps its default";
  EXPECT_EQ(s.extra["any"][0], "thing");
  EXPECT_EQ(s.untouched, 42);
}

TEST_F(FieldLoaderTest, EnumsByNumberAndColoursInHex) {
  const Sample s = Read(R"({"kind": 1, "colour": "#ff8000"})");
  EXPECT_EQ(s.kind, Colour::blue);
  // Each pair of hex digits is divided by 255: ff gives 1, 80 is 128 and gives about 0.502, 00
  // gives 0. With only six digits the alpha is 1.
  EXPECT_EQ(s.colour, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
}

TEST_F(FieldLoaderTest, EulerDegreesTurnZThenXThenY) {
  // The length of the array picks the meaning: three numbers are Euler degrees, four are a
  // quaternion.
  const Sample s = Read(R"({"turn": [90, 90, 0]})");
  // Pitch down a quarter turn, then yaw a quarter turn: forward ends up pointing down.
  EXPECT_NEAR(glm::length(s.turn * glm::vec3(0, 0, 1) - glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
  // Up is checked too, since one direction alone doesn't fix a rotation: the pitch takes +Y to +Z,
  // then the yaw takes +Z to +X.
  EXPECT_NEAR(glm::length(s.turn * glm::vec3(0, 1, 0) - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  const glm::quat q = engine::EulerDegrees(glm::vec3(10, 20, 30));
  // The rightmost factor acts first, so this turns 30° about Z, then 10° about X, then 20° about
  // Y. Three different angles make a swapped order show.
  const glm::quat expected = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  // q and -q are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-6f);
}

struct BadValue {
  const char* json;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadValue. A failing case then shows its JSON instead of raw bytes.
void PrintTo(const BadValue& value, std::ostream* os) { *os << value.json; }

class FieldLoaderErrorTest : public FieldLoaderTest,
                             public ::testing::WithParamInterface<BadValue> {};

TEST_P(FieldLoaderErrorTest, NamesTheField) {
  try {
    Read(GetParam().json);
    FAIL() << "expected a ContentError";
  } catch (const engine::ContentError& error) {
    // The whole text is compared, so rewording a message in the loader means changing the table
    // below. An exception of another type isn't caught here and fails the test.
    EXPECT_STREQ(error.what(), GetParam().message);
  }
}

// Each document has one mistake. 3000000000 would wrap to -1294967296 in a 32-bit int, so the
// range is checked before the value is narrowed. Array indices in the messages count from 0, so
// points[1] is the second point. The known fields of Point are listed by name, not in the order of
// registration, where position comes first.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldLoaderErrorTest,
    ::testing::Values(
        BadValue{R"({"flag": 1})", "Levels/L1.json: flag: expected true or false, got an integer"},
        BadValue{R"({"count": 1.5})", "Levels/L1.json: count: expected an integer, got a number"},
        BadValue{R"({"count": 3000000000})",
                 "Levels/L1.json: count: 3000000000 is too large (at most 2147483647)"},
        BadValue{R"({"small": -1})", "Levels/L1.json: small: -1 is too small (at least 0)"},
        BadValue{R"({"text": null})", "Levels/L1.json: text: expected a string, got null"},
        BadValue{R"({"size": [1, "2"]})",
                 "Levels/L1.json: size[1]: expected a number, got a string"},
        BadValue{R"({"colour": "#ff80"})",
                 "Levels/L1.json: colour: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got "
                 "\"#ff80\""},
        BadValue{R"({"turn": [0, 0, 0, 0]})",
                 "Levels/L1.json: turn: a rotation quaternion cannot be zero"},
        BadValue{R"({"turn": [0, 0]})",
                 "Levels/L1.json: turn: expected a quaternion [x, y, z, w] or Euler degrees [x, y, "
                 "z], got "
                 "an array of 2"},
        BadValue{R"({"kind": "green"})",
                 "Levels/L1.json: kind: expected a Colour (red, blue), got \"green\""},
        BadValue{R"({"kind": 7})", "Levels/L1.json: kind: expected a Colour (red, blue), got 7"},
        BadValue{R"({"numbers": 3})", "Levels/L1.json: numbers: expected an array, got an integer"},
        BadValue{R"({"points": [{"party": 1}, {"position": [0, 0, 0]}]})",
                 "Levels/L1.json: points[1].party: missing required field"},
        BadValue{
            R"({"points": [{"party": 1, "colour": 2}]})",
            "Levels/L1.json: points[0].colour: unknown field of Point (it has party, position)"},
        BadValue{R"([1, 2])", "Levels/L1.json: expected an object, got an array of 2"}),
    [](const auto& info) { return evac::test::ParamName(info.param.json); });

TEST(ComponentRegistryTest, RefusesClashingRegistrations) {
  engine::ComponentRegistry registry;
  registry.Register<Mover>("Mover").Field("speed", &Mover::speed);
  EXPECT_THROW(registry.Register<Skins>("Mover"), std::logic_error) << "a name is taken once";
  EXPECT_THROW(registry.Register<Mover>("Walker"), std::logic_error) << "a type is registered once";
  // Enums and components share one set of names.
  EXPECT_THROW(registry.RegisterEnum<Kind>("Mover", {{"man", Kind::man}}), std::logic_error);
  // Works only if the refused attempt to register Skins as "Mover" left nothing behind.
  auto skins = registry.Register<Skins>("Skins");
  skins.Field("label", &Skins::label);
  EXPECT_THROW(skins.Field("label", &Skins::label), std::logic_error)
      << "a field is registered once";
}

TEST(ComponentRegistryTest, UnregisteredEnumIsAProgrammingError) {
  engine::ComponentRegistry registry;
  // Registering the field is accepted although Kind is unknown; the gap comes out only when a
  // document gives the field a value.
  registry.Register<Mover>("Mover").Field("kind", &Mover::kind);
  const engine::FieldContext ctx(registry, "x.json", "", nullptr);
  Mover mover;
  EXPECT_THROW(registry.LoadFields(*registry.FindType("Mover"), &mover,
                                   nlohmann::json{{"kind", "man"}}, ctx),
               std::logic_error);
}

}  // namespace
}  // namespace evac::test
